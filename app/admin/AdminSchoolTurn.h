#pragma once

#include <QStringList>
#include <QTextStream>

/// segreteria-admin school turn PATH --from YYYY --to YYYY --institute N [--dry-run] [--stays ID,...]
/// [--leaves ID,...] [--size N]: the school year's turn of an institute's pupils; prints the proposal as a table and
/// writes it only without --dry-run.
int runSchoolTurnCommand(const QStringList &args, QTextStream &out, QTextStream &err);
