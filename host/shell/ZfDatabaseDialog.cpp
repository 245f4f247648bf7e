#include "host/shell/ZfDatabaseDialog.h"

#include "host/interaction/ZfInteraction.h"
#include "host/shell/ZfDatabaseChoicePanel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfmZfDatabase::TfmZfDatabase(const TZfDatabaseChoice &current, QWidget *owner) : TfmZfDialog(owner) {
  setObjectName(QStringLiteral("fmZfDatabase"));
  setWindowTitle(QStringLiteral("Scegli la base dati"));
  SetHelpFile(QStringLiteral("segreteria"));
  SetHelpContext(2);
  SetAutoDestroy(false);
  paDatabaseChoice = new TZfDatabaseChoicePanel(paClient);
  paDatabaseChoice->SetChoice(current);
  ClientLayout()->addWidget(paDatabaseChoice);
  buOk->setText(QStringLiteral("&Apri"));
  buCancel = new QPushButton(ZfButtonCaption(IDCANCEL), Panel1);
  buCancel->setObjectName(QStringLiteral("buCancel"));
  ButtonLayout()->addWidget(buCancel);
  connect(buCancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

TZfDatabaseChoice TfmZfDatabase::Choice() const { return paDatabaseChoice->Choice(); }

void TfmZfDatabase::FormCloseQuery(bool &canClose) {
  TfmZfDialog::FormCloseQuery(canClose);
  if (ModalResult() != IDOK) return;
  const TZfDatabaseChoice choice = Choice();
  if (choice.Database().isEmpty()) {
    ZfMessageBox(QStringLiteral("Indicare la base dati da aprire."), MB_OK | MB_ICONWARNING);
    canClose = false;
  }
}
