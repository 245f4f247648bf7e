#pragma once

#include "host/ZfHostGlobal.h"

#include <QAction>
#include <QHash>
#include <QList>
#include <QObject>
#include <functional>

/// A form's list of actions with an idle update: whenever the program has nothing else to do, the list's
/// OnUpdate and then each action's own update handler run (while the form that owns the list is visible), so
/// enabled states follow the data and deferred work runs at a quiet moment. Handlers must be cheap and repeatable.
class ZFHOST_EXPORT TZfActionList : public QObject {
  Q_OBJECT

 public:
  explicit TZfActionList(QObject *owner = nullptr);

  /// Creates an action of the list, named as the system names it, with its handler.
  QAction *AddAction(const QString &name, const QString &caption, std::function<void()> execute = {});
  /// Adds an existing action to the list.
  void Add(QAction *action);
  QList<QAction *> Actions() const { return actions; }
  QAction *Action(const QString &name) const;
  void SetActionUpdate(QAction *action, std::function<void(QAction *action)> update);

  std::function<void(TZfActionList *list)> OnUpdate;

  /// Runs the update handlers now (the idle moment calls it).
  void UpdateActions();

 private:
  void idle();

  QList<QAction *> actions;
  QHash<QAction *, std::function<void(QAction *)>> updates;
  bool updating = false;
};
