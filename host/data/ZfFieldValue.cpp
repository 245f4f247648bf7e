#include "host/data/ZfFieldValue.h"

#include "host/db/ZfError.h"

#include <QStringList>

namespace {

QStringList splitNames(const QString &names) {
  QStringList list = names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (QString &n : list) n = n.trimmed();
  return list;
}

}  // namespace

int TZfFieldValue::IndexOf(const QString &name) const {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

int TZfFieldValue::Add(const QString &name, const QVariant &value, int tag) {
  const int at = IndexOf(name);
  if (at >= 0) {
    entries[size_t(at)].value = value;
    entries[size_t(at)].tag = tag;
    entries[size_t(at)].producer = nullptr;
    return at;
  }
  entries.push_back({name, value, tag, nullptr});
  return int(entries.size()) - 1;
}

int TZfFieldValue::AddDeferred(const QString &name, std::function<QVariant()> producer) {
  const int at = Add(name, QVariant());
  entries[size_t(at)].producer = std::move(producer);
  return at;
}

bool TZfFieldValue::Resolved(const QString &name) const {
  const int at = IndexOf(name);
  return at >= 0 && !entries[size_t(at)].producer;
}

QVariant TZfFieldValue::value(size_t index) const {
  Entry &e = entries.at(index);
  if (e.producer) {
    // Cleared first: a producer that fails leaves no half-made value behind, and is not asked again.
    const std::function<QVariant()> producer = std::move(e.producer);
    e.producer = nullptr;
    e.value = producer();
  }
  return e.value;
}

QVariant TZfFieldValue::GetValByNames(const QString &names) const {
  const QStringList list = splitNames(names);
  if (list.size() == 1) {
    const int at = IndexOf(list.first());
    return at < 0 ? QVariant() : value(size_t(at));
  }
  QVariantList values;
  for (const QString &name : list) {
    const int at = IndexOf(name);
    values.append(at < 0 ? QVariant() : value(size_t(at)));
  }
  return values;
}

void TZfFieldValue::SetValByNames(const QString &names, const QVariant &value) {
  const QStringList list = splitNames(names);
  if (list.size() == 1) {
    Add(list.first(), value);
    return;
  }
  const QVariantList values = value.toList();
  if (values.size() != list.size())
    throw EZfInternalError(
        QStringLiteral("Valori %1 per %2 nomi in SetValByNames.").arg(values.size()).arg(list.size()));
  for (qsizetype i = 0; i < list.size(); ++i) Add(list[i], values[i]);
}
