#include "host/db/ZfScriptRunner.h"

#include "host/db/ZfError.h"
#include "host/db/ZfMaintenance.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"

#include <QRegularExpression>
#include <memory>

QStringList TZfScriptRunner::Split(const QString &script) {
  static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
  QStringList statements;
  QString terminator = QStringLiteral(";");
  QString current;
  const qsizetype n = script.size();
  qsizetype i = 0;
  auto flush = [&] {
    const QString statement = current.trimmed();
    current.clear();
    if (statement.isEmpty()) return;
    const QRegularExpressionMatch m = setTerm.match(statement);
    if (m.hasMatch()) {
      terminator = m.captured(1);
      return;
    }
    statements << statement;
  };
  while (i < n) {
    const QChar c = script[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      qsizetype j = i + 1;
      while (j < n) {
        if (script[j] == c) {
          if (j + 1 < n && script[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      current += QStringView(script).mid(i, std::min(j + 1, n) - i);
      i = j + 1;
      continue;
    }
    if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
      const qsizetype end = script.indexOf(QLatin1Char('\n'), i);
      i = end < 0 ? n : end;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
      const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
      current += QLatin1Char(' ');
      continue;
    }
    if (QStringView(script).mid(i).startsWith(terminator)) {
      flush();
      i += terminator.size();
      continue;
    }
    current += c;
    ++i;
  }
  flush();
  return statements;
}

namespace {

bool isDdl(const QString &statement) {
  static const QRegularExpression ddl(
      QStringLiteral("^(CREATE|ALTER|DROP|RECREATE|DECLARE|GRANT|REVOKE|COMMENT|SET\\s+GENERATOR|SET\\s+STATISTICS)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  return ddl.match(statement).hasMatch();
}

bool isCommit(const QString &statement) {
  static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"), QRegularExpression::CaseInsensitiveOption);
  return commit.match(statement).hasMatch();
}

}  // namespace

void TZfScriptRunner::Run(TZfSQLConnection *connection, const QString &script, const QString &scriptName,
                          TZfScriptJournal *journal) {
  std::unique_ptr<TZfTransaction> dml;
  auto commitDml = [&] {
    if (dml) dml->Commit();
    dml.reset();
  };
  const QStringList statements = Split(script);
  for (int index = 0; index < statements.size(); ++index) {
    const QString &statement = statements.at(index);
    if (journal && journal->Done(index)) continue;
    // A stop asked between two statements: what has committed stays, the rest waits for the next run.
    if (TZfMaintenance::Interrupted()) throw EZfError(TZfMaintenance::InterruptedMessage());
    if (isCommit(statement)) {
      commitDml();
      continue;
    }
    try {
      TZfQuery query(connection);
      if (isDdl(statement)) {
        commitDml();
        TZfTransaction own(connection);
        own.StartTransaction();
        query.SetSQL(statement);
        query.ExecSQL();
        if (journal) journal->Record(index);
        own.Commit();
      } else {
        if (!dml) {
          dml = std::make_unique<TZfTransaction>(connection);
          dml->StartTransaction();
        }
        query.SetSQL(statement);
        query.ExecSQL();
        if (journal) journal->Record(index);
      }
    } catch (const EZfError &e) {
      throw EZfError(QStringLiteral("Errore nello script %1: %2").arg(scriptName, e.Message()), e.Number(), e.Kind(),
                     statement, e.Details());
    }
  }
  commitDml();
}
