#include "registry/shell/qpaMAtt.h"

#include "host/db/ZfError.h"
#include "host/forms/ZfAttForm.h"
#include "host/forms/ZfFormsHost.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/report/ZfReportService.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaUKonst.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/frames/qpaRAnaBase.h"
#include "registry/reports/qpaRptReports.h"
#include "registry/shell/qpaFcAnaBase.h"

#include <QMdiArea>
#include <QMdiSubWindow>

TdmModAnaAtt *dmModAnaAtt = nullptr;

namespace {

void Register() {
  LoadFilterBase_Description();
  RegisterClass<TfmAnaBase>(QStringLiteral("TfmAnaBase"));
  RegisterClass<TfrAnaBase>(QStringLiteral("TfrAnaBase"));
}

void UnRegister() {
  UnRegisterClass(QStringLiteral("TfrAnaBase"));
  UnRegisterClass(QStringLiteral("TfmAnaBase"));
  ClearFilterBase_Description();
}

[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaMAtt", &Register, &UnRegister);

}  // namespace

TdmModAnaAtt::TdmModAnaAtt(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("dmModAnaAtt"));
  xafAnaBase = new TZfAttForm(this);
  xafAnaBase->setObjectName(QStringLiteral("xafAnaBase"));
  xafAnaBase->SetCaption(QStringLiteral("Dati anagrafici"));
  xafAnaBase->SetClasseForm(QStringLiteral("TfmAnaBase"));
  xafAnaBase->SetOrder(0);
  xafAnaBase->SetImageIndex(0);
  xafAnaBase->SetHelpContext(-1);
  xafAnaBase->SetVisible(true);
  xafAnaBase->SetEnabled(true);
  xafAnaBase->SetModalForm(false);
  xafAnaBase->SetMultipleInstance(true);
  xafAnaBase->BeforeExecute = std::bind_front(&TdmModAnaAtt::xafAnaBaseBeforeExecute, this);
  xafAnaBase->OnInizializedForm = std::bind_front(&TdmModAnaAtt::xafAnaBaseInizializedForm, this);
  xarReport = new TZfAttReport(this);
  xarReport->setObjectName(QStringLiteral("xarReport"));
  xarReport->SetCodAppl(qpaRptCodAppl);
  xarReport->SetOrder(0);
  xarReport->BeforeExecute = [this](TZfAttReport *) { TZfReportService::SetPersons(frontWindowPersons()); };
  dmModAnaAtt = this;
}

TdmModAnaAtt::~TdmModAnaAtt() {
  OnCfgAnaCateg = nullptr;
  if (dmModAnaAtt == this) dmModAnaAtt = nullptr;
}

void TdmModAnaAtt::FilterDialogSpecificsDef(TAnaFilterCAG category, TAnaFilterSpecifics specifics) {
  const QString key = QString::number(int(category));
  const int index = filterSpecifics.IndexOf(key);
  if (index >= 0) filterSpecifics.Delete(index);
  filterSpecifics.AddObject(key, std::make_unique<TAnaFilterSpecObj>(specifics));
}

void TdmModAnaAtt::SetFilterDialogHelpContext(TAnaFilterCAG category, int context) {
  if (int(category) < int(filterHelpContexts.size())) filterHelpContexts[size_t(category)] = context;
}

int TdmModAnaAtt::GetFilterDialogHelpContext(TAnaFilterCAG category) const {
  return int(category) < int(filterHelpContexts.size()) ? filterHelpContexts[size_t(category)] : 0;
}

void TdmModAnaAtt::Init() {
  if (!connessione) throw EZfError(QStringLiteral("Proprietà Connessione non assegnata in TdmModAnaAtt"));
  initialized = true;
}

void TdmModAnaAtt::xafAnaBaseBeforeExecute(TZfAttForm *, bool &) {
  if (!initialized) Init();
}

void TdmModAnaAtt::xafAnaBaseInizializedForm(QWidget *form, TZfAttForm *command) {
  auto *anaBase = qobject_cast<TfmAnaBase *>(form);
  if (!anaBase) return;
  anaBase->SetAnaFilterCAGAmmesse(allowed);
  try {
    anaBase->AnaDB()->AnaFilterDlgShow(allowed, &filterSpecifics);
  } catch (...) {
    // Released, not deleted: the wizard's own events may still be on the stack.
    form->deleteLater();
    throw;
  }
  form->setWindowTitle(command->Caption());
  CfgFormAnaBase(form);
}

void TdmModAnaAtt::CfgFormAnaBase(QWidget *form) {
  auto *anaBase = qobject_cast<TfmAnaBase *>(form);
  if (!anaBase) throw EZfError(qpaUKonst::_qpa_00900());
  if (!OnCfgAnaCateg) return;
  QStringList frames;
  QStringList names;
  for (const TAnaFilterCAGs set : {allowed, hidden}) {
    for (int c = afi_CAG_None; c <= afi_CAG_Altro; ++c) {
      const auto category = TAnaFilterCAG(c);
      if (!set.Contains(category)) continue;
      frames.clear();
      names.clear();
      TCfgDenyActions deny;
      OnCfgAnaCateg(category, frames, names, deny);
      anaBase->CagTypeAdd(category, frames, names, deny);
    }
  }
}

QList<int> TdmModAnaAtt::frontWindowPersons() const {
  TfmAnaBase *window = nullptr;
  for (QWidget *form : xafAnaBase->Forms()) {
    auto *registry = qobject_cast<TfmAnaBase *>(form);
    if (!registry) continue;
    window = registry;
    const QMdiSubWindow *sub = TZfMdiFormsHost::SubWindowOf(form);
    if (sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub) break;
  }
  return window ? window->ReportPersons() : QList<int>();
}
