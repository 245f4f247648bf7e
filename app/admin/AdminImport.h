#pragma once

#include <QStringList>
#include <QTextStream>

/// segreteria-admin import persons FILE --database PATH [--mapping FILE] [--dry-run]: pupils and their parents from
/// a spreadsheet saved as CSV, matched against the registry and written through its save rules in one transaction.
int runImportCommand(const QStringList &args, QTextStream &out, QTextStream &err);
