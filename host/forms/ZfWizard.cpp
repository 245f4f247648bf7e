#include "host/forms/ZfWizard.h"

#include "host/controls/ZfActionList.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TfmZfWizard::TfmZfWizard(QWidget *owner) : TfmZfDialog(owner) {
  pcWizard = new QTabWidget(paClient);
  pcWizard->setObjectName(QStringLiteral("pcWizard"));
  pcWizard->tabBar()->hide();
  // Without its tabs the page control is no Tab stop: the keys would stop on a bar no one sees.
  pcWizard->setFocusPolicy(Qt::NoFocus);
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
  focusPage();
}

void TfmZfWizard::Next() {
  if (buNext->isEnabled() && PageComplete(CurrentPage())) SetCurrentPage(CurrentPage() + 1);
}

bool TfmZfWizard::PageComplete(int) { return true; }

// The keys go to the page's first field, and on the last page to "Fine": Enter never lands on "Annulla".
void TfmZfWizard::focusPage() {
  if (!isVisible()) return;
  if (buOk->isEnabled()) {
    buOk->setFocus();
    return;
  }
  if (QWidget *page = pcWizard->currentWidget()) {
    for (QWidget *child : page->findChildren<QWidget *>()) {
      if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && child->isVisibleTo(page) &&
          !qobject_cast<QAbstractButton *>(child)) {
        child->setFocus();
        return;
      }
    }
  }
  if (buNext->isEnabled()) buNext->setFocus();
}

// What the user types or chooses, not what the wizard fills in itself.
void TfmZfWizard::watchInput() {
  if (watching) return;
  watching = true;
  const auto touch = [this] { touched = true; };
  for (QLineEdit *edit : pcWizard->findChildren<QLineEdit *>()) connect(edit, &QLineEdit::textEdited, this, touch);
  for (QComboBox *combo : pcWizard->findChildren<QComboBox *>()) connect(combo, &QComboBox::activated, this, touch);
  for (QAbstractButton *button : pcWizard->findChildren<QAbstractButton *>())
    if (button->isCheckable()) connect(button, &QAbstractButton::clicked, this, touch);
}

void TfmZfWizard::FormCloseQuery(bool &canClose) {
  TfmZfDialog::FormCloseQuery(canClose);
  if (!canClose || ModalResult() == IDOK || !touched) return;
  canClose = ZfMessageBox(tr("Uscire dalla guida? Quanto inserito andrà perso."),
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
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
  buOk->setDefault(buOk->isEnabled());
  buNext->setDefault(!buOk->isEnabled());
  xacPrior->setEnabled(buPrior->isEnabled());
  xacNext->setEnabled(buNext->isEnabled());
  buHelp->setVisible(HelpContext() > 0 || !HelpFile().isEmpty());
}

void TfmZfWizard::FormShow() {
  TfmZfDialog::FormShow();
  watchInput();
  touched = false;
  SetCurrentPage(0);
}
