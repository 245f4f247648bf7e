#pragma once

#include <QStringList>
#include <QTextStream>

/// segreteria-admin places update PATH [--data DIR]: brings the places supplied with the program in the database
/// PATH up to the shipped lists (the program's own, or the CSV files of DIR): regions, provinces, states,
/// municipalities and their periods are added or corrected; rows users added are never touched. Prints every
/// change; exit 0, or 1 when some shipped row could not be applied because users hold its key.
int runPlacesUpdateCommand(const QStringList &args, QTextStream &out, QTextStream &err);
