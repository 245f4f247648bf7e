// The institute tree of the filter wizard: school years, main institutes, institutes, sites and classes.

#include "registry/filter/qpaFmAnaFilter.h"

#include "host/controls/ZfImages.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/interaction/ZfInteraction.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaDDBFilter.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/filter/qpaKQuery.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

const QString schoolYearsSql = QStringLiteral(
    "SELECT ans.IANSID, ans.IANSVALORE, ans.SANSANNODESC, ans.DANSZEFROINIZIO, ans.DANSZEFROFINE, "
    "NULL AS NullField FROM VANS_ANNISCOLAST ans WHERE ans.DANSZEFROINIZIO <= (CURRENT_DATE + 1000) "
    "ORDER BY ans.IANSVALORE DESCENDING");

// One row per data owner, site and class, with no condition: another school year only refilters these rows.
const QString treeSql = QStringLiteral(
    "SELECT ans.IANSID, ans.IANSVALORE, ans.SANSANNODESC, "
    "(SELECT FIRST 1 mdwg.IDWGID FROM TDWG_DATAOWNERGRP mdwg WHERE mdwg.IDOWID IS NULL AND mdwg.DDELETE IS NULL "
    "AND mdwg.IDOWID_P = dow.IDOWID_P) AS IDWGID_MASTER, "
    "(SELECT FIRST 1 mdow.SDOWSDESC FROM VDOW_DATAOWNER mdow WHERE mdow.IDOWID IS NULL "
    "AND mdow.IDOWID_P = dow.IDOWID_P) AS SDOWSDESC_MASTER, "
    "dow.IDWGID, dow.IDOWID, dow.IDOWID_P, dow.SDOWSDESC, sed.IDWGSEDID, "
    "sed.SSEDMECCOD || ' - ' || sed.SSEDNOMSDESC AS SSEDE, cls.ICLSID, cls.SCLSDESC, cls.ICLSORDINE, NULL AS NF "
    "FROM VDOW_DATAOWNER dow LEFT JOIN VSED_SEDI sed ON dow.IDWGID = sed.IDWGID "
    "LEFT JOIN VCLS_CLASSI cls ON sed.IDWGSEDID = cls.IDWGSEDID "
    "LEFT JOIN VANS_ANNISCOLAST ans ON ans.DANSZEFROINIZIO = cls.DSTART_CLS");

const int recordRole = Qt::UserRole + 1;

QString nodeKey(const QString &name, int value) { return name + QLatin1Char('=') + QString::number(value); }

}  // namespace

RNDes TfmAnaFilter::NodeData(const QTreeWidgetItem *node) {
  return node ? node->data(0, recordRole).value<RNDes>() : RNDes();
}

void TfmAnaFilter::clearTree(QTreeWidget *tree) {
  nodeIndex.clear();
  tree->clear();
}

QTreeWidgetItem *TfmAnaFilter::findNode(const QString &name, int value) const {
  return nodeIndex.value(nodeKey(name, value));
}

QTreeWidgetItem *TfmAnaFilter::addNode(QTreeWidgetItem *parent, const QString &text, TNType type, const QString &name,
                                       int value) {
  // Nodes are built outside the tree and handed to it whole: one insertion instead of one per node.
  auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem();
  if (!parent) pendingRoots << node;
  node->setText(0, text);
  node->setData(0, recordRole, QVariant::fromValue(RNDes{type, name, value}));
  // A lookup finds the first node with the record, as a walk of the tree would.
  const QString key = nodeKey(name, value);
  if (!nodeIndex.contains(key)) nodeIndex.insert(key, node);
  return node;
}

