#pragma once

#include "host/ZfHostGlobal.h"
#include "host/db/ZfError.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <type_traits>

/// Creates an object of a registered class with its owner (the parent of a widget, the QObject parent otherwise).
using TZfClassFactory = std::function<QObject *(QObject *owner)>;

/// A class known by name: forms, frames and data modules that the host or another unit creates by name.
struct ZFHOST_EXPORT TZfClassInfo {
  QString name;
  TZfClassFactory create;
};

/// Registers a class under its name; a second registration of the same name replaces the first.
ZFHOST_EXPORT void RegisterClass(const QString &name, TZfClassFactory factory);
/// Removes a class; a name that is not registered is ignored.
ZFHOST_EXPORT void UnRegisterClass(const QString &name);
/// The class registered under the name, or nullptr (names compare without regard to case).
ZFHOST_EXPORT const TZfClassInfo *GetClass(const QString &name);
/// The class registered under the name; raises the class-not-found error (EZfError, ClassNotFound) otherwise.
ZFHOST_EXPORT const TZfClassInfo &FindClass(const QString &name);
/// Creates an object of the class registered under the name, owned by owner.
ZFHOST_EXPORT QObject *CreateByName(const QString &name, QObject *owner);
/// The names registered, in registration order.
ZFHOST_EXPORT QStringList RegisteredClasses();

/// Registers T under the name; T is built as T(owner) with the owner as a QWidget for widgets.
template <class T>
void RegisterClass(const QString &name) {
  RegisterClass(name, [](QObject *owner) -> QObject * {
    if constexpr (std::is_base_of_v<QWidget, T>)
      return new T(qobject_cast<QWidget *>(owner));
    else
      return new T(owner);
  });
}

/// Creates by name and checks the kind; raises an internal error when the class is not a T.
template <class T>
T *CreateByName(const QString &name, QObject *owner) {
  QObject *object = CreateByName(name, owner);
  if (T *typed = qobject_cast<T *>(object)) return typed;
  delete object;
  throw EZfInternalError(
      QStringLiteral("La classe %1 non è un %2.").arg(name, QLatin1String(T::staticMetaObject.className())), 0,
      TZfErrorKind::ClassNotFound);
}
