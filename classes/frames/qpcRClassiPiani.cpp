#include "classes/frames/qpcRClassiPiani.h"

#include "classes/data/qpcMDataSets.h"
#include "classes/data/qpcUQueryText.h"
#include "classes/frames/qpcRClassi.h"
#include "classes/frames/qpcRSearchColumns.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"

#include <QFormLayout>

TfrqpcClassiPiani::TfrqpcClassiPiani(QWidget *owner) : TfrZfDBRWGrid(owner) {
  grFrame->AddColumn(QStringLiteral("sPstLDesc"), QStringLiteral("Piani di studio"), 380);
  auto *layout = new QFormLayout(tsDetail);
  xdliPstId = new TZfDBLookupEdit(tsDetail);
  xdliPstId->setObjectName(QStringLiteral("xdliPstId"));
  xdliPstId->SetDataSource(xdsMain);
  xdliPstId->SetDataField(QStringLiteral("iPstId"));
  xdliPstId->SetListSQL(QString::fromUtf8(qpcUQueryText::LookupPianiStudio));
  xdliPstId->SetKeyField(QStringLiteral("iPstId"));
  xdliPstId->SetListField(QStringLiteral("sPstLDesc"));
  xdliPstId->SetSearchFormClass(QStringLiteral("TfmZfSearch"));
  xdliPstId->SetAutoSeek(false);
  xdliPstId->SetDefaultValue(0);
  xdliPstId->SetIconKind(xctSelectIns);
  xdliPstId->OnShowSearchForm = [this](TZfDBLookupEdit *s, IZfSearchDialog *f) { GenericShowSearchForm(s, f); };
  layout->addRow(QStringLiteral("Piano di studio"), xdliPstId);
}

void TfrqpcClassiPiani::GenericShowSearchForm(TZfDBLookupEdit *, IZfSearchDialog *form) {
  qpcHideKeyColumn(form);
  qpcSearchColumn(form, 1, QStringLiteral("Descrizione"), qpcWideColumn(form));
}

void TfrqpcClassiPiani::xdsMainDataChange(const QString &field) {
  TfrZfDBRWGrid::xdsMainDataChange(field);
  if (dmqpcDataSets) qpcSyncDetail(DataSet(), "iPstId", dmqpcDataSets->xqcClassiPianiMaterieRO);
}
