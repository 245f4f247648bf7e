#include "host/data/ZfSavePipeline.h"

#include "host/data/ZfChangeNotices.h"
#include "host/data/ZfConstraintMessage.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/data/ZfSqlText.h"
#include "host/data/ZfStatementList.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfTransaction.h"
#include "host/db/ZfWallClock.h"

#include <QStringList>

namespace {

QString quotedName(const QString &name) {
  return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace

QString TZfSavePipeline::VanishedRowMessage() {
  return QStringLiteral("La riga non esiste più o è stata cambiata da un altro utente.");
}

QVariant TZfSavePipeline::newKey(const QString &table) {
  if (table.isEmpty())
    throw EZfInternalError(QStringLiteral("Impossibile generare la chiave: tabella dell'istruzione non riconosciuta."));
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT L_ICNTID FROM PYSETGETID(:STABLENAME, NULL)"));
  q.ParamByName(QStringLiteral("STABLENAME")).SetAsString(table);
  q.Open();
  const QVariant key = q.Fields(0).Value();
  q.Close();
  return key;
}

QString TZfSavePipeline::ValueInWords(const QVariant &value) {
  if (value.isNull()) return QStringLiteral("vuoto");
  if (value.typeId() == QMetaType::QDate) return QLatin1Char('"') + value.toDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('"');
  if (value.typeId() == QMetaType::QDateTime)
    return QLatin1Char('"') + value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")) + QLatin1Char('"');
  return QLatin1Char('"') + value.toString() + QLatin1Char('"');
}

// Who saved the row last through the program. A save that was not yet committed when the row was read is the one
// that changed it, so the time of the record is not compared with the time of the reading.
QString TZfSavePipeline::lastSaver(const TZfMainTable &main, const QVariant &key, QDateTime *savedAt) {
  if (!keepsChanges()) return {};
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT sZfmUtente, dZfmSalvata FROM TZFM_MODIFICHE WHERE sZfmTabella = :T AND sZfmChiave = :K"));
  q.ParamByName(QStringLiteral("T")).SetAsString(main.table);
  q.ParamByName(QStringLiteral("K")).SetAsString(key.toString());
  q.Open();
  if (q.Eof()) return {};
  const QString user = q.Fields(0).AsString().trimmed();
  *savedAt = q.Fields(1).Value().toDateTime();
  return user;
}

bool TZfSavePipeline::keepsChanges() {
  // Asked once per connection: a database made without the program's schema (a bare test script) has no record.
  const char *const known = "zfKeepsChanges";
  const QVariant cached = connection->property(known);
  if (cached.isValid()) return cached.toBool();
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TZFM_MODIFICHE'"));
  q.Open();
  const bool keeps = q.Fields(0).AsInteger() > 0;
  connection->setProperty(known, keeps);
  return keeps;
}

void TZfSavePipeline::recordSave(const TZfMainTable &main, const QVariant &key, const QDateTime &now) {
  if (main.table.isEmpty() || !key.isValid() || key.isNull() || !keepsChanges()) return;
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral(
      "UPDATE OR INSERT INTO TZFM_MODIFICHE (sZfmTabella, sZfmChiave, sZfmUtente, dZfmSalvata) "
      "VALUES (:T, :K, CURRENT_USER, :D) MATCHING (sZfmTabella, sZfmChiave)"));
  q.ParamByName(QStringLiteral("T")).SetAsString(main.table);
  q.ParamByName(QStringLiteral("K")).SetAsString(key.toString());
  q.ParamByName(QStringLiteral("D")).SetValue(now);
  q.ExecSQL();
}

void TZfSavePipeline::checkRowUnchanged(const TZfMainTable &main, const QVariant &key) {
  QStringList columns;
  for (const TZfMainTable::Column &c : main.columns) columns << quotedName(c.name);
  if (columns.isEmpty()) columns << quotedName(main.keyColumn);
  // The names come from the database's own description of the SELECT, quoted as identifiers.
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :ZFCURRID WITH LOCK")
               .arg(columns.join(QStringLiteral(", ")), quotedName(main.table), quotedName(main.keyColumn)));
  q.ParamByName(QStringLiteral("ZFCURRID")).SetValue(key);
  q.Open();
  if (q.Eof()) throw EZfError(VanishedRowMessage(), 0, TZfErrorKind::RowChanged);
  bool changed = false;
  QStringList named;
  for (size_t i = 0; i < main.columns.size(); ++i) {
    const TZfMainTable::Column &c = main.columns[i];
    const QVariant now = q.Fields(int(i)).Value();
    if (now.isNull() && c.read.isNull()) continue;
    if (now.isNull() == c.read.isNull() && now == c.read) continue;
    changed = true;
    // A field the form does not show (a check code, a search key) is never named.
    // A reference to another row (a place, a class) is named without its key, which says nothing to the user.
    const bool reference = c.name.endsWith(QLatin1String("ID"), Qt::CaseInsensitive) && now.typeId() != QMetaType::QString;
    if (!c.label.isEmpty())
      named << (reference ? c.label : QStringLiteral("%1 (ora %2)").arg(c.label, ValueInWords(now)));
  }
  q.Close();
  if (!changed) return;
  QDateTime savedAt;
  const QString user = lastSaver(main, key, &savedAt);
  const QString who = user.isEmpty() ? QStringLiteral("Un altro utente")
                                     : QStringLiteral("%1 (alle %2)").arg(user, savedAt.toString(QStringLiteral("hh:mm")));
  const QString what = named.isEmpty() ? main.rowName
                                       : QStringLiteral("%1 di %2").arg(named.join(QStringLiteral(", ")), main.rowName);
  throw EZfError(QStringLiteral("%1 ha cambiato %2 dopo che è stata letta: ricaricare la riga e ripetere la "
                                "modifica.")
                     .arg(who, what),
                 0, TZfErrorKind::RowChanged);
}

