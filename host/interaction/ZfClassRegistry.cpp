#include "host/interaction/ZfClassRegistry.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<TZfClassInfo> &classes() {
  static std::vector<TZfClassInfo> registered;
  return registered;
}

std::vector<TZfClassInfo>::iterator findName(const QString &name) {
  auto &list = classes();
  return std::find_if(list.begin(), list.end(),
                      [&](const TZfClassInfo &info) { return info.name.compare(name, Qt::CaseInsensitive) == 0; });
}

}  // namespace

void RegisterClass(const QString &name, TZfClassFactory factory) {
  auto found = findName(name);
  if (found != classes().end()) {
    found->create = std::move(factory);
    return;
  }
  classes().push_back({name, std::move(factory)});
}

void UnRegisterClass(const QString &name) {
  auto found = findName(name);
  if (found != classes().end()) classes().erase(found);
}

const TZfClassInfo *GetClass(const QString &name) {
  auto found = findName(name);
  return found == classes().end() ? nullptr : &*found;
}

const TZfClassInfo &FindClass(const QString &name) {
  if (const TZfClassInfo *info = GetClass(name)) return *info;
  throw EZfError(QStringLiteral("Classe %1 non trovata.").arg(name), 0, TZfErrorKind::ClassNotFound);
}

QObject *CreateByName(const QString &name, QObject *owner) {
  // Copy the factory: creating an object may register further classes and move the list.
  const TZfClassFactory create = FindClass(name).create;
  QObject *object = create(owner);
  if (object && object->objectName().isEmpty()) object->setObjectName(name);
  return object;
}

QStringList RegisteredClasses() {
  QStringList names;
  for (const TZfClassInfo &info : classes()) names << info.name;
  return names;
}