void TfmAnaFilter::LoadISeClaTree(TZfQueryCollection *dataSet, QTreeWidget *tree, const QString &schoolYear) {
  tree->setUpdatesEnabled(false);
  const auto repaint = qScopeGuard([tree] { tree->setUpdatesEnabled(true); });
  clearTree(tree);
  pendingRoots.clear();
  const auto hand = qScopeGuard([this, tree] {
    // The nodes built so far reach the tree also when a row fails; main institutes and institutes open.
    tree->addTopLevelItems(pendingRoots);
    for (QTreeWidgetItem *root : std::as_const(pendingRoots)) {
      root->setExpanded(true);
      for (int i = 0; i < root->childCount(); ++i) root->child(i)->setExpanded(true);
    }
    pendingRoots.clear();
  });
  if (!dataSet->Active()) return;
  // The rows of the school year and those of no school year, read in the order of the index over the rows
  // already read; the dataset itself stays unfiltered, so another school year costs no new pass over its order.
  if (dataSet->Filtered() || !dataSet->Filter().isEmpty()) {
    dataSet->SetFiltered(false);
    dataSet->SetFilter(QString());
  }
  const QString order = QStringLiteral("SDOWSDESC;SSEDE;ICLSORDINE;SCLSDESC");
  if (dataSet->IndexFieldNames() != order) dataSet->SetIndexFieldNames(order);

  const int fYear = dataSet->FieldIndex(QStringLiteral("SANSANNODESC"));
  const int fMaster = dataSet->FieldIndex(QStringLiteral("IDWGID_MASTER"));
  const int fMasterDesc = dataSet->FieldIndex(QStringLiteral("SDOWSDESC_MASTER"));
  const int fDowId = dataSet->FieldIndex(QStringLiteral("IDOWID"));
  const int fDwgId = dataSet->FieldIndex(QStringLiteral("IDWGID"));
  const int fDowDesc = dataSet->FieldIndex(QStringLiteral("SDOWSDESC"));
  const int fSedId = dataSet->FieldIndex(QStringLiteral("IDWGSEDID"));
  const int fSedDesc = dataSet->FieldIndex(QStringLiteral("SSEDE"));
  const int fClsId = dataSet->FieldIndex(QStringLiteral("ICLSID"));
  const int fClsDesc = dataSet->FieldIndex(QStringLiteral("SCLSDESC"));
  const QIcon images[4] = {ilTvISC->Icon(0), ilTvISC->Icon(1), ilTvISC->Icon(2), ilTvISC->Icon(3)};

  const int rows = dataSet->RecordCount();
  for (int row = 0; row < rows; ++row) {
    const auto value = [dataSet, row](int field) { return dataSet->RowValue(row, field); };
    const QVariant year = value(fYear);
    if (!year.isNull() && year.toString() != schoolYear) continue;

    const int master = value(fMaster).toInt();
    QTreeWidgetItem *mainNode = findNode(QStringLiteral("IDWGID_MASTER"), master);
    if (!mainNode)
      mainNode = addNode(nullptr, value(fMasterDesc).toString(), ntIMain, QStringLiteral("IDWGID_MASTER"), master);
    mainNode->setIcon(0, images[0]);
    if (value(fDowId).isNull()) continue;

    const int dwg = value(fDwgId).toInt();
    QTreeWidgetItem *instituteNode = findNode(QStringLiteral("IDWGID"), dwg);
    if (!instituteNode)
      instituteNode = addNode(mainNode, value(fDowDesc).toString(), ntISub, QStringLiteral("IDWGID"), dwg);
    instituteNode->setIcon(0, images[1]);

    const QVariant sedValue = value(fSedId);
    const int sed = sedValue.toInt();
    QTreeWidgetItem *siteNode = findNode(QStringLiteral("IDWGSEDID"), sed);
    if (!siteNode && !sedValue.isNull())
      siteNode = addNode(instituteNode, value(fSedDesc).toString(), ntSed, QStringLiteral("IDWGSEDID"), sed);
    if (!siteNode) continue;
    siteNode->setIcon(0, images[2]);

    const QVariant clsValue = value(fClsId);
    const int cls = clsValue.toInt();
    QTreeWidgetItem *classNode = findNode(QStringLiteral("ICLSID"), cls);
    if (!classNode && !clsValue.isNull())
      classNode = addNode(siteNode, value(fClsDesc).toString(), ntCla, QStringLiteral("ICLSID"), cls);
    if (classNode) classNode->setIcon(0, images[3]);
  }
}

void TfmAnaFilter::cbASChange() {
  if (!cdsAppo2->Active()) return;
  LoadISeClaTree(cdsAppo2, tvISeCla, cbAS->currentText());
}

void TfmAnaFilter::enterTree() {
  ansStart = -1;
  ansStop = -1;
  ansStartDate = QDate(1, 1, 1);
  ansEndDate = QDate(1, 1, 1);
  dwgId = -1;

  TZfQueryCollection *shared = sharedDataSet();
  const QString currentYear = HostValue(QStringLiteral("ZFUP_AnsId")).toString();
  shared->Close();
  shared->SetCommandText(LoadQueryStr(schoolYearsSql));
  shared->Open();
  cdsAppo1->CloneCursor(shared, true);
  int noted = -1;
  {
    const QSignalBlocker blocker(cbAS);
    cbAS->clear();
    for (cdsAppo1->First(); !cdsAppo1->Eof(); cdsAppo1->Next()) {
      const QString id = cdsAppo1->FieldByName(QStringLiteral("IANSID")).AsString();
      cbAS->addItem(cdsAppo1->FieldByName(QStringLiteral("SANSANNODESC")).AsString(), id.toInt());
      if (!currentYear.isEmpty() && id == currentYear) noted = cbAS->count() - 1;
    }
    cdsAppo1->First();
  }
  shared->Close();
  shared->SetCommandText(LoadQueryStr(treeSql));
  shared->Open();
  cdsAppo2->CloneCursor(shared, true);
  shared->Close();
  xdsWiz->SetDataSet(cdsAppo2);
  {
    const QSignalBlocker blocker(cbAS);
    cbAS->setCurrentIndex(noted);
  }
  LoadISeClaTree(cdsAppo2, tvISeCla, cbAS->currentText());

  const QString currentInstitute = HostValue(QStringLiteral("ZFUP_DwgId")).toString();
  if (!currentInstitute.isEmpty()) {
    for (QTreeWidgetItemIterator it(tvISeCla); *it; ++it) {
      const RNDes data = NodeData(*it);
      if ((data.NType == ntIMain || data.NType == ntISub) && QString::number(data.Value) == currentInstitute) {
        tvISeCla->setCurrentItem(*it);
        break;
      }
    }
  }
  if (cbAS->isEnabled()) cbAS->setFocus();
}