QVariant TZfSavePipeline::Run(const TZfStatementList &list, int listKind, const TZfFieldValue &rowValues,
                              const QVariant &currentKey, const QString &keyField, const TZfMainTable &main) {
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  QVariant insertedKey;
  bool keyFromMain = false;
  QStringList written;
  try {
    if (main.checkChanges && !main.table.isEmpty() && listKind != TZfQueryProp::Insert)
      checkRowUnchanged(main, currentKey);
    const QDateTime now = ZfWallClockNow();
    const int keyAt = rowValues.IndexOf(keyField);
    const QVariant rowKey = keyAt < 0 ? QVariant() : rowValues.GetValues(keyAt);
    for (int position = 0; position < list.Count(); ++position) {
      const QString sql = list.Items(position).SQL();
      TZfQuery query(connection);
      query.SetSQL(sql);
      const int verb = TZfSqlText::StatementKind(sql);
      TZfQueryProp prop(dataSet, &query, TZfSqlText::StatementTable(sql), verb < 0 ? listKind : verb, position);
      TZfFieldValue &values = prop.Values();
      values = rowValues;
      values.Add(QStringLiteral("ZFCURRID"), currentKey);
      // Drawn when a hook reads it or the statement that names it runs: a statement a hook skips uses up no key.
      if (verb == TZfQueryProp::Insert)
        values.AddDeferred(QStringLiteral("ZFGENID"), [this, table = prop.TableName()] { return newKey(table); });
      values.Add(QStringLiteral("ZFCURRDATETIME"), now);

      bool first = position == 0;
      bool execute = true;
      if (dataSet->ZfBeforeExec) dataSet->ZfBeforeExec(prop, first, execute);
      if (!execute) continue;
      // A key no hook has asked for yet is drawn by the INSERT itself, which hands it back: the key costs no round
      // trip of its own.
      QString keyColumn;
      if (verb == TZfQueryProp::Insert && query.FindParam(QStringLiteral("ZFGENID"))) {
        const QString drawing = values.Resolved(QStringLiteral("ZFGENID")) || prop.TableName().isEmpty()
                                    ? QString()
                                    : TZfSqlText::InsertTakingValue(query.SQL(), QStringLiteral("ZFGENID"),
                                                                    QStringLiteral("(SELECT L_ICNTID FROM PYSETGETID("
                                                                                   ":ZFGENTABLE, NULL))"),
                                                                    &keyColumn);
        if (drawing.isEmpty())
          values.GetValByNames(QStringLiteral("ZFGENID"));
        else
          query.SetSQL(drawing);
      }
      for (TZfParam &p : query.Params()) {
        const int at = values.IndexOf(p.Name());
        p.SetValue(at < 0 ? QVariant() : values.GetValues(at));
      }
      if (!keyColumn.isEmpty()) query.ParamByName(QStringLiteral("ZFGENTABLE")).SetAsString(prop.TableName());
      query.ExecSQL();
      if (!keyColumn.isEmpty()) values.Add(QStringLiteral("ZFGENID"), query.Fields(query.FieldCount() - 1).Value());
      if (!prop.TableName().isEmpty() && !written.contains(prop.TableName())) written << prop.TableName();
      if ((verb == TZfQueryProp::Update || verb == TZfQueryProp::Delete) && !main.table.isEmpty() &&
          prop.TableName() == main.table && query.RowsAffected() == 0)
        throw EZfError(VanishedRowMessage(), 0, TZfErrorKind::RowChanged, sql);
      if (dataSet->ZfAfterExec) dataSet->ZfAfterExec(prop);

      // The new row's key is that of the insert into the list's main table; a list whose statements first add
      // a row elsewhere (the relative of a relation) must not take that row's key for its own.
      const bool intoMain = !main.table.isEmpty() && prop.TableName().compare(main.table, Qt::CaseInsensitive) == 0;
      if (verb == TZfQueryProp::Insert && (!insertedKey.isValid() || (intoMain && !keyFromMain))) {
        keyFromMain = intoMain;
        insertedKey = QVariant();
        const QVariant hookKey = values.GetValByNames(keyField);
        const bool changed = !keyField.isEmpty() && values.IndexOf(keyField) >= 0 &&
                             (hookKey.isNull() != rowKey.isNull() || (!hookKey.isNull() && hookKey != rowKey));
        if (changed)
          insertedKey = hookKey;
        else if (values.Resolved(QStringLiteral("ZFGENID")))
          insertedKey = values.GetValByNames(QStringLiteral("ZFGENID"));
        else if (!rowKey.isNull())
          insertedKey = rowKey;  // the statement took the key as typed
      }
    }
    if (!main.table.isEmpty())
      recordSave(main, listKind == TZfQueryProp::Insert ? insertedKey : currentKey, now);
    transaction.Commit();
  } catch (const EZfError &error) {
    transaction.Rollback();
    const EZfError told = ZfConstraintInWords(error, dataSet);
    if (told.Message() != error.Message()) throw told;
    throw;
  } catch (...) {
    transaction.Rollback();
    throw;
  }
  TZfChangeNotices::Instance().Committed(written, dataSet);
  return insertedKey;
}
