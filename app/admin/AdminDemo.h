#pragma once

#include <QStringList>
#include <QTextStream>

/// segreteria-admin demo PATH [--persons N]: a new database holding a demo school.
int runDemoCommand(const QStringList &args, QTextStream &out, QTextStream &err);
