#include "host/controls/ZfActionList.h"

#include "host/interaction/ZfErrorReport.h"

#include <QAbstractEventDispatcher>
#include <QScopeGuard>
#include <QPointer>
#include <QWidget>

TZfActionList::TZfActionList(QObject *owner) : QObject(owner) {
  if (auto *dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TZfActionList::idle);
}

QAction *TZfActionList::AddAction(const QString &name, const QString &caption, std::function<void()> execute) {
  auto *action = new QAction(caption, this);
  action->setObjectName(name);
  if (execute) connect(action, &QAction::triggered, this, [execute = std::move(execute)] { execute(); });
  Add(action);
  return action;
}

void TZfActionList::Add(QAction *action) {
  if (actions.contains(action)) return;
  actions << action;
  connect(action, &QObject::destroyed, this, [this, action] {
    actions.removeAll(action);
    updates.remove(action);
  });
}

QAction *TZfActionList::Action(const QString &name) const {
  for (QAction *action : actions)
    if (action->objectName() == name) return action;
  return nullptr;
}

void TZfActionList::SetActionUpdate(QAction *action, std::function<void(QAction *)> update) {
  Add(action);
  updates.insert(action, std::move(update));
}

void TZfActionList::UpdateActions() {
  if (updating) return;
  updating = true;
  QPointer<TZfActionList> alive(this);
  auto done = qScopeGuard([&] {
    if (alive) updating = false;
  });
  if (OnUpdate) OnUpdate(this);
  const QList<QAction *> current = actions;
  for (QAction *action : current) {
    if (!alive) return;
    // Look the handler up again: an earlier handler may have destroyed this action.
    if (auto found = updates.constFind(action); found != updates.constEnd() && *found) {
      const auto update = *found;
      update(action);
    }
  }
}

void TZfActionList::idle() {
  for (QObject *o = parent(); o; o = o->parent()) {
    if (auto *widget = qobject_cast<QWidget *>(o)) {
      if (!widget->isVisible()) return;
      break;
    }
  }
  if (updating) return;
  // Nothing may escape into the event loop; no update runs while the error is on screen.
  try {
    UpdateActions();
  } catch (...) {
    QPointer<TZfActionList> alive(this);
    updating = true;
    ZfHandleException();
    if (alive) updating = false;
  }
}
