#pragma once

#include <QString>

// The place label ("NAME (XX)" at home, "NAME" abroad) of each place id, as the postal-code forms show it.
QString QpaPlaceLabelQuery(int srpcId);
