#pragma once

#include <QString>

class TdmqpcRptDataSets;

// The application code of the classes module's reports.
inline const QString qpcRptCodAppl = QStringLiteral("QVR");

// The datasets of the module's reports on the program's connection (made on first use, freed when the module is
// unloaded).
TdmqpcRptDataSets *QpcRptDataSets();
