#include "host/shell/ZfRestoreDialog.h"

#include "host/db/ZfBackupFolder.h"
#include "host/interaction/ZfInteraction.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QString sizeText(qint64 bytes) {
  return QLocale(QLocale::Italian).formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

}  // namespace

TfmZfRestore::TfmZfRestore(const QString &folder, const QString &database, QWidget *owner) : TfmZfDialog(owner) {
  setObjectName(QStringLiteral("fmZfRestore"));
  setWindowTitle(QStringLiteral("Ripristina"));
  SetAutoDestroy(false);
  resize(620, 380);

  laCartella = new QLabel(folder.isEmpty() ? QStringLiteral("Nessuna cartella delle copie di sicurezza scelta.")
                                           : QStringLiteral("Copie di sicurezza in %1").arg(folder),
                          paClient);
  laCartella->setObjectName(QStringLiteral("laCartella"));
  ClientLayout()->addWidget(laCartella);
  lvCopie = new QTreeWidget(paClient);
  lvCopie->setObjectName(QStringLiteral("lvCopie"));
  lvCopie->setRootIsDecorated(false);
  lvCopie->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Dimensione"), QStringLiteral("File")});
  lvCopie->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  ClientLayout()->addWidget(lvCopie, 1);
  if (!folder.isEmpty())
    for (const TZfBackupFile &file : TZfBackupFolder(folder, database).Files()) {
      auto *item = new QTreeWidgetItem(lvCopie, {QLocale(QLocale::Italian).toString(file.taken, QStringLiteral(
                                                                                                   "dd/MM/yyyy HH:mm")),
                                                 sizeText(file.size), QFileInfo(file.path).fileName()});
      item->setData(0, Qt::UserRole, file.path);
      item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
  if (lvCopie->topLevelItemCount() > 0) lvCopie->setCurrentItem(lvCopie->topLevelItem(0));
  connect(lvCopie, &QTreeWidget::itemDoubleClicked, this, [this] { done(IDOK); });

  buAltroFile = new QPushButton(QStringLiteral("&Altro file..."), Panel1);
  buAltroFile->setObjectName(QStringLiteral("buAltroFile"));
  ButtonLayout()->insertWidget(0, buAltroFile);
  connect(buAltroFile, &QPushButton::clicked, this, &TfmZfRestore::chooseOther);
  buCancel = new QPushButton(ZfButtonCaption(IDCANCEL), Panel1);
  buCancel->setObjectName(QStringLiteral("buCancel"));
  ButtonLayout()->addWidget(buCancel);
  connect(buCancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

QString TfmZfRestore::File() const {
  if (!other.isEmpty()) return other;
  const QTreeWidgetItem *item = lvCopie->currentItem();
  return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void TfmZfRestore::chooseOther() {
  const QString chosen =
      ZfOpenDialog(QStringLiteral("Copia di sicurezza da ripristinare"),
                   QStringLiteral("Copie di sicurezza (*.fbk)|*.fbk|Tutti i file (*)|*"));
  if (chosen.isEmpty()) return;
  other = chosen;
  done(IDOK);
}

void TfmZfRestore::FormCloseQuery(bool &canClose) {
  TfmZfDialog::FormCloseQuery(canClose);
  if (ModalResult() != IDOK || !File().isEmpty()) return;
  ZfMessageBox(QStringLiteral("Scegliere la copia di sicurezza da ripristinare."), MB_OK | MB_ICONWARNING);
  canClose = false;
}
