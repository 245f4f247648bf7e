#pragma once

#include "host/report/ZfReportTemplate.h"

#include <QObject>

class TZfQueryCollection;
class TZfSQLConnection;

// The datasets of the classes module's reports, by the names the templates use. Each is a read-only query; the links
// tie each detail's parameters to its master's fields, so a band over a master walks the master's own details (the
// report service reads each detail once for the whole master set).
class TdmqpcRptDataSets : public QObject {
  Q_OBJECT

 public:
  explicit TdmqpcRptDataSets(TZfSQLConnection *connection, QObject *owner = nullptr);

  // Gives every query the connection; closes them, so the next report reads them again.
  void SetConnection(TZfSQLConnection *connection);
  void CloseAll();
  // The report datasets (frdMaterie, frdPainiStudio, ...) by name.
  TZfReportDataSets DataSets() const;
  // Which dataset follows which master, and the fields its parameters take.
  static TZfReportLinks Links();

  TZfQueryCollection *qquMaterie;
  TZfQueryCollection *qquPianiStudio;
  TZfQueryCollection *qquMateriePst;
  TZfQueryCollection *qquClassi;
  TZfQueryCollection *qquClassiPst;
  TZfQueryCollection *qquClsMat;
  TZfQueryCollection *qquClsMatAna;
  TZfQueryCollection *qquAna;
  TZfQueryCollection *qquAnaCls;
  TZfQueryCollection *qquAnaClsMat;
  TZfQueryCollection *qquOreSettimanali;
  TZfQueryCollection *qquAreeDisciplinari;
  TZfQueryCollection *qquAnniCorso;
  TZfQueryCollection *qquSezioni;
  TZfQueryCollection *qquSperimentazioni;
  TZfQueryCollection *qquIndirizzi;
  TZfQueryCollection *qquClassiAnno;
  TZfQueryCollection *qquAlunniClasse;
  TZfQueryCollection *qquControlloOre;

 private:
  TZfQueryCollection *query(const char *name, const QString &sql, const QString &reportName);
  void SetSQLTest();
  void qquClassiBeforeOpen(TZfQueryCollection *);
  void qquClassiAnnoBeforeOpen(TZfQueryCollection *);
  void qquAnaClsBeforeOpen(TZfQueryCollection *);

  TZfReportDataSets reportDataSets;
};
