#include "registry/frames/qpaFmAbtShared.h"

#include "host/controls/ZfDBGrid.h"
#include "host/data/ZfDataSource.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfInteraction.h"
#include "registry/data/qpaUUnitInit.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *namedLabel(const QString &name, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setObjectName(name);
  return label;
}

void Register() { RegisterClass<TfmAbtSharedDialog>(QStringLiteral("TfmAbtSharedDialog")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfmAbtSharedDialog")); }
[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaFmAbtShared", &Register, &UnRegister);

}  // namespace

TfmAbtSharedDialog::TfmAbtSharedDialog(QWidget *owner) : TfmZfDialog(owner) {
  setObjectName(QStringLiteral("fmAbtSharedDialog"));
  setWindowTitle(tr("Indirizzo condiviso"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  SetAutoDestroy(false);

  auto *address = new QFormLayout;
  laIndirizzo = namedLabel(QStringLiteral("laIndirizzo"), paClient);
  laComune = namedLabel(QStringLiteral("laComune"), paClient);
  laCap = namedLabel(QStringLiteral("laCap"), paClient);
  laFrazione = namedLabel(QStringLiteral("laFrazione"), paClient);
  address->addRow(tr("Indirizzo"), laIndirizzo);
  address->addRow(tr("Comune"), laComune);
  address->addRow(tr("C.A.P."), laCap);
  address->addRow(tr("Frazione"), laFrazione);
  ClientLayout()->addLayout(address);

  laNota = namedLabel(QStringLiteral("laNota"), paClient);
  laNota->setText(tr("L'indirizzo del soggetto selezionato è condiviso dai soggetti sotto elencati."));
  ClientLayout()->addWidget(laNota);
  dsShared = new TZfDataSource(this);
  dsShared->setObjectName(QStringLiteral("dsShared"));
  dsShared->SetReadOnly(true);
  grShared = new TZfDBGrid(paClient);
  grShared->setObjectName(QStringLiteral("grShared"));
  grShared->AddColumn(QStringLiteral("NOME"), tr("NOME"), 220);
  grShared->AddColumn(QStringLiteral("TIPO"), tr("TIPO INDIRIZZO"), 140);
  grShared->SetDataSource(dsShared);
  ClientLayout()->addWidget(grShared);
  laDomanda = namedLabel(QStringLiteral("laDomanda"), paClient);
  laDomanda->setText(tr("Estendere le variazioni a tutti i soggetti interessati ?"));
  ClientLayout()->addWidget(laDomanda);

  buOk->hide();
  buSi = new QPushButton(tr("&Si"), Panel1);
  buSi->setObjectName(QStringLiteral("buSi"));
  buNo = new QPushButton(tr("&No"), Panel1);
  buNo->setObjectName(QStringLiteral("buNo"));
  ButtonLayout()->addWidget(buSi);
  ButtonLayout()->addWidget(buNo);
  connect(buSi, &QPushButton::clicked, this, [this] { done(IDYES); });
  connect(buNo, &QPushButton::clicked, this, [this] { done(IDNO); });
  resize(420, 320);
}

int TfmAbtSharedDialog::EseguiDialogScelta(TdmAuxAbt *rules, const TAbtSharedInfo &address) {
  dsShared->SetDataSet(rules->qcdAbtShared);
  laIndirizzo->setText(address.sAbtIndirizzo);
  laComune->setText(address.sComDesc);
  laCap->setText(address.sCapValue);
  laFrazione->setText(address.sFraQuaDesc);
  const int result = ZfShowModal(this);
  dsShared->SetDataSet(nullptr);
  return result == IDYES ? IDYES : IDNO;
}
