#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

class IqpcYearSelection;
class TZfQuery;
class TZfQueryCollection;
class TZfFieldValue;
class TZfQueryProp;
class TZfSQLConnection;

/// The datasets of the classes module, one instance serving every classes window: subjects, study plans and their
/// subject rows, tracks, classes with their plans, teacher assignments and school years, with the statement lists
/// that save them and the hooks that complete the rows being saved.
class TdmqpcDataSets : public QObject {
  Q_OBJECT

 public:
  explicit TdmqpcDataSets(QObject *owner = nullptr);
  ~TdmqpcDataSets() override;

  /// Binds every dataset to the connection and rebuilds every statement list.
  void SetSQLConnection(TZfSQLConnection *connection);
  TZfSQLConnection *SQLConnection() const { return connection; }
  /// Assigns the query texts, parameters and statement lists of every dataset.
  void SetCommandTest();

  /// The windows the hooks read the chosen school year and institute from (the last one opened of each kind).
  void SetClassiForm(QObject *form) { classiForm = form; }
  QObject *ClassiForm() const { return classiForm; }
  void SetCMDForm(QObject *form) { cmdForm = form; }
  QObject *CMDForm() const { return cmdForm; }

  /// Key of the subject inserted last (the subject's link row is written with it).
  QVariant LastMatId() const { return lastMatId; }

  TZfQueryCollection *xqcMaterie;
  TZfQueryCollection *xqcPianiStudio;
  TZfQueryCollection *xqcPianiMaterie;
  TZfQuery *qquOrderPianiMaterie;
  TZfQueryCollection *xqcIndirizzi;
  TZfQueryCollection *xqcClassi;
  TZfQuery *qquOrderClassi;
  TZfQueryCollection *xqcClassiPiani;
  TZfQueryCollection *xqcClassiPianiMaterieRO;
  TZfQueryCollection *xqcCMDClassi;
  TZfQueryCollection *xqcCMDMaterie;
  TZfQueryCollection *xqcCMDDocenti;
  TZfQueryCollection *xqcAnniScol;

  void xqcMaterieZfBeforeExec(TZfQueryProp &prop, bool &first, bool &execute);
  void xqcMaterieZfAfterExec(TZfQueryProp &prop);
  void xqcPianiMaterieZfBeforeExec(TZfQueryProp &prop, bool &first, bool &execute);
  void xqcPianiMaterieAfterRefresh(TZfQueryCollection *dataSet);
  void xqcClassiZfBeforeExec(TZfQueryProp &prop, bool &first, bool &execute);
  void xqcClassiPianiZfBeforeExec(TZfQueryProp &prop, bool &first, bool &execute);
  void xqcCMDDocentiZfBeforeExec(TZfQueryProp &prop, bool &first, bool &execute);

 private:
  TZfQueryCollection *makeCollection(const char *name);
  TZfQuery *makeQuery(const char *name);
  IqpcYearSelection *yearSelection(const QPointer<QObject> &form) const;
  void lockPlan(const QVariant &plan);
  void refuseSubjectTwice(const QVariant &plan, const TZfFieldValue &values);
  void refuseSubjectInPlans(const TZfFieldValue &values);

  TZfSQLConnection *connection = nullptr;
  QVariant lastMatId;
  QPointer<QObject> classiForm;
  QPointer<QObject> cmdForm;
};

/// The one classes data module of the loaded module (created and freed by the module's command data module).
extern TdmqpcDataSets *dmqpcDataSets;
