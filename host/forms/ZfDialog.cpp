#include "host/forms/ZfDialog.h"

#include "host/controls/ZfActionList.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TfmZfDialog::TfmZfDialog(QWidget *owner) : QDialog(owner) {
  setModal(true);
  auto *layout = new QVBoxLayout(this);
  paClient = new QWidget(this);
  paClient->setObjectName(QStringLiteral("paClient"));
  clientLayout = new QVBoxLayout(paClient);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(paClient, 1);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  buttonLayout = new QHBoxLayout(Panel1);
  buttonLayout->setContentsMargins(0, 0, 0, 0);
  buttonLayout->addStretch(1);
  buOk = new QPushButton(QStringLiteral("OK"), Panel1);
  buOk->setObjectName(QStringLiteral("buOk"));
  buOk->setDefault(true);
  buttonLayout->addWidget(buOk);
  layout->addWidget(Panel1);
  connect(buOk, &QPushButton::clicked, this, [this] { done(IDOK); });

  alDlg = new TZfActionList(this);
  alDlg->setObjectName(QStringLiteral("alDlg"));
}

void TfmZfDialog::done(int result) {
  modalResult = result == QDialog::Rejected ? IDCANCEL : result;
  bool canClose = true;
  if (!ZfTry([&] { FormCloseQuery(canClose); }) || !canClose || !ZfTry([this] { FormClose(); })) {
    modalResult = 0;
    return;
  }
  shown = false;
  QDialog::done(modalResult);
  if (autoDestroy) deleteLater();
}

void TfmZfDialog::FormShow() {}

void TfmZfDialog::FormActivate() {}

void TfmZfDialog::FormCloseQuery(bool &) {}

void TfmZfDialog::FormClose() {}

void TfmZfDialog::FormKeyDown(QKeyEvent *event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelp();
    event->accept();
    return;
  }
  event->ignore();
}

void TfmZfDialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (shown) return;
  shown = true;
  modalResult = 0;
  ZfTry([this] { FormShow(); });
}

void TfmZfDialog::keyPressEvent(QKeyEvent *event) {
  event->ignore();
  ZfTry([&] { FormKeyDown(event); });
  if (!event->isAccepted()) QDialog::keyPressEvent(event);
}

void TfmZfDialog::changeEvent(QEvent *event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) ZfTry([this] { FormActivate(); });
}
