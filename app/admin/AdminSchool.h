#pragma once

#include <QStringList>
#include <QTextStream>

/// segreteria-admin school create PATH --name NAME --site-code CODE --municipality CODE --year YYYY [...]: the
/// first-start guide of a new school from the command line (institute, first site, school and financial year).
int runSchoolCommand(const QStringList &args, QTextStream &out, QTextStream &err);
