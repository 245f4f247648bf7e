#include "registry/frames/qpaRAnaDetail.h"

#include "host/controls/ZfSearchDialogIntf.h"
#include "host/data/ZfDataSource.h"
#include "host/interaction/ZfInteraction.h"
#include "host/data/ZfQueryCollection.h"
#include "registry/data/qpaDDB.h"
#include "registry/frames/qpaAnaBaseFormIntf.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QMouseEvent>
#include <memory>

TfrAnaDetail::TfrAnaDetail(QWidget *owner, const QString &className)
    : TfrZfDBRWGridAna(owner), form(TestOwnerCorrectType(owner, className)), dataModule(form->AnaDB()) {
  detailLayout = new QFormLayout(tsDetail);
  detailLayout->setObjectName(QStringLiteral("loDetail"));
  tsDetail->installEventFilter(this);
  // The person list is the master: rows are added and changed only for a saved person.
  auto *master = new TZfDataSource(this);
  master->setObjectName(QStringLiteral("xdsMaster"));
  master->SetDataSet(dataModule->xqcAnaBase);
  SetMasterDataSource(master);
}

TfrAnaDetail::~TfrAnaDetail() {
  if (dataModule && !listName.isEmpty()) dataModule->SyncDatasetRemove(listName);
}

void TfrAnaDetail::BindList(TZfQueryCollection *list) {
  listName = list->objectName();
  SetDataSet(list);
  ShowGrid();
}

QLabel *TfrAnaDetail::AddDetailRow(const QString &name, const QString &caption, QWidget *control) {
  auto *label = new QLabel(caption, tsDetail);
  label->setObjectName(name);
  label->setBuddy(control);
  detailLayout->addRow(label, control);
  return label;
}

bool TfrAnaDetail::eventFilter(QObject *watched, QEvent *event) {
  if (watched == tsDetail && event->type() == QEvent::MouseButtonPress && dataModule) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    dataModule->GetCurrentRecordInfo(DataSet(), mouse->modifiers(), mouse->buttons());
  }
  return TfrZfDBRWGridAna::eventFilter(watched, event);
}

QVariant TfrAnaDetail::ChooseFromList(const QString &sql, const QString &title, const QStringList &captions,
                                      int width) {
  std::unique_ptr<IZfSearchDialog> search(ZfCreateSearchDialog(QStringLiteral("TfmZfSearch"), this));
  search->SetDBConnection(dataModule->Connessione());
  search->SetCommandText(ZfSearchCommandText(sql));
  for (int i = 0; i < captions.size(); ++i) {
    TZfSearchField &field = search->GetFields(i);
    field.Visible = !captions[i].isEmpty();
    field.Indexed = i == 1;
    field.Caption = captions[i];
  }
  search->Dialog()->setWindowTitle(title);
  search->Dialog()->resize(width, search->Dialog()->height());
  if (ZfShowModal(search->Dialog()) != IDOK) return {};
  TZfQueryCollection *chosen = search->GetDataSet();
  if (!chosen->Active() || chosen->IsEmpty()) return {};
  return chosen->Fields(0).Value();
}
