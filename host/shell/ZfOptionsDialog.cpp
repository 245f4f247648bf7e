#include "host/shell/ZfOptionsDialog.h"

#include "host/data/ZfGlobalValuesManager.h"
#include "host/db/ZfError.h"
#include "host/db/ZfSQLConnection.h"
#include "host/interaction/ZfInteraction.h"
#include "host/shell/ZfDatabaseChoicePanel.h"

#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

bool isOn(const char *name) {
  try {
    return xgvmGlobalVar.GetValues(QLatin1String(name)).toString().compare(QLatin1String("SI"), Qt::CaseInsensitive) ==
           0;
  } catch (const EZfError &) {
    return false;
  }
}

}  // namespace

TfmZfOptions::TfmZfOptions(TZfSQLConnection *connection, QWidget *owner) : TfmZfDialog(owner), connection(connection) {
  setObjectName(QStringLiteral("fmZfOptions"));
  setWindowTitle(QStringLiteral("Opzioni"));
  SetHelpFile(QStringLiteral("segreteria"));
  SetHelpContext(1);
  SetAutoDestroy(false);

  pcOptions = new QTabWidget(paClient);
  pcOptions->setObjectName(QStringLiteral("pcOptions"));
  ClientLayout()->addWidget(pcOptions);

  paDatabaseChoice = new TZfDatabaseChoicePanel(pcOptions);
  paDatabaseChoice->SetChoice(TZfHostSettings::Database());
  pcOptions->addTab(paDatabaseChoice, QStringLiteral("Base dati"));

  auto *tsGenerale = new QWidget(pcOptions);
  tsGenerale->setObjectName(QStringLiteral("tsGenerale"));
  auto *general = new QFormLayout(tsGenerale);
  seLockTimeout = new QSpinBox(tsGenerale);
  seLockTimeout->setObjectName(QStringLiteral("seLockTimeout"));
  seLockTimeout->setRange(1, 600);
  seLockTimeout->setSuffix(QStringLiteral(" s"));
  seLockTimeout->setValue(TZfHostSettings::LockTimeout());
  general->addRow(QStringLiteral("Attesa per i dati in modifica da un altro utente"), seLockTimeout);
  pcOptions->addTab(tsGenerale, QStringLiteral("Generale"));

  auto *tsCopie = new QWidget(pcOptions);
  tsCopie->setObjectName(QStringLiteral("tsCopie"));
  auto *backups = new QFormLayout(tsCopie);
  edCartellaCopie = new QLineEdit(TZfHostSettings::BackupFolder(), tsCopie);
  edCartellaCopie->setObjectName(QStringLiteral("edCartellaCopie"));
  edCartellaCopie->setPlaceholderText(QStringLiteral("chiesta alla prima copia di sicurezza"));
  backups->addRow(QStringLiteral("Cartella delle copie di sicurezza"), edCartellaCopie);
  edCartellaServer = new QLineEdit(TZfHostSettings::ServerBackupFolder(), tsCopie);
  edCartellaServer->setObjectName(QStringLiteral("edCartellaServer"));
  edCartellaServer->setPlaceholderText(QStringLiteral("la cartella della base dati"));
  backups->addRow(QStringLiteral("Cartella sul server (base dati di un server)"), edCartellaServer);
  seGiorniPromemoria = new QSpinBox(tsCopie);
  seGiorniPromemoria->setObjectName(QStringLiteral("seGiorniPromemoria"));
  seGiorniPromemoria->setRange(1, 365);
  seGiorniPromemoria->setSuffix(QStringLiteral(" giorni"));
  seGiorniPromemoria->setValue(TZfHostSettings::BackupReminderDays());
  backups->addRow(QStringLiteral("Ricordare la copia dopo"), seGiorniPromemoria);
  seCopieDaTenere = new QSpinBox(tsCopie);
  seCopieDaTenere->setObjectName(QStringLiteral("seCopieDaTenere"));
  seCopieDaTenere->setRange(1, 1000);
  seCopieDaTenere->setValue(TZfHostSettings::BackupsKept());
  backups->addRow(QStringLiteral("Copie da tenere"), seCopieDaTenere);
  pcOptions->addTab(tsCopie, QStringLiteral("Copie di sicurezza"));

  auto *tsAnagrafe = new QWidget(pcOptions);
  tsAnagrafe->setObjectName(QStringLiteral("tsAnagrafe"));
  auto *registry = new QVBoxLayout(tsAnagrafe);
  ckOnlyAlphaNames = new QCheckBox(QStringLiteral("Cognomi e nomi solo con lettere"), tsAnagrafe);
  ckOnlyAlphaNames->setObjectName(QStringLiteral("ckOnlyAlphaNames"));
  ckLowCaseNames =
      new QCheckBox(QStringLiteral("Cognomi e nomi come scritti (senza maiuscole obbligatorie)"), tsAnagrafe);
  ckLowCaseNames->setObjectName(QStringLiteral("ckLowCaseNames"));
  auto *note = new QLabel(QStringLiteral("Valgono per tutte le postazioni della scuola."), tsAnagrafe);
  registry->addWidget(ckOnlyAlphaNames);
  registry->addWidget(ckLowCaseNames);
  registry->addWidget(note);
  registry->addStretch(1);
  pcOptions->addTab(tsAnagrafe, QStringLiteral("Anagrafe"));
  const bool connected = connection && connection->Connected();
  tsAnagrafe->setEnabled(connected);
  if (connected) {
    ckOnlyAlphaNames->setChecked(isOn("PQPA_ONLYALPHA_NAMES"));
    ckLowCaseNames->setChecked(isOn("PQPA_LOWCASE_NAMES"));
  }

  buCancel = new QPushButton(ZfButtonCaption(IDCANCEL), Panel1);
  buCancel->setObjectName(QStringLiteral("buCancel"));
  ButtonLayout()->addWidget(buCancel);
  connect(buCancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

void TfmZfOptions::FormCloseQuery(bool &canClose) {
  TfmZfDialog::FormCloseQuery(canClose);
  if (ModalResult() != IDOK) return;
  if (const QString folder = edCartellaCopie->text().trimmed(); !folder.isEmpty() && !QFileInfo(folder).isDir()) {
    ZfMessageBox(QStringLiteral("La cartella delle copie di sicurezza %1 non esiste.").arg(folder),
                 MB_OK | MB_ICONWARNING);
    canClose = false;
    return;
  }
  if (paDatabaseChoice->Choice().Database().isEmpty()) {
    ZfMessageBox(QStringLiteral("Indicare la base dati da aprire."), MB_OK | MB_ICONWARNING);
    canClose = false;
    return;
  }
  save();
}

void TfmZfOptions::save() {
  const TZfDatabaseChoice choice = paDatabaseChoice->Choice();
  databaseChanged = !(choice == TZfHostSettings::Database());
  TZfHostSettings::SetDatabase(choice);
  TZfHostSettings::SetLockTimeout(seLockTimeout->value());
  const QString folder = edCartellaCopie->text().trimmed();
  TZfHostSettings::SetBackupFolder(folder.isEmpty() ? QString() : QFileInfo(folder).absoluteFilePath());
  TZfHostSettings::SetServerBackupFolder(edCartellaServer->text().trimmed());
  TZfHostSettings::SetBackupReminderDays(seGiorniPromemoria->value());
  TZfHostSettings::SetBackupsKept(seCopieDaTenere->value());
  if (!connection || !connection->Connected()) return;
  connection->SetLockTimeout(seLockTimeout->value());
  auto onOff = [](QCheckBox *box) { return box->isChecked() ? QStringLiteral("SI") : QStringLiteral("NO"); };
  xgvmGlobalVar.SetValues(QStringLiteral("PQPA_ONLYALPHA_NAMES"), onOff(ckOnlyAlphaNames));
  xgvmGlobalVar.SetValues(QStringLiteral("PQPA_LOWCASE_NAMES"), onOff(ckLowCaseNames));
}
