#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

class TZfSQLConnection;

// What FmtVal4Query makes of a value.
enum TFmtValueType {
  fvtSoloValore,  // the bare quoted value
  fvtUguale,      // an equality predicate
  fvtDiverso,     // an inequality predicate
};

// "mm/dd/yyyy", whatever the locale.
QString D2mdy(const QDate &date);
// "yyyy-mm-dd".
QString Date2Param(const QDate &date);
// Runs of blanks become one blank and runs of CR LF pairs one CR LF; tabs and lone line feeds stay.
QString DeleteDblSpaces(const QString &text);
// Every SQL text the registry keeps in its code passes through here before use.
QString LoadQueryStr(const QString &sql);
// The value as an SQL fragment to append to a column name (" = 'v'", " IS NULL ", …); an empty value is NULL.
QString FmtVal4Query(const QString &value, TFmtValueType type);
// The text with every apostrophe doubled, for an SQL string literal.
QString StrConv_apice2(const QString &text);
// The date the text holds, read with the day/month/year order of format and the given separator; raises
// EZfError (ConversionError) when it holds none.
QDate StrFmtToDate(const QString &text, const QString &format, QChar separator);

// The value of field in the first row of the query (sql formatted with args), or the integer 0 when there is no
// row; a NULL field stays NULL. Database errors reach the caller.
QVariant GetRecordValue(TZfSQLConnection *connection, const QString &sql, const QString &field,
                        const QVariantList &args = {});
// Copies the row of table whose keyField is keyValue under a new key, and returns that key.
int RecordDuplicate(TZfSQLConnection *connection, const QString &table, const QString &keyField, int keyValue);
// The key last given on this connection to a row of table (0 when none was given).
int GetId(TZfSQLConnection *connection, const QString &table);
