#include "classes/frames/qpcRCMDOre.h"

#include "classes/data/qpcMDataSets.h"
#include "host/controls/ZfDBGrid.h"
#include "host/data/ZfQueryCollection.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

namespace {

// One row per class and subject of its live plans: the plan's weekly hours, the hours of the teachers (without
// co-presence), those in co-presence, the teachers, and what is wrong ("" when nothing is).
const char *const CMDOreSelect =
    "SELECT X.iClsId, X.iClsOrdine, X.sClasse, X.iMatId, X.sMatLDesc, X.iOrePiano, X.iOreDocenti, X.iOreCompresenza, "
    "X.iDocenti, CASE WHEN X.iDocenti = 0 THEN 'Senza docente' WHEN X.iOreDocenti < X.iOrePiano THEN 'Ore mancanti: ' "
    "|| (X.iOrePiano - X.iOreDocenti) WHEN X.iOreDocenti > X.iOrePiano THEN 'Ore in più: ' || (X.iOreDocenti - "
    "X.iOrePiano) ELSE '' END sEsito FROM (SELECT TCls.iClsId, TCls.iClsOrdine, TRIM(TAcs.sAcsSDesc) || "
    "TRIM(TSez.sSezLDesc) sClasse, TMat.iMatId, TMat.sMatLDesc, MIN(TMatRmaPst.iMatRmaPstOrdine) iOrdine, "
    "COALESCE(MAX(TOan.iOanSettimanali), 0) iOrePiano, (SELECT COALESCE(SUM(A.iClsMatAnaOre), 0) FROM TClsMatAna A "
    "WHERE A.iClsId = TCls.iClsId AND A.iMatId = TMat.iMatId AND A.dDelete IS NULL AND COALESCE(A.lClsMatAnaComp, 0) = "
    "0 AND A.dStart BETWEEN TAns.dAnsZefroInizio AND TAns.dAnsZefroFine) iOreDocenti, (SELECT "
    "COALESCE(SUM(A.iClsMatAnaOre), 0) FROM TClsMatAna A WHERE A.iClsId = TCls.iClsId AND A.iMatId = TMat.iMatId AND "
    "A.dDelete IS NULL AND A.lClsMatAnaComp = 1 AND A.dStart BETWEEN TAns.dAnsZefroInizio AND TAns.dAnsZefroFine) "
    "iOreCompresenza, (SELECT COUNT(*) FROM TClsMatAna A WHERE A.iClsId = TCls.iClsId AND A.iMatId = TMat.iMatId AND "
    "A.dDelete IS NULL AND COALESCE(A.lClsMatAnaComp, 0) = 0 AND A.dStart BETWEEN TAns.dAnsZefroInizio AND "
    "TAns.dAnsZefroFine) iDocenti FROM TCls_Classi TCls INNER JOIN TAns_AnniScolast TAns ON (TCls.dStart BETWEEN "
    "TAns.dAnsZefroInizio AND TAns.dAnsZefroFine) INNER JOIN TAcs_AnniCorso TAcs ON (TAcs.iAcsId = TCls.iAcsId) "
    "INNER JOIN TSez_Sezioni TSez ON (TSez.iSezId = TCls.iSezId) INNER JOIN TClsPst TClsPst ON (TClsPst.iClsId = "
    "TCls.iClsId AND TClsPst.dDelete IS NULL) INNER JOIN TMatRmaPst TMatRmaPst ON (TMatRmaPst.iPstId = TClsPst.iPstId "
    "AND TMatRmaPst.dDelete IS NULL) INNER JOIN TMatRma TMatRma ON (TMatRma.iMatRmaId = TMatRmaPst.iMatRmaId AND "
    "TMatRma.dDelete IS NULL) INNER JOIN TMat_Materie TMat ON (TMat.iMatId = TMatRma.iMatId AND TMat.dDelete IS NULL) "
    "LEFT OUTER JOIN TOan_OreAn TOan ON (TOan.iOanId = TMatRmaPst.iOanId) WHERE (TCls.dDelete IS NULL) AND "
    "(TCls.iDwgId = :iDwgId) AND (TAns.iAnsId = :iAnsId) GROUP BY TCls.iClsId, TCls.iClsOrdine, TAcs.sAcsSDesc, "
    "TSez.sSezLDesc, TMat.iMatId, TMat.sMatLDesc, TAns.dAnsZefroInizio, TAns.dAnsZefroFine) X ORDER BY X.iClsOrdine, "
    "X.iClsId, X.iOrdine";

}  // namespace

