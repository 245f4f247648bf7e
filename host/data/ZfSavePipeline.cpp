#include "host/data/ZfSavePipeline.h"

#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfQueryProp.h"
#include "host/data/ZfSqlText.h"
#include "host/data/ZfStatementList.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfTransaction.h"

#include <QDateTime>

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

QVariant TZfSavePipeline::Run(const TZfStatementList &list, int listKind, const TZfFieldValue &rowValues,
                              const QVariant &currentKey, const QString &keyField) {
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  QVariant insertedKey;
  try {
    const QDateTime now = QDateTime::currentDateTime();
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
      if (verb == TZfQueryProp::Insert) values.Add(QStringLiteral("ZFGENID"), newKey(prop.TableName()));
      values.Add(QStringLiteral("ZFCURRDATETIME"), now);

      bool first = position == 0;
      bool execute = true;
      if (dataSet->ZfBeforeExec) dataSet->ZfBeforeExec(prop, first, execute);
      if (!execute) continue;
      for (TZfParam &p : query.Params()) {
        const int at = values.IndexOf(p.Name());
        p.SetValue(at < 0 ? QVariant() : values.GetValues(at));
      }
      query.ExecSQL();
      if (dataSet->ZfAfterExec) dataSet->ZfAfterExec(prop);

      if (verb == TZfQueryProp::Insert && !insertedKey.isValid()) {
        const QVariant hookKey = values.GetValByNames(keyField);
        const bool changed = !keyField.isEmpty() && values.IndexOf(keyField) >= 0 &&
                             (hookKey.isNull() != rowKey.isNull() || (!hookKey.isNull() && hookKey != rowKey));
        insertedKey = changed ? hookKey : values.GetValByNames(QStringLiteral("ZFGENID"));
      }
    }
    transaction.Commit();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
  return insertedKey;
}
