#pragma once

#include <QStringList>

class QTextStream;

/// segreteria-admin report CODE [NAME --pdf FILE] --database PATH: lists the reports of an application code, or
/// writes one as a PDF file, with the modules of the program's plug-in folder (or --plugins DIR).
int runReportCommand(const QStringList &args, QTextStream &out, QTextStream &err);
