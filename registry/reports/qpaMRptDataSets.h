#pragma once

#include "host/report/ZfReportTemplate.h"

#include <QList>
#include <QObject>
#include <QVariant>

class TZfQueryCollection;
class TZfSQLConnection;

// The datasets of the registry's reports, by the names the templates use. Each is a read-only query read once for
// the whole report: a detail holds the rows of every master row, and a master's scroll shows the detail's rows of
// its own key (a client filter), so no statement runs per row.
class TdmqpaRptDataSets : public QObject {
  Q_OBJECT

 public:
  explicit TdmqpaRptDataSets(TZfSQLConnection *connection, QObject *owner = nullptr);

  // Gives every query the connection; closes them, so the next report reads them again.
  void SetConnection(TZfSQLConnection *connection);
  void CloseAll();
  // The persons of the person reports and the institute and school year of the lists, bound for the next run.
  void SetPersons(const QList<int> &persons);
  void SetInstituteYear(const QVariant &iDwgId, const QVariant &iAnsId);
  TZfReportDataSets DataSets() const;

  TZfQueryCollection *qquCertificati;
  TZfQueryCollection *qquScheda;
  TZfQueryCollection *qquSchedaCategorie;
  TZfQueryCollection *qquSchedaIndirizzi;
  TZfQueryCollection *qquSchedaParenti;
  TZfQueryCollection *qquSchedaTelefoni;
  TZfQueryCollection *qquSchedaEmail;
  TZfQueryCollection *qquSchedaCittadinanze;
  TZfQueryCollection *qquClassi;
  TZfQueryCollection *qquAlunniClassi;
  TZfQueryCollection *qquGenitoriAlunni;
  TZfQueryCollection *qquPersonale;
  TZfQueryCollection *qquDatiMancanti;

 private:
  TZfQueryCollection *query(const char *name, const QString &reportName);
  void setStatement(TZfQueryCollection *q, const QString &sql);
  void qquSchedaAfterScroll(TZfQueryCollection *);
  void qquClassiAfterScroll(TZfQueryCollection *);
  void qquAlunniClassiAfterScroll(TZfQueryCollection *);

  TZfReportDataSets reportDataSets;
  QList<TZfQueryCollection *> personQueries;
  QList<TZfQueryCollection *> yearQueries;
  QList<int> persons;
  QVariant institute;
  QVariant year;
};
