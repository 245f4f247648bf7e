// The writing of an import (TqpaAnaImport::Write): every row through the registry's save rules, in one transaction
// under the import lock.

#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"
#include "host/interaction/ZfInteraction.h"
#include "registry/data/qpaDAnaImport.h"
#include "registry/data/qpaDAnaImportWriter.h"

#include <QHash>
#include <QSet>
#include <array>

namespace {

// The import has matched every person itself before writing: the rules' questions (is this the person already in
// the registry?) are declined and their messages kept for the report, so no save waits for a user.
class TImportInteraction : public TZfInteraction {
 public:
  int MessageBox(const TZfMessage &message) override {
    messages << message.text.simplified();
    for (int declined : {IDNO, IDCANCEL})
      if (message.buttons.contains(declined)) return declined;
    return message.defaultButton;
  }
  bool InputQuery(const QString &, const QString &, QString &) override { return false; }
  QString FileName(const TZfFileRequest &) override { return {}; }
  int ShowModal(QDialog *) override { return IDCANCEL; }
  QStringList messages;
};

class InteractionScope {
 public:
  explicit InteractionScope(TZfInteraction *service) : previous(ZfSetInteraction(service)) {}
  ~InteractionScope() { ZfSetInteraction(previous); }

 private:
  TZfInteraction *previous;
};

QString userName(TZfSQLConnection *connection) {
  TZfQuery q(connection);
  q.SetSQL(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"));
  q.Open();
  return q.Fields(0).AsString().trimmed();
}

}  // namespace

TqpaImportReport TqpaAnaImport::Write(const std::function<bool(int, int)> &progress) {
  TImportInteraction answers;
  const InteractionScope scope(&answers);
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  TqpaImportReport report;
  bool cancelled = false;
  int line = 0;  // the line being written
  try {
    // Two imports at once take turns here, and the second matches against what the first wrote.
    TZfQuery lock(connection);
    lock.SetSQL(QStringLiteral("SELECT iAnaImpId FROM TANAIMP_IMPORTAZIONI WHERE iAnaImpId = 0 WITH LOCK"));
    try {
      lock.Open();
    } catch (const EZfError &error) {
      if (error.Kind() != TZfErrorKind::LockConflict) throw;
      throw EZfError(QStringLiteral("Un'altra importazione di persone è in corso: riprovare quando sarà finita. Non è "
                                    "stato scritto nulla."),
                     error.Number(), TZfErrorKind::LockConflict, error.Statement(), error.Details());
    }
    if (lock.Eof()) throw EZfError(QStringLiteral("La base dati non ha la tabella delle importazioni: aggiornarla."));
    lock.Close();
    Analyse();

    TqpaImportWriter writer(connection);
    QHash<int, QHash<QString, int>> addresses;  // family → address, C.A.P. and municipality → its first resident
    std::vector<std::array<int, qpaImportRoles>> keys(rows.size(), {0, 0, 0});
    QSet<int> created;  // the persons this import created
    for (size_t i = 0; i < rows.size(); ++i) {
      if (progress && !progress(int(i), int(rows.size()))) {
        cancelled = true;
        ZfAbort();
      }
      TqpaImportRow &row = rows[i];
      line = row.line;
      row.done = QStringList(qpaImportRoles, QString());
      if (!row.refusal.isEmpty()) {
        ++report.skipped;
        continue;
      }
      for (int role = 0; role < qpaImportRoles; ++role) {
        const TqpaImportPerson &p = row.persons[role];
        if (!p.present) continue;
        const TAnaFilterCAG category = role == qirPupil ? TAnaFilterCAG(row.category) : afi_CAG_Tutori;
        QStringList done;
        answers.messages.clear();
        int key = 0;
        if (p.twinRow >= 0) {
          key = keys[size_t(p.twinRow)][size_t(p.twinRole)];
          done << QStringLiteral("la stessa persona della riga %1 (n. %2)").arg(rows[size_t(p.twinRow)].line).arg(key);
        } else {
          bool isNew = false;
          key = writer.Person(p, category, done, isNew);
          ++(isNew ? report.created : report.linked);
          if (isNew) created.insert(key);
        }
        keys[i][size_t(role)] = key;
        const QString place = p.address.simplified().toUpper() + QLatin1Char('|') + p.cap + QLatin1Char('|') +
                              QString::number(p.homePlace);
        int &holder = addresses[row.group][place];
        // A person met again on a later line may have got details from an earlier one.
        const bool fresh = created.contains(key) && p.twinRow < 0;
        writer.Details(key, fresh, p, category, holder, done);
        // A pupil created on this very line has no relation yet, unless the line names one parent twice.
        const int pupil = keys[i][qirPupil];
        const bool newPupil = created.contains(pupil) && row.persons[qirPupil].twinRow < 0 && p.twinRow != int(i);
        if (role != qirPupil && writer.Relation(pupil, key, p.kinship, newPupil))
          done << QStringLiteral("collegata all'alunno n. %1").arg(keys[i][qirPupil]);
        if (role == qirPupil && row.clsPst) done << writer.Placement(key, row.clsPst, row.className);
        for (const QString &m : answers.messages) done << m;
        row.done[role] = done.join(QStringLiteral("; "));
        report.lines << QStringLiteral("riga %1, %2 %3 %4: %5")
                            .arg(row.line)
                            .arg(RoleName(row, role), p.surname, p.name, row.done[role]);
      }
    }
    line = 0;
    TZfQuery record(connection);
    record.SetSQL(QStringLiteral(
        "INSERT INTO TANAIMP_IMPORTAZIONI (iAnaImpId, sAnaImpFile, dAnaImpData, sAnaImpUtente, iAnaImpCreati, "
        "iAnaImpCollegati, iAnaImpScartati) VALUES ((SELECT L_ICNTID FROM PYSETGETID('TANAIMP_IMPORTAZIONI', NULL)), "
        ":f, CURRENT_TIMESTAMP, :u, :c, :l, :s)"));
    record.ParamByName(QStringLiteral("f")).SetValue(file.Path().right(1024));
    record.ParamByName(QStringLiteral("u")).SetValue(userName(connection));
    record.ParamByName(QStringLiteral("c")).SetValue(report.created);
    record.ParamByName(QStringLiteral("l")).SetValue(report.linked);
    record.ParamByName(QStringLiteral("s")).SetValue(report.skipped);
    record.ExecSQL();
    if (progress && !progress(int(rows.size()), int(rows.size()))) {
      cancelled = true;
      ZfAbort();
    }
    transaction.Commit();
  } catch (const EAbort &) {
    transaction.Rollback();
    if (cancelled) throw;
    // A rule refused a line after its own message: that message, with the line, is the reason.
    throw EZfError(QStringLiteral("Riga %1: %2\nL'importazione si è fermata: non è stato scritto nulla.")
                       .arg(line)
                       .arg(answers.messages.isEmpty() ? QStringLiteral("salvataggio rifiutato.")
                                                       : answers.messages.join(QLatin1Char(' '))));
  } catch (const EZfError &error) {
    transaction.Rollback();
    if (line == 0) throw;
    throw EZfError(QStringLiteral("Riga %1: %2\nL'importazione si è fermata: non è stato scritto nulla.")
                       .arg(line)
                       .arg(error.Message()),
                   error.Number(), error.Kind(), error.Statement(), error.Details());
  } catch (...) {
    transaction.Rollback();
    throw;
  }
  for (const TqpaImportRow &row : rows)
    if (!row.refusal.isEmpty()) report.lines << QStringLiteral("riga %1: scartata: %2").arg(row.line).arg(row.refusal);
  writeReport(report);
  return report;
}
