#include "host/data/ZfGlobalValuesManager.h"

#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"

#include <QDate>

TZfGlobalValuesManager xgvmGlobalVar;

namespace {

struct KnownSetting {
  const char *name;
  TZfFieldType type;
  const char *fallback;  // the value of a setting never stored
};

const KnownSetting knownSettings[] = {
    {"ZFUP_ANSID", TZfFieldType::Integer, nullptr},     {"ZFUP_DWGID", TZfFieldType::Integer, nullptr},
    {"ZFUP_ANFID", TZfFieldType::Integer, nullptr},     {"PQPA_ONLYALPHA_NAMES", TZfFieldType::String, "NO"},
    {"PQPA_LOWCASE_NAMES", TZfFieldType::String, "NO"},
};

const KnownSetting *known(const QString &upperName) {
  for (const KnownSetting &k : knownSettings)
    if (upperName == QLatin1String(k.name)) return &k;
  return nullptr;
}

bool perUser(const QString &upperName) { return upperName.startsWith(QLatin1String("ZFUP_")); }

QVariant typed(const QVariant &text, const KnownSetting *k) {
  if (!k || k->type != TZfFieldType::Integer) return text.isNull() ? QVariant(QMetaType::fromType<QString>()) : text;
  bool ok = false;
  const int value = text.toString().trimmed().toInt(&ok);
  return text.isNull() || !ok ? ZfNullOf(TZfFieldType::Integer) : QVariant(value);
}

}  // namespace

QVariant TZfGlobalValuesManager::GetValues(const QString &name) const {
  const QString key = name.trimmed().toUpper();
  const KnownSetting *k = known(key);
  const auto at = stored.constFind(key);
  if (at != stored.constEnd()) return typed(at.value(), k);
  if (!k) throw EZfError(QStringLiteral("Impostazione %1 sconosciuta.").arg(name));
  return k->fallback ? QVariant(QString::fromLatin1(k->fallback)) : ZfNullOf(k->type);
}

QString TZfGlobalValuesManager::StoredText(const QString &name) const {
  return stored.value(name.trimmed().toUpper()).toString();
}

void TZfGlobalValuesManager::SetValues(const QString &name, const QVariant &value) {
  if (!connection) throw EZfError(QStringLiteral("Impostazione %1: nessuna base dati aperta.").arg(name));
  const QString key = name.trimmed().toUpper();
  QVariant text;
  if (!value.isNull())
    text = value.metaType().id() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate) : value.toString();
  TZfQuery q(connection);
  if (perUser(key)) {
    q.SetSQL(
        QStringLiteral("UPDATE OR INSERT INTO TZFUP_PARUTENTE (sZfupUtente, sZfupNome, sZfupValore) "
                       "VALUES (:u, :n, :v) MATCHING (sZfupUtente, sZfupNome)"));
    q.ParamByName(QStringLiteral("u")).SetAsString(user);
  } else {
    q.SetSQL(
        QStringLiteral("UPDATE OR INSERT INTO TZFP_PARAMETRI (sZfpNome, sZfpValore) VALUES (:n, :v) "
                       "MATCHING (sZfpNome)"));
  }
  q.ParamByName(QStringLiteral("n")).SetAsString(key);
  q.ParamByName(QStringLiteral("v")).SetDataType(TZfFieldType::String);
  q.ParamByName(QStringLiteral("v")).SetValue(text);
  q.ExecSQL();
  stored.insert(key, text.isNull() ? QVariant() : text);
}

void TZfGlobalValuesManager::SetConnection(TZfSQLConnection *c) {
  connection = c;
  Reload();
}

void TZfGlobalValuesManager::Reload() {
  stored.clear();
  user.clear();
  if (!connection) return;
  user = connection->UserName().trimmed().toUpper();
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT sZfpNome, sZfpValore FROM TZFP_PARAMETRI"));
  for (q.Open(); !q.Eof(); q.Next()) stored.insert(q.Fields(0).AsString().toUpper(), q.Fields(1).Value());
  q.SetSQL(QStringLiteral("SELECT sZfupNome, sZfupValore FROM TZFUP_PARUTENTE WHERE sZfupUtente = :u"));
  q.ParamByName(QStringLiteral("u")).SetAsString(user);
  for (q.Open(); !q.Eof(); q.Next()) stored.insert(q.Fields(0).AsString().toUpper(), q.Fields(1).Value());
  q.Close();
  ZfLoadAccessProfile(connection);
}

QString TZfGlobalValuesManager::UserName() const { return user; }
