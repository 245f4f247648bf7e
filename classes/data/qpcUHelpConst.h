#pragma once

#include <QString>

// The help file of the classes module: its pages are "Classi-<context>.html" under the program's help.
extern QString qpcFileHelp;
