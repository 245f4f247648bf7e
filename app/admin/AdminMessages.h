#pragma once

#include <QTextStream>

// Every message segreteria-admin writes on the error stream starts with the program's name, so a message in a
// script's log says where it comes from.
inline QTextStream &adminError(QTextStream &err) { return err << "segreteria-admin: "; }

// Exit codes: 0 done, 1 the operation failed or found a problem, 2 the command line is wrong.
constexpr int adminFailed = 1;
constexpr int adminUsage = 2;
