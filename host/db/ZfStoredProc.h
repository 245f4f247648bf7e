#pragma once

#include "host/ZfHostGlobal.h"
#include "host/db/ZfField.h"
#include "host/db/ZfSQLConnection.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class TZfQuery;

/// An executable stored procedure: input parameters by name, ExecProc, output parameters by name.
class ZFHOST_EXPORT TZfStoredProc : public QObject {
  Q_OBJECT

 public:
  explicit TZfStoredProc(TZfSQLConnection *connection = nullptr, QObject *parent = nullptr);
  ~TZfStoredProc() override;

  void SetConnection(TZfSQLConnection *connection);
  TZfSQLConnection *Connection() const { return connection; }
  void SetStoredProcName(const QString &name);
  QString StoredProcName() const { return name; }

  /// Input and output parameters, read from the database's catalogue the first time they are needed.
  std::vector<TZfParam> &Params();
  TZfParam &ParamByName(const QString &name);
  void ExecProc();

 private:
  void describe();
  void forget();

  QPointer<TZfSQLConnection> connection;
  QString name;
  std::vector<TZfParam> params;
  std::vector<bool> isOutput;
  std::unique_ptr<TZfQuery> call;
};
