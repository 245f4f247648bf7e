#include "classes/frames/qpcRPianiMatierie.h"

#include "classes/frames/qpcRDetailControls.h"
#include "classes/frames/qpcRRefreshAfterSave.h"
#include "classes/frames/qpcRSearchColumns.h"
#include "host/controls/ZfDBCheckBox.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfDBNumericEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"

#include <QFormLayout>
#include <QTimer>

namespace {

const char *const LookupMatRma =
    "SELECT TMatRma.iMatRmaId, TMat.sMatLDesc, TMat.sMatCodUser, TMat.sMatSDesc FROM TMatRma TMatRma INNER JOIN TMat_Materie TMat ON (TMat.iMatId = "
    "TMatRma.iMatId AND TMat.dDelete IS NULL) WHERE (##WHERE## AND TMatRma.dDelete IS NULL)";
const char *const LookupOreAn =
    "SELECT iOanId, sOanLDesc, iOanSettimanali FROM TOan_OreAn TOan WHERE (##WHERE## AND TOan.dDelete IS NULL)";
const char *const LookupAreeDiscip =
    "SELECT iAdiId, sAdiLDesc FROM TAdi_AreeDiscip TAdi WHERE (##WHERE## AND TAdi.dDelete IS NULL)";
const char *const LookupCategMateria =
    "SELECT iCmaId, sCmaDesc FROM TCma_CategMateria TCma WHERE (##WHERE## AND TCma.dDelete IS NULL)";
const char *const LookupTstUst =
    "SELECT TTstUst.iTstUstId, TUst.sUstLDesc, TTst.sTstLDesc FROM TTstUst TTstUst INNER JOIN TUst_UsoStanza TUst ON "
    "(TUst.iUstId = TTstUst.iUstId) INNER JOIN TTst_TipoStanza TTst ON (TTst.iTstId = TTstUst.iTstId) WHERE "
    "(##WHERE## AND TTstUst.dDelete IS NULL)";

}  // namespace

TfrqpcPianiMaterie::TfrqpcPianiMaterie(QWidget *owner) : TfrZfOrdGrid(owner) {
  // Plan rows are removed with the delete command (their assignments go with them); the trash would only rewrite.
  xacTrash->SetLocked(true);
  xacTrash->setVisible(false);
  grFrame->AddColumn(QStringLiteral("iMatRmaPstOrdine"), QStringLiteral("Ordine"), 60);
  grFrame->AddColumn(QStringLiteral("sMatLDesc"), QStringLiteral("Materia"), 320);
  grFrame->AddColumn(QStringLiteral("iOanSettimanali"), QStringLiteral("Ore settimanali"), 110);

  auto *layout = new QFormLayout(tsDetail);
  auto lookup = [this](const char *name, const char *field, const char *sql, const char *key, const char *shown) {
    return qpcDetailLookup(tsDetail, xdsMain, name, field, sql, key, shown);
  };
  xdliMatRmaId = lookup("xdliMatRmaId", "iMatRmaId", LookupMatRma, "TMatRma.iMatRmaId", "sMatLDesc");
  // A subject is also found by its "Codice" or its short name, as the office knows it: "5" is the subject coded 5.
  xdliMatRmaId->SetCodeFields({QStringLiteral("sMatCodUser"), QStringLiteral("sMatSDesc")});
  xdliMatRmaId->OnShowSearchForm = [](TZfDBLookupEdit *, IZfSearchDialog *form) {
    qpcHideKeyColumn(form);
    qpcSearchColumn(form, 1, QStringLiteral("Descrizione"), qpcWideColumn(form));
    qpcSearchColumn(form, 2, QStringLiteral("Codice"));
    qpcSearchColumn(form, 3, QStringLiteral("Sigla"));
  };
  layout->addRow(QStringLiteral("Materia"), xdliMatRmaId);
  xdliOanId = lookup("xdliOanId", "iOanId", LookupOreAn, "iOanId", "sOanLDesc");
  layout->addRow(QStringLiteral("Ore settimanali"), xdliOanId);
  xdliAdiId = lookup("xdliAdiId", "iAdiId", LookupAreeDiscip, "iAdiId", "sAdiLDesc");
  layout->addRow(QStringLiteral("Area disciplinare"), xdliAdiId);
  xdeiMatRmaPstnInseg = new TZfDBNumericEdit(tsDetail);
  xdeiMatRmaPstnInseg->setObjectName(QStringLiteral("xdeiMatRmaPstnInseg"));
  xdeiMatRmaPstnInseg->SetDataSource(xdsMain);
  xdeiMatRmaPstnInseg->SetDataField(QStringLiteral("iMatRmaPstnInseg"));
  layout->addRow(QStringLiteral("nr.Insegnanti Copresenza"), xdeiMatRmaPstnInseg);
  xdliCmaId = lookup("xdliCmaId", "iCmaId", LookupCategMateria, "iCmaId", "sCmaDesc");
  layout->addRow(QStringLiteral("Categoria"), xdliCmaId);
  xdliTstUstId = lookup("xdliTstUstId", "iTstUstId", LookupTstUst, "TTstUst.iTstUstId", "sUstLDesc");
  xdliTstUstId->OnShowSearchForm = [this](TZfDBLookupEdit *s, IZfSearchDialog *f) { xdliTstUstIdShowSearchForm(s, f); };
  layout->addRow(QStringLiteral("Locale"), xdliTstUstId);
  xdciMatRmaPstInMedia = new TZfDBCheckBox(QStringLiteral("In media voti"), tsDetail);
  xdciMatRmaPstInMedia->setObjectName(QStringLiteral("xdciMatRmaPstInMedia"));
  xdciMatRmaPstInMedia->SetDataSource(xdsMain);
  xdciMatRmaPstInMedia->SetDataField(QStringLiteral("iMatRmaPstInMedia"));
  xdciMatRmaPstInMedia->SetDefaultChecked(true);
  layout->addRow(QString(), xdciMatRmaPstInMedia);
  // The list shows the row as stored: the names and descriptions of the keys chosen.
  qpcRefreshAfterSave(this);
}

void TfrqpcPianiMaterie::xdliTstUstIdShowSearchForm(TZfDBLookupEdit *, IZfSearchDialog *form) {
  qpcHideKeyColumn(form);
  qpcSearchColumn(form, 1, QStringLiteral("Uso Stanza"));
  qpcSearchColumn(form, 2, QStringLiteral("Tipo Stanza"));
}

void TfrqpcPianiMaterie::xacDeleteExecute() {
  const int before = DataSet() ? DataSet()->RecordCount() : 0;
  TfrZfOrdGrid::xacDeleteExecute();
  // The plan's weekly total follows the rows once they are read again.
  if (DataSet() && DataSet()->RecordCount() < before)
    QTimer::singleShot(0, this, [this] {
      if (DataSet() && DataSet()->Active() && DataSet()->State() == TZfDataSetState::Browse) xdsMain->Refresh();
    });
}
