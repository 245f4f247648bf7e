#include "host/forms/ZfAttForm.h"

#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "host/forms/ZfFormsHost.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfHelp.h"
#include "host/interaction/ZfInteraction.h"
#include "host/report/ZfReportChooser.h"
#include "host/report/ZfReportService.h"

#include <QDialog>

TZfAttBase::TZfAttBase(QObject *owner) : QObject(owner) {}

void TZfAttBase::SetCaption(const QString &value) {
  caption = value;
  emit Changed();
}

void TZfAttBase::SetOrder(int value) {
  order = value;
  emit Changed();
}

void TZfAttBase::SetImageIndex(int value) {
  imageIndex = value;
  emit Changed();
}

void TZfAttBase::SetShortCut(const QKeySequence &value) {
  shortCut = value;
  emit Changed();
}

void TZfAttBase::SetHelpContext(int value) { helpContext = value; }

void TZfAttBase::SetHelpFile(const QString &value) { helpFile = value; }

void TZfAttBase::SetVisible(bool value) {
  visible = value;
  emit Changed();
}

void TZfAttBase::SetEnabled(bool value) {
  enabled = value;
  emit Changed();
}

void TZfAttBase::SetSubMenu(const QString &value) {
  subMenu = value;
  emit Changed();
}

TZfAttForm::TZfAttForm(QObject *owner) : TZfAttBase(owner) {}

QList<QWidget *> TZfAttForm::Forms() const {
  const QList<QWidget *> open = ZfOpenForms();
  QList<QWidget *> mine;
  for (const QPointer<QWidget> &form : forms)
    if (form && open.contains(form)) mine << form;
  return mine;
}

QWidget *TZfAttForm::createForm() {
  QObject *object = CreateByName(classeForm, nullptr);
  auto *form = qobject_cast<QWidget *>(object);
  if (!form) {
    delete object;
    throw EZfInternalError(QStringLiteral("La classe %1 non è una finestra.").arg(classeForm), 0,
                           TZfErrorKind::ClassNotFound);
  }
  if (auto *topic = dynamic_cast<TZfHelpTopic *>(form)) {
    if (!HelpFile().isEmpty()) topic->SetHelpFile(HelpFile());
    if (HelpContext() >= 0) topic->SetHelpContext(HelpContext());
  }
  return form;
}

void TZfAttForm::Execute() {
  if (!Enabled()) return;
  bool execute = true;
  if (BeforeExecute) BeforeExecute(this, execute);
  if (!execute) return;

  if (!multipleInstance) {
    const QList<QWidget *> open = Forms();
    if (!open.isEmpty()) {
      ZfBringToFront(open.first());
      return;
    }
  }

  QWidget *form = createForm();
  try {
    if (OnInizializedForm) OnInizializedForm(form, this);
  } catch (...) {
    // Released, not deleted: the handler may still be on the form's own stack.
    form->deleteLater();
    throw;
  }

  if (modalForm) {
    auto *dialog = qobject_cast<QDialog *>(form);
    if (!dialog) {
      form->deleteLater();
      throw EZfInternalError(QStringLiteral("La finestra %1 non può essere aperta in modo modale.").arg(classeForm));
    }
    QPointer<QWidget> guarded(form);
    const int result = ZfShowModal(dialog);
    if (OnModalExit) OnModalExit(guarded, result);
    if (guarded) guarded->deleteLater();
  } else {
    forms << form;
    ZfShowChildForm(form);
  }
  if (AfterExecute) AfterExecute(this);
}

TZfAttReport::TZfAttReport(QObject *owner) : TZfAttBase(owner) { SetCaption(QStringLiteral("Stampe")); }

void TZfAttReport::Execute() {
  if (!Enabled()) return;
  const QList<TZfReportDef> reports = TZfReportService::Reports(codAppl);
  if (reports.isEmpty()) {
    ZfMessageBox(QStringLiteral("Nessuna stampa disponibile per l'applicazione %1.").arg(codAppl),
                 MB_OK | MB_ICONINFORMATION);
    return;
  }
  ZfTry([&] {
    if (BeforeExecute) BeforeExecute(this);
    TZfReportDef chosen = reports.first();
    if (reports.size() > 1) {
      TfmZfReportChooser chooser(reports);
      if (ZfShowModal(&chooser) != IDOK) return;
      chosen = chooser.Chosen();
    }
    TZfReportService::Preview(chosen, qqoZfGlobConn);
  });
}