TfrqpcCMDOre::TfrqpcCMDOre(QWidget *owner) : TfrZfDBROGrid(owner) {
  pcMain->tabBar()->hide();
  // Without its tabs the page control is no Tab stop: the keys would stop on a bar no one sees.
  pcMain->setFocusPolicy(Qt::NoFocus);
  xqcCMDOre = new TZfQueryCollection(this);
  xqcCMDOre->setObjectName(QStringLiteral("xqcCMDOre"));
  xqcCMDOre->SetReadOnly(true);
  xqcCMDOre->SetCommandText(QString::fromUtf8(CMDOreSelect));
  xqcCMDOre->AddParam(QStringLiteral("iDwgId"), TZfFieldType::Integer);
  xqcCMDOre->AddParam(QStringLiteral("iAnsId"), TZfFieldType::Integer);

  grFrame->AddColumn(QStringLiteral("sClasse"), QStringLiteral("Classe"), 70);
  grFrame->AddColumn(QStringLiteral("sMatLDesc"), QStringLiteral("Materia"), 220);
  grFrame->AddColumn(QStringLiteral("iOrePiano"), QStringLiteral("Ore piano"), 80);
  grFrame->AddColumn(QStringLiteral("iOreDocenti"), QStringLiteral("Ore docenti"), 90);
  grFrame->AddColumn(QStringLiteral("iOreCompresenza"), QStringLiteral("Ore compresenza"), 110);
  grFrame->AddColumn(QStringLiteral("sEsito"), QStringLiteral("Controllo"), 150);
  // The subjects the check finds wrong stand out.
  grFrame->OnDrawColumnCell = [this](TZfDBGrid *, QStyleOptionViewItem &option, int row, int) {
    const int result = xqcCMDOre->FieldIndex(QStringLiteral("sEsito"));
    if (result >= 0 && !xqcCMDOre->RowValue(row, result).toString().trimmed().isEmpty()) {
      option.palette.setColor(QPalette::Text, QColor(180, 0, 0));
      option.font.setBold(true);
    }
  };

  cbTutteClassi = new QCheckBox(QStringLiteral("Tutte le classi"), xoaCustom);
  cbTutteClassi->setObjectName(QStringLiteral("cbTutteClassi"));
  xoaCustom->addWidget(cbTutteClassi);
  connect(cbTutteClassi, &QCheckBox::toggled, this, [this] { applyFilter(); });
  SetDataSet(xqcCMDOre);
}

void TfrqpcCMDOre::SetDataOwnerAnnoScol(int ansIdValue, int dwgIdValue) {
  ansId = ansIdValue;
  dwgId = dwgIdValue;
  if (dmqpcDataSets) xqcCMDOre->SetConnection(dmqpcDataSets->SQLConnection());
  xqcCMDOre->Close();
  xqcCMDOre->ParamByName(QStringLiteral("iDwgId")).SetValue(dwgId);
  xqcCMDOre->ParamByName(QStringLiteral("iAnsId")).SetValue(ansId);
  applyFilter();
  xqcCMDOre->Open();
}

void TfrqpcCMDOre::SetClasse(int value) {
  if (value == clsId) return;
  clsId = value;
  applyFilter();
}

void TfrqpcCMDOre::RefreshOre() {
  if (xqcCMDOre->Active()) xqcCMDOre->Refresh();
}

void TfrqpcCMDOre::applyFilter() {
  if (cbTutteClassi->isChecked()) {
    xqcCMDOre->SetFiltered(false);
    return;
  }
  xqcCMDOre->SetFilter(QStringLiteral("iClsId = %1").arg(clsId));
  xqcCMDOre->SetFiltered(true);
}
