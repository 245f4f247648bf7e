#pragma once

#include <QString>

class TdmqpaRptDataSets;

// The application code of the registry's reports.
inline const QString qpaRptCodAppl = QStringLiteral("QPA");

// The datasets of the module's reports on the program's connection (made on first use, freed when the module is
// unloaded).
TdmqpaRptDataSets *QpaRptDataSets();