bool TfmAnaFilter::exitTree() {
  if (unitDirection == 1 && cbAS->currentIndex() < 0) {
    ZfMessageBox(QStringLiteral("Scegliere l'anno scolastico."), MB_OK | MB_ICONWARNING);
    return false;
  }
  const auto closing = qScopeGuard([this] { clearTree(tvISeCla); });
  FilterSet(CurrentStep(), QString());
  ansId = -1;
  dwgId = -1;
  sedId = -1;
  clsId = -1;
  ansDesc.clear();
  dwgDesc.clear();
  sedDesc.clear();
  clsDesc.clear();
  DisplaySet(QStringLiteral("Categoria"), chosenCagDesc);
  if (unitDirection != 1) return true;

  if (!cdsAppo1->Active() || !cdsAppo1->Locate(QStringLiteral("IANSID"), cbAS->currentData())) return true;
  ansStart = cdsAppo1->FieldByName(QStringLiteral("IANSVALORE")).AsInteger();
  ansStop = ansStart + 1;
  ansStartDate = cdsAppo1->FieldByName(QStringLiteral("DANSZEFROINIZIO")).AsDate();
  ansEndDate = cdsAppo1->FieldByName(QStringLiteral("DANSZEFROFINE")).AsDate();
  ansDesc = cdsAppo1->FieldByName(QStringLiteral("SANSANNODESC")).AsString();
  ansId = cdsAppo1->FieldByName(QStringLiteral("IANSID")).AsInteger();
  const QString start = Date2Param(ansStartDate);
  FilterSet(CurrentStep(), Format(AnaFilters[3], {start}));
  DisplaySet(QStringLiteral("Anno scolastico"), ansDesc);

  QTreeWidgetItem *node = tvISeCla->currentItem();
  if (!node || !cdsAppo2->Active()) return true;
  const RNDes data = NodeData(node);
  if (!cdsAppo2->Locate(data.Name, data.Value)) return true;
  switch (data.NType) {
    case ntIMain:
      // The main institute as a whole: the classes of every institute of its group.
      dwgId = data.Value;
      dwgDesc = cdsAppo2->FieldByName(QStringLiteral("SDOWSDESC_MASTER")).AsString();
      FilterSet(CurrentStep(), Format(AnaFilters[3], {start}) + Format(AnaFilterMainInstitute, {data.Value}));
      DisplaySet(QStringLiteral("Istituto"), dwgDesc);
      break;
    case ntISub:
      dwgId = cdsAppo2->FieldByName(QStringLiteral("IDWGID")).AsInteger();
      dwgDesc = cdsAppo2->FieldByName(QStringLiteral("SDOWSDESC")).AsString();
      FilterSet(CurrentStep(), Format(AnaFilters[4], {start, dwgId}));
      DisplaySet(QStringLiteral("Istituto"), dwgDesc);
      break;
    case ntSed:
      sedId = cdsAppo2->FieldByName(QStringLiteral("IDWGSEDID")).AsInteger();
      sedDesc = cdsAppo2->FieldByName(QStringLiteral("SSEDE")).AsString();
      FilterSet(CurrentStep(), Format(AnaFilters[15], {start, sedId}));
      DisplaySet(QStringLiteral("Sede"), sedDesc);
      break;
    case ntCla:
      clsId = cdsAppo2->FieldByName(QStringLiteral("ICLSID")).AsInteger();
      clsDesc = cdsAppo2->FieldByName(QStringLiteral("SCLSDESC")).AsString();
      FilterSet(CurrentStep(), Format(AnaFilters[2], {clsId}));
      // A class name ("1A") is the same in every site: the site says which one.
      DisplaySet(QStringLiteral("Sede"), cdsAppo2->FieldByName(QStringLiteral("SSEDE")).AsString());
      DisplaySet(QStringLiteral("Classe"), clsDesc);
      break;
  }
  return true;
}
