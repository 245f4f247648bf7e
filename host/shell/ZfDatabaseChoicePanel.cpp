#include "host/shell/ZfDatabaseChoicePanel.h"

#include "host/interaction/ZfInteraction.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TZfDatabaseChoicePanel::TZfDatabaseChoicePanel(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("paDatabaseChoice"));
  auto *layout = new QVBoxLayout(this);

  rbEmbedded = new QRadioButton(QStringLiteral("&File su questo computer"), this);
  rbEmbedded->setObjectName(QStringLiteral("rbEmbedded"));
  layout->addWidget(rbEmbedded);
  auto *pathRow = new QHBoxLayout;
  edPath = new QLineEdit(this);
  edPath->setObjectName(QStringLiteral("edPath"));
  buBrowse = new QPushButton(QStringLiteral("S&foglia..."), this);
  buBrowse->setObjectName(QStringLiteral("buBrowse"));
  pathRow->addSpacing(20);
  pathRow->addWidget(edPath, 1);
  pathRow->addWidget(buBrowse);
  layout->addLayout(pathRow);

  rbServer = new QRadioButton(QStringLiteral("&Server Firebird"), this);
  rbServer->setObjectName(QStringLiteral("rbServer"));
  layout->addWidget(rbServer);
  auto *server = new QFormLayout;
  server->setContentsMargins(20, 0, 0, 0);
  edServer = new QLineEdit(this);
  edServer->setObjectName(QStringLiteral("edServer"));
  edServer->setPlaceholderText(QStringLiteral("host[/porta]:percorso o alias"));
  edServerUser = new QLineEdit(this);
  edServerUser->setObjectName(QStringLiteral("edServerUser"));
  server->addRow(QStringLiteral("Base dati"), edServer);
  server->addRow(QStringLiteral("Utente"), edServerUser);
  ckRememberPassword = new QCheckBox(QStringLiteral("Ricorda la password nel portachiavi del desktop"), this);
  ckRememberPassword->setObjectName(QStringLiteral("ckRememberPassword"));
  server->addRow(ckRememberPassword);
  layout->addLayout(server);

  connect(rbEmbedded, &QRadioButton::toggled, this, &TZfDatabaseChoicePanel::updateEnabled);
  connect(buBrowse, &QPushButton::clicked, this, &TZfDatabaseChoicePanel::browse);
  SetChoice(TZfDatabaseChoice());
}

TZfDatabaseChoice TZfDatabaseChoicePanel::Choice() const {
  TZfDatabaseChoice choice;
  choice.kind = rbServer->isChecked() ? TZfDatabaseChoice::Server : TZfDatabaseChoice::Embedded;
  choice.path = edPath->text().trimmed();
  choice.server = edServer->text().trimmed();
  choice.user = edServerUser->text().trimmed();
  choice.rememberPassword = ckRememberPassword->isChecked();
  return choice;
}

void TZfDatabaseChoicePanel::SetChoice(const TZfDatabaseChoice &choice) {
  (choice.kind == TZfDatabaseChoice::Server ? rbServer : rbEmbedded)->setChecked(true);
  edPath->setText(choice.path);
  edServer->setText(choice.server);
  edServerUser->setText(choice.user);
  ckRememberPassword->setChecked(choice.rememberPassword);
  updateEnabled();
}

void TZfDatabaseChoicePanel::browse() {
  TZfFileRequest request;
  request.mode = TZfFileRequest::SaveAs;
  request.caption = QStringLiteral("Base dati");
  request.filter = QStringLiteral("Base dati Firebird (*.fdb)|*.fdb|Tutti i file (*)|*");
  request.defaultExt = QStringLiteral("fdb");
  request.initialPath = edPath->text();
  // An existing file is opened, a new name creates a new database: no overwrite question.
  request.confirmOverwrite = false;
  const QString path = ZfInteraction().FileName(request);
  if (path.isEmpty()) return;
  edPath->setText(ZfWithDefaultExt(path, request.defaultExt));
  rbEmbedded->setChecked(true);
}

void TZfDatabaseChoicePanel::updateEnabled() {
  const bool embedded = rbEmbedded->isChecked();
  edPath->setEnabled(embedded);
  buBrowse->setEnabled(embedded);
  edServer->setEnabled(!embedded);
  edServerUser->setEnabled(!embedded);
  ckRememberPassword->setEnabled(!embedded);
}
