#include "host/forms/ZfWizard.h"

#include "host/controls/ZfActionList.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"

#include <QFrame>
#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TfmZfWizard::TfmZfWizard(QWidget *owner) : TfmZfDialog(owner) {
  pcWizard = new QTabWidget(paClient);
  pcWizard->setObjectName(QStringLiteral("pcWizard"));
  pcWizard->tabBar()->hide();
  pcWizard->setDocumentMode(true);
  ClientLayout()->addWidget(pcWizard);

  xacPrior = alDlg->AddAction(QStringLiteral("xacPrior"), QStringLiteral("< Indietro"),
                              [this] { ZfTry([this] { Prior(); }); });
  xacPrior->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Left));
  xacNext =
      alDlg->AddAction(QStringLiteral("xacNext"), QStringLiteral("Avanti >"), [this] { ZfTry([this] { Next(); }); });
  xacNext->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right));
  addAction(xacPrior);
  addAction(xacNext);

  buHelp = new QPushButton(QStringLiteral("Guida"), Panel1);
  buHelp->setObjectName(QStringLiteral("buHelp"));
  buPrior = new QPushButton(QStringLiteral("< Indietro"), Panel1);
  buPrior->setObjectName(QStringLiteral("buPrior"));
  buNext = new QPushButton(QStringLiteral("Avanti >"), Panel1);
  buNext->setObjectName(QStringLiteral("buNext"));
  buCancel = new QPushButton(QStringLiteral("Annulla"), Panel1);
  buCancel->setObjectName(QStringLiteral("buCancel"));
  buOk->setText(QStringLiteral("Fine"));
  buOk->setDefault(false);
  buNext->setDefault(true);
  // Order in the panel: help on the left, then Indietro, Avanti, Fine, Annulla.
  ButtonLayout()->insertWidget(0, buHelp);
  ButtonLayout()->insertWidget(ButtonLayout()->indexOf(buOk), buPrior);
  ButtonLayout()->insertWidget(ButtonLayout()->indexOf(buOk), buNext);
  ButtonLayout()->addWidget(buCancel);

  connect(buPrior, &QPushButton::clicked, this, [this] { ZfTry([this] { Prior(); }); });
  connect(buNext, &QPushButton::clicked, this, [this] { ZfTry([this] { Next(); }); });
  connect(buCancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
  connect(buHelp, &QPushButton::clicked, this, [this] { ShowHelp(); });
}

int TfmZfWizard::AddPage(QWidget *page, const QString &caption) {
  return pcWizard->addTab(page, caption.isEmpty() ? page->objectName() : caption);
}

int TfmZfWizard::PageCount() const { return pcWizard->count(); }

int TfmZfWizard::CurrentPage() const { return pcWizard->currentIndex(); }

void TfmZfWizard::SetCurrentPage(int index) {
  if (index >= 0 && index < PageCount()) pcWizard->setCurrentIndex(index);
  CheckButtons();
}

void TfmZfWizard::Next() {
  if (buNext->isEnabled()) SetCurrentPage(CurrentPage() + 1);
}

void TfmZfWizard::Prior() {
  if (buPrior->isEnabled()) SetCurrentPage(CurrentPage() - 1);
}

void TfmZfWizard::CheckButtons() {
  const int current = CurrentPage();
  const int last = PageCount() - 1;
  buPrior->setEnabled(current > 0);
  buNext->setEnabled(current >= 0 && current < last);
  buOk->setEnabled(current >= 0 && current == last);
  xacPrior->setEnabled(buPrior->isEnabled());
  xacNext->setEnabled(buNext->isEnabled());
  buHelp->setVisible(HelpContext() > 0 || !HelpFile().isEmpty());
}

void TfmZfWizard::FormShow() {
  TfmZfDialog::FormShow();
  SetCurrentPage(0);
}
