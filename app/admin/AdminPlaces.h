#pragma once

#include <QStringList>
#include <QTextStream>

/// segreteria-admin places find NAME [--database PATH]: places whose name contains NAME, with their codes and
/// validity; from the database when one is given, else from the lists every new database is created with.
int runPlacesCommand(const QStringList &args, QTextStream &out, QTextStream &err);
