#include "registry/reports/qpaMRptDataSets.h"

#include "host/data/ZfDataField.h"
#include "host/data/ZfQueryCollection.h"
#include "registry/reports/qpaURptQueryText.h"

namespace {

// Shows the detail's rows of the master's current key (the detail is read on first use, for every master row).
void follow(TZfQueryCollection *detail, const QString &field, TZfQueryCollection *master) {
  if (!detail->Active()) detail->Open();
  const bool onRow = !master->IsEmpty() && !master->Eof();
  const int key = onRow ? master->FieldByName(field).AsInteger() : 0;
  detail->SetFilter(onRow ? QStringLiteral("%1 = %2").arg(field).arg(key) : QStringLiteral("%1 IS NULL").arg(field));
  detail->SetFiltered(true);
}

}  // namespace

TdmqpaRptDataSets::TdmqpaRptDataSets(TZfSQLConnection *connection, QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("dmqpaRptDataSets"));
  qquCertificati = query("qquCertificati", QStringLiteral("frdCertificati"));
  qquScheda = query("qquScheda", QStringLiteral("frdScheda"));
  qquSchedaCategorie = query("qquSchedaCategorie", QStringLiteral("frdSchedaCategorie"));
  qquSchedaIndirizzi = query("qquSchedaIndirizzi", QStringLiteral("frdSchedaIndirizzi"));
  qquSchedaParenti = query("qquSchedaParenti", QStringLiteral("frdSchedaParenti"));
  qquSchedaTelefoni = query("qquSchedaTelefoni", QStringLiteral("frdSchedaTelefoni"));
  qquSchedaEmail = query("qquSchedaEmail", QStringLiteral("frdSchedaEmail"));
  qquSchedaCittadinanze = query("qquSchedaCittadinanze", QStringLiteral("frdSchedaCittadinanze"));
  qquClassi = query("qquClassi", QStringLiteral("frdClassi"));
  qquAlunniClassi = query("qquAlunniClassi", QStringLiteral("frdAlunniClassi"));
  qquGenitoriAlunni = query("qquGenitoriAlunni", QStringLiteral("frdGenitoriAlunni"));
  qquPersonale = query("qquPersonale", QStringLiteral("frdPersonale"));
  qquDatiMancanti = query("qquDatiMancanti", QStringLiteral("frdDatiMancanti"));
  personQueries = {qquCertificati,    qquScheda,         qquSchedaCategorie, qquSchedaIndirizzi,
                   qquSchedaParenti,  qquSchedaTelefoni, qquSchedaEmail,     qquSchedaCittadinanze};
  yearQueries = {qquClassi, qquAlunniClassi, qquGenitoriAlunni, qquPersonale, qquDatiMancanti};
  using namespace qpaURptQueryText;
  setStatement(qquClassi, Classi());
  setStatement(qquAlunniClassi, AlunniClassi());
  setStatement(qquGenitoriAlunni, GenitoriAlunni());
  setStatement(qquPersonale, Personale());
  setStatement(qquDatiMancanti, DatiMancanti());
  SetPersons({});
  SetConnection(connection);

  qquScheda->AfterScroll = [this](TZfQueryCollection *q) { qquSchedaAfterScroll(q); };
  qquClassi->AfterScroll = [this](TZfQueryCollection *q) { qquClassiAfterScroll(q); };
  qquAlunniClassi->AfterScroll = [this](TZfQueryCollection *q) { qquAlunniClassiAfterScroll(q); };
}

TZfQueryCollection *TdmqpaRptDataSets::query(const char *name, const QString &reportName) {
  auto *q = new TZfQueryCollection(this);
  q->setObjectName(QLatin1String(name));
  q->SetReadOnly(true);
  reportDataSets.insert(reportName, q);
  return q;
}

void TdmqpaRptDataSets::setStatement(TZfQueryCollection *q, const QString &sql) {
  q->Close();
  q->SetCommandText(sql);
  q->Params().clear();
  q->CreateParams();
  for (TZfParam &p : q->Params()) {
    p.SetDataType(TZfFieldType::Integer);
    p.SetValue(QVariant());
  }
}

void TdmqpaRptDataSets::SetConnection(TZfSQLConnection *connection) {
  CloseAll();
  for (TZfQueryCollection *q : reportDataSets) q->SetConnection(connection);
}

void TdmqpaRptDataSets::CloseAll() {
  for (TZfQueryCollection *q : reportDataSets) {
    q->Close();
    q->SetFiltered(false);
  }
}

void TdmqpaRptDataSets::SetPersons(const QList<int> &chosen) {
  persons = chosen;
  using namespace qpaURptQueryText;
  const int n = int(persons.size());
  setStatement(qquCertificati, Certificati(PersonsIn(QStringLiteral("a.iAnaId"), n)));
  setStatement(qquScheda, Scheda(PersonsIn(QStringLiteral("a.iAnaId"), n)));
  setStatement(qquSchedaCategorie, SchedaCategorie(PersonsIn(QStringLiteral("ac.iAnaId"), n)));
  setStatement(qquSchedaIndirizzi, SchedaIndirizzi(PersonsIn(QStringLiteral("anaabt.iAnaId"), n)));
  setStatement(qquSchedaParenti, SchedaParenti(PersonsIn(QStringLiteral("g.iAnaId"), n)));
  setStatement(qquSchedaTelefoni, SchedaTelefoni(PersonsIn(QStringLiteral("t.iAnaId"), n)));
  setStatement(qquSchedaEmail, SchedaEmail(PersonsIn(QStringLiteral("e.iAnaId"), n)));
  setStatement(qquSchedaCittadinanze, SchedaCittadinanze(PersonsIn(QStringLiteral("c.iAnaId"), n)));
  for (TZfQueryCollection *q : personQueries)
    for (int i = 0; i < n; ++i) q->ParamByName(QStringLiteral("iAnaId%1").arg(i)).SetValue(persons.at(i));
  SetInstituteYear(institute, year);
}

void TdmqpaRptDataSets::SetInstituteYear(const QVariant &iDwgId, const QVariant &iAnsId) {
  institute = iDwgId.isNull() ? QVariant() : QVariant(iDwgId.toInt());
  year = iAnsId.isNull() ? QVariant() : QVariant(iAnsId.toInt());
  for (TZfQueryCollection *q : reportDataSets) {
    q->Close();
    q->SetFiltered(false);
    if (TZfParam *p = q->FindParam(QStringLiteral("iDwgId"))) p->SetValue(institute);
    if (TZfParam *p = q->FindParam(QStringLiteral("iAnsId"))) p->SetValue(year);
  }
}

TZfReportDataSets TdmqpaRptDataSets::DataSets() const { return reportDataSets; }

void TdmqpaRptDataSets::qquSchedaAfterScroll(TZfQueryCollection *) {
  for (TZfQueryCollection *detail : {qquSchedaCategorie, qquSchedaIndirizzi, qquSchedaParenti, qquSchedaTelefoni,
                                     qquSchedaEmail, qquSchedaCittadinanze})
    follow(detail, QStringLiteral("iAnaId"), qquScheda);
}

void TdmqpaRptDataSets::qquClassiAfterScroll(TZfQueryCollection *) {
  follow(qquAlunniClassi, QStringLiteral("iClsId"), qquClassi);
}

void TdmqpaRptDataSets::qquAlunniClassiAfterScroll(TZfQueryCollection *) {
  follow(qquGenitoriAlunni, QStringLiteral("iAnaId"), qquAlunniClassi);
}
