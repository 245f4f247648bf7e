// A person's save as the user feels it, on a database with forced writes: a new person through the full save of a
// person list (keys from PYSETGETID, three INSERTs, the row read back), and an edited person (the row checked
// WITH LOCK against the row as read, three UPDATEs, the row read back), against the raw Firebird client writing the
// same rows in one transaction with statements prepared once (the new person's keys from the same PYSETGETID).
#include "BenchSupport.h"

#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfQuery.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cstring>
#include <QTextStream>

using namespace Firebird;

namespace {

constexpr int savesPerRun = 40;
constexpr int runs = 9;

const QString personSelect = QStringLiteral(
    "SELECT ANA.iAnaId, ANA.sAnaCognome, ANA.sAnaNome, ANA.dAnaNascita, ANA.iSexId, ANA.dModified, "
    "ANACAG.iAnaCagId, ANACAG.iCagId, ANACAG.sAnaCagCode, ANASTC.iAnaStcId, ANASTC.iStcSexId "
    "FROM TANA_ANAGRAFICHE ANA LEFT JOIN TANACAG ANACAG ON ANACAG.iAnaId = ANA.iAnaId "
    "LEFT JOIN TANASTC ANASTC ON ANASTC.iAnaId = ANA.iAnaId WHERE ANA.iAnaId = :iAnaId");

const char *insertPerson =
    "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, dModified) "
    "VALUES (:ZFGENID, :sAnaCognome, :sAnaNome, :dAnaNascita, :iSexId, :ZFCURRDATETIME)";
const char *insertCategory =
    "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (:ZFGENID, :iAnaId, :iCagId, :sAnaCagCode)";
const char *insertCivilStatus = "INSERT INTO TANASTC (iAnaStcId, iAnaId, iStcSexId) VALUES (:ZFGENID, :iAnaId, :iStcSexId)";
const char *updatePerson =
    "UPDATE TANA_ANAGRAFICHE SET sAnaCognome = :sAnaCognome, sAnaNome = :sAnaNome, dAnaNascita = :dAnaNascita, "
    "iSexId = :iSexId, dModified = :ZFCURRDATETIME WHERE iAnaId = :ZFCURRID";
const char *updateCategory = "UPDATE TANACAG SET sAnaCagCode = :sAnaCagCode, iCagId = :iCagId WHERE iAnaCagId = :iAnaCagId";
const char *updateCivilStatus = "UPDATE TANASTC SET iStcSexId = :iStcSexId WHERE iAnaStcId = :iAnaStcId";

// The raw side's text: positional markers for the same statements.
QByteArray positional(const char *named) {
  QString s = QString::fromLatin1(named);
  static const QRegularExpression marker(QStringLiteral(":[A-Za-z_]+"));
  s.replace(marker, QStringLiteral("?"));
  return s.toLatin1();
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  BenchDatabase db({}, true, true);
  auto c = db.Connect();
  BenchRawClient raw(db.Path());
  int counter = 0;

  // ---- A new person ----
  TZfQueryCollection persons;
  persons.SetConnection(c.get());
  persons.SetCommandText(personSelect);
  persons.CreateParams();
  persons.ParamByName(QStringLiteral("iAnaId")).SetAsInteger(0);
  for (const char *sql : {insertPerson, insertCategory, insertCivilStatus})
    persons.SQLInsert().Add(QString::fromLatin1(sql));
  for (const char *sql : {updatePerson, updateCategory, updateCivilStatus})
    persons.SQLUpdate().Add(QString::fromLatin1(sql));
  QVariant personKey;
  persons.ZfBeforeExec = [&](TZfQueryProp &prop, bool &, bool &) {
    if (prop.Position() > 0 && prop.Kind() == TZfQueryProp::Insert)
      prop.Values().SetValByNames(QStringLiteral("iAnaId"), personKey);
    if (prop.TableName() == QLatin1String("TANASTC")) prop.Values().SetValByNames(QStringLiteral("iStcSexId"), 14);
  };
  persons.ZfAfterExec = [&](TZfQueryProp &prop) {
    if (prop.Position() == 0 && prop.Kind() == TZfQueryProp::Insert)
      personKey = prop.Values().GetValByNames(QStringLiteral("ZFGENID"));
  };
  persons.Open();
  const auto oursNew = [&] {
    for (int i = 0; i < savesPerRun; ++i) {
      ++counter;
      persons.Append();
      persons.FieldByName(QStringLiteral("sAnaCognome")).SetValue(QStringLiteral("COGNOME %1").arg(counter));
      persons.FieldByName(QStringLiteral("sAnaNome")).SetValue(QStringLiteral("NOME"));
      persons.FieldByName(QStringLiteral("dAnaNascita")).SetValue(QDate(2010, 1, 1).addDays(counter % 3000));
      persons.FieldByName(QStringLiteral("iSexId")).SetValue(1);
      persons.FieldByName(QStringLiteral("iCagId")).SetValue(1);
      persons.FieldByName(QStringLiteral("sAnaCagCode")).SetValue(QString::number(counter).rightJustified(10, '0'));
      persons.Post();
    }
  };

  // The raw client: the same rows, with their keys from the same counter procedure, one transaction each.
  ITransaction *prepareTx = raw.Start(false);
  IStatement *key = raw.Prepare(prepareTx, "SELECT L_ICNTID FROM PYSETGETID(?, NULL)");
  IStatement *rawInserts[3] = {raw.Prepare(prepareTx, positional(insertPerson).constData()),
                               raw.Prepare(prepareTx, positional(insertCategory).constData()),
                               raw.Prepare(prepareTx, positional(insertCivilStatus).constData())};
  IStatement *rawUpdates[3] = {raw.Prepare(prepareTx, positional(updatePerson).constData()),
                               raw.Prepare(prepareTx, positional(updateCategory).constData()),
                               raw.Prepare(prepareTx, positional(updateCivilStatus).constData())};
  prepareTx->commit(&raw.status);
  BenchMessage keyIn(key->getInputMetadata(&raw.status), raw.status);
  BenchMessage keyOut(key->getOutputMetadata(&raw.status), raw.status);
  std::vector<std::unique_ptr<BenchMessage>> insertIn, updateIn;
  for (IStatement *s : rawInserts) insertIn.push_back(std::make_unique<BenchMessage>(s->getInputMetadata(&raw.status), raw.status));
  for (IStatement *s : rawUpdates) updateIn.push_back(std::make_unique<BenchMessage>(s->getInputMetadata(&raw.status), raw.status));
  const auto drawKey = [&](ITransaction *t, const char *table) {
    keyIn.SetText(0, table);
    IResultSet *rs = key->openCursor(&raw.status, t, keyIn.Metadata(), keyIn.Data(), keyOut.Metadata(), 0);
    rs->fetchNext(&raw.status, keyOut.Data());
    rs->close(&raw.status);
    return keyOut.Value(0, raw.util).toInt();
  };
  const auto stamp = [&](BenchMessage &m, unsigned i) {
    // A timestamp column: now, as the save writes it.
    const QDateTime now = QDateTime::currentDateTime();
    ISC_TIMESTAMP ts{raw.util->encodeDate(unsigned(now.date().year()), unsigned(now.date().month()),
                                          unsigned(now.date().day())),
                     raw.util->encodeTime(unsigned(now.time().hour()), unsigned(now.time().minute()),
                                          unsigned(now.time().second()), unsigned(now.time().msec() * 10))};
    m.SetInt(i, 0);  // clears the null flag
    std::memcpy(m.Data() + m.Metadata()->getOffset(&raw.status, i), &ts, sizeof ts);
  };
  int rawPerson = 0, rawCategory = 0, rawStatus = 0;  // the raw side's last new person, which it edits
  const auto rawNew = [&] {
    for (int i = 0; i < savesPerRun; ++i) {
      ++counter;
      ITransaction *t = raw.Start(false);
      const int person = drawKey(t, "TANA_ANAGRAFICHE");
      rawPerson = person;
      BenchMessage &p = *insertIn[0];
      p.SetInt(0, person);
      p.SetText(1, QStringLiteral("COGNOME %1").arg(counter).toUtf8());
      p.SetText(2, "NOME");
      p.SetDate(3, raw.util, QDate(2010, 1, 1).addDays(counter % 3000));
      p.SetInt(4, 1);
      stamp(p, 5);
      rawInserts[0]->execute(&raw.status, t, p.Metadata(), p.Data(), nullptr, nullptr);
      BenchMessage &g = *insertIn[1];
      rawCategory = drawKey(t, "TANACAG");
      g.SetInt(0, rawCategory);
      g.SetInt(1, person);
      g.SetInt(2, 1);
      g.SetText(3, QString::number(counter).rightJustified(10, '0').toUtf8());
      rawInserts[1]->execute(&raw.status, t, g.Metadata(), g.Data(), nullptr, nullptr);
      BenchMessage &s = *insertIn[2];
      rawStatus = drawKey(t, "TANASTC");
      s.SetInt(0, rawStatus);
      s.SetInt(1, person);
      s.SetInt(2, 14);
      rawInserts[2]->execute(&raw.status, t, s.Metadata(), s.Data(), nullptr, nullptr);
      t->commit(&raw.status);
    }
  };

  // The same three INSERTs with keys known in advance: what the key requests themselves cost.
  int knownKey = 50000000;
  const auto rawNewKnownKeys = [&] {
    for (int i = 0; i < savesPerRun; ++i) {
      ++counter;
      const int person = ++knownKey;
      ITransaction *t = raw.Start(false);
      BenchMessage &p = *insertIn[0];
      p.SetInt(0, person);
      p.SetText(1, QStringLiteral("COGNOME %1").arg(counter).toUtf8());
      p.SetText(2, "NOME");
      p.SetDate(3, raw.util, QDate(2010, 1, 1).addDays(counter % 3000));
      p.SetInt(4, 1);
      stamp(p, 5);
      rawInserts[0]->execute(&raw.status, t, p.Metadata(), p.Data(), nullptr, nullptr);
      BenchMessage &g = *insertIn[1];
      g.SetInt(0, person);
      g.SetInt(1, person);
      g.SetInt(2, 1);
      g.SetText(3, QString::number(counter).rightJustified(10, '0').toUtf8());
      rawInserts[1]->execute(&raw.status, t, g.Metadata(), g.Data(), nullptr, nullptr);
      BenchMessage &s = *insertIn[2];
      s.SetInt(0, person);
      s.SetInt(1, person);
      s.SetInt(2, 14);
      rawInserts[2]->execute(&raw.status, t, s.Metadata(), s.Data(), nullptr, nullptr);
      t->commit(&raw.status);
    }
  };

  // ---- An edited person ----
  persons.ParamByName(QStringLiteral("iAnaId")).SetValue(personKey.isValid() ? personKey : QVariant(0));
  oursNew();  // one person to edit, and warm caches on both sides
  rawNew();
  TZfQueryCollection edited;
  edited.SetConnection(c.get());
  edited.SetCommandText(personSelect);
  edited.CreateParams();
  edited.ParamByName(QStringLiteral("iAnaId")).SetValue(personKey);
  for (const char *sql : {updatePerson, updateCategory, updateCivilStatus}) edited.SQLUpdate().Add(QString::fromLatin1(sql));
  edited.Open();
  int edits = 0;
  const auto oursEdit = [&] {
    for (int i = 0; i < savesPerRun; ++i) {
      ++edits;
      edited.Edit();
      edited.FieldByName(QStringLiteral("sAnaNome")).SetValue(QStringLiteral("NOME %1").arg(edits));
      edited.FieldByName(QStringLiteral("iStcSexId")).SetValue(13 + edits % 2);
      edited.Post();
    }
  };
  const auto rawEdit = [&] {
    for (int i = 0; i < savesPerRun; ++i) {
      ++edits;
      ITransaction *t = raw.Start(false);
      BenchMessage &p = *updateIn[0];
      p.SetText(0, "COGNOME");
      p.SetText(1, QStringLiteral("NOME %1").arg(edits).toUtf8());
      p.SetDate(2, raw.util, QDate(2010, 1, 1));
      p.SetInt(3, 1);
      stamp(p, 4);
      p.SetInt(5, rawPerson);
      rawUpdates[0]->execute(&raw.status, t, p.Metadata(), p.Data(), nullptr, nullptr);
      BenchMessage &g = *updateIn[1];
      g.SetText(0, "0000000001");
      g.SetInt(1, 1);
      g.SetInt(2, rawCategory);
      rawUpdates[1]->execute(&raw.status, t, g.Metadata(), g.Data(), nullptr, nullptr);
      BenchMessage &s = *updateIn[2];
      s.SetInt(0, 13 + edits % 2);
      s.SetInt(1, rawStatus);
      rawUpdates[2]->execute(&raw.status, t, s.Metadata(), s.Data(), nullptr, nullptr);
      t->commit(&raw.status);
    }
  };

  BenchTimes newOurs, newRaw, editOurs, editRaw;
  BenchRunBoth(runs, {}, oursNew, rawNew, &newOurs, &newRaw);
  BenchRunBoth(runs, {}, oursEdit, rawEdit, &editOurs, &editRaw);
  const BenchTimes knownKeys = BenchRun(runs, {}, rawNewKnownKeys);
  const int kept = c->CachedStatements();

  for (IStatement *s : rawInserts) s->free(&raw.status);
  for (IStatement *s : rawUpdates) s->free(&raw.status);
  key->free(&raw.status);

  out << "saves per run: " << savesPerRun << ", runs: " << runs << ", forced writes on\n";
  out << "statements kept prepared by the connection: " << kept << "\n";
  out << "for reference, the raw new person with keys known in advance (no PYSETGETID): median "
      << QString::number(knownKeys.Median(), 'f', 2) << " ms (min " << QString::number(knownKeys.Min(), 'f', 2)
      << "); ratio to it " << QString::number(newOurs.Median() / knownKeys.Median(), 'f', 2) << "\n";
  out.flush();
  BenchReportTimes(QStringLiteral("new person, %1 saves (goal 1.50)").arg(savesPerRun), newOurs, newRaw);
  BenchReportTimes(QStringLiteral("edited person, %1 saves (goal 1.50)").arg(savesPerRun), editOurs, editRaw);
  BenchTimes allOurs, allRaw;
  for (size_t i = 0; i < newOurs.ms.size(); ++i) {
    allOurs.ms.push_back(newOurs.ms[i] + editOurs.ms[i]);
    allRaw.ms.push_back(newRaw.ms[i] + editRaw.ms[i]);
  }
  BenchReportTimes(QStringLiteral("save (new + edited person)"), allOurs, allRaw);
  return 0;
}
