#pragma once

// The commands of the "Scuola" menu and the offer of the first-start guide.

#include <QList>
#include <QObject>

class TZfAttBase;
class TZfAttForm;
class TZfSQLConnection;

/// The classes the school's commands create by name.
void QpsRegisterClasses();
void QpsUnregisterClasses();

class TdmqpsActivations : public QObject {
  Q_OBJECT

 public:
  explicit TdmqpsActivations(TZfSQLConnection *connection, QObject *owner = nullptr);

  QList<TZfAttBase *> Commands() const { return commands; }
  /// Opens the first-start guide when the database has no institute or no school year.
  void OfferNewSchool();

  TZfAttForm *xafIstituti;
  TZfAttForm *xafSedi;
  TZfAttForm *xafAnniScolastici;
  TZfAttForm *xafAnniFinanziari;
  TZfAttForm *xafSituazioni;
  TZfAttForm *xafNuovaScuola;
  TZfAttForm *xafPassaggio;

 private:
  TZfAttForm *command(const QString &name, const QString &caption, const QString &formClass, int order);

  TZfSQLConnection *connection;
  QList<TZfAttBase *> commands;
};
