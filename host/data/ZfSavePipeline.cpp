#include "host/data/ZfSavePipeline.h"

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
  QStringList changed;
  for (size_t i = 0; i < main.columns.size(); ++i) {
    const TZfMainTable::Column &c = main.columns[i];
    const QVariant now = q.Fields(int(i)).Value();
    if (now.isNull() && c.read.isNull()) continue;
    if (now.isNull() != c.read.isNull() || now != c.read) changed << c.label;
  }
  q.Close();
  if (!changed.isEmpty())
    throw EZfError(QStringLiteral("Un altro utente ha cambiato %1 di %2 dopo che è stata letta: aggiornare la riga e "
                                  "ripetere la modifica.")
                       .arg(changed.join(QStringLiteral(", ")), main.rowName),
                   0, TZfErrorKind::RowChanged);
}

QVariant TZfSavePipeline::Run(const TZfStatementList &list, int listKind, const TZfFieldValue &rowValues,
                              const QVariant &currentKey, const QString &keyField, const TZfMainTable &main) {
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  QVariant insertedKey;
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
      if (verb == TZfQueryProp::Insert && query.FindParam(QStringLiteral("ZFGENID")))
        values.GetValByNames(QStringLiteral("ZFGENID"));
      for (TZfParam &p : query.Params()) {
        const int at = values.IndexOf(p.Name());
        p.SetValue(at < 0 ? QVariant() : values.GetValues(at));
      }
      query.ExecSQL();
      if ((verb == TZfQueryProp::Update || verb == TZfQueryProp::Delete) && !main.table.isEmpty() &&
          prop.TableName() == main.table && query.RowsAffected() == 0)
        throw EZfError(VanishedRowMessage(), 0, TZfErrorKind::RowChanged, sql);
      if (dataSet->ZfAfterExec) dataSet->ZfAfterExec(prop);

      if (verb == TZfQueryProp::Insert && !insertedKey.isValid()) {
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
  return insertedKey;
}
