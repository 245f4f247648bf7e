#include "host/shell/ZfLoginDialog.h"

#include "host/interaction/ZfInteraction.h"

#include <QFrame>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmZfLogin::TfmZfLogin(const QString &database, const QString &user, bool remember, QWidget *owner)
    : TfmZfDialog(owner) {
  setObjectName(QStringLiteral("fmZfLogin"));
  setWindowTitle(QStringLiteral("Accesso alla base dati"));
  SetHelpFile(QStringLiteral("segreteria"));
  SetHelpContext(2);
  SetAutoDestroy(false);

  auto *laDatabase = new QLabel(QStringLiteral("Base dati: %1").arg(database), paClient);
  laDatabase->setObjectName(QStringLiteral("laDatabase"));
  ClientLayout()->addWidget(laDatabase);
  laMessage = new QLabel(paClient);
  laMessage->setObjectName(QStringLiteral("laMessage"));
  laMessage->setWordWrap(true);
  laMessage->hide();
  ClientLayout()->addWidget(laMessage);

  auto *form = new QFormLayout;
  edUtente = new QLineEdit(user, paClient);
  edUtente->setObjectName(QStringLiteral("edUtente"));
  edPassword = new QLineEdit(paClient);
  edPassword->setObjectName(QStringLiteral("edPassword"));
  edPassword->setEchoMode(QLineEdit::Password);
  form->addRow(QStringLiteral("&Utente"), edUtente);
  form->addRow(QStringLiteral("&Password"), edPassword);
  ClientLayout()->addLayout(form);
  ckRicordaPassword = new QCheckBox(QStringLiteral("&Ricorda la password nel portachiavi del desktop"), paClient);
  ckRicordaPassword->setObjectName(QStringLiteral("ckRicordaPassword"));
  ckRicordaPassword->setChecked(remember);
  ClientLayout()->addWidget(ckRicordaPassword);

  buCancel = new QPushButton(ZfButtonCaption(IDCANCEL), Panel1);
  buCancel->setObjectName(QStringLiteral("buCancel"));
  ButtonLayout()->addWidget(buCancel);
  connect(buCancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
  (user.isEmpty() ? edUtente : edPassword)->setFocus();
}

QString TfmZfLogin::User() const { return edUtente->text().trimmed(); }

QString TfmZfLogin::Password() const { return edPassword->text(); }

bool TfmZfLogin::RememberPassword() const { return ckRicordaPassword->isChecked(); }

void TfmZfLogin::SetMessage(const QString &text) {
  laMessage->setText(text);
  laMessage->setVisible(!text.isEmpty());
}
