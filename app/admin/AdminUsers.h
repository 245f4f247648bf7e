#pragma once

#include <QStringList>

class QTextStream;

/// segreteria-admin user add|remove|list: the users of a server database, with the program's role and rights.
int runUserCommand(const QStringList &args, QTextStream &out, QTextStream &err);
