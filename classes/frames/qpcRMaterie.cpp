#include "classes/frames/qpcRMaterie.h"

#include "classes/frames/qpcRDetailControls.h"
#include "classes/frames/qpcRRefreshAfterSave.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"

#include <QFormLayout>

namespace {

const char *const LookupMateriePrincipali =
    "SELECT iMatId, sMatLDesc FROM TMat_Materie WHERE (##WHERE## AND dDelete IS NULL)";
const char *const LookupAreeDiscip = "SELECT iAdiId, sAdiLDesc FROM TAdi_AreeDiscip WHERE (##WHERE## AND dDelete IS NULL)";
const char *const LookupClasDebiti = "SELECT TCld.iCldId, TCld.sCldLDesc FROM TCld_Clas_Debiti TCld WHERE (##WHERE##)";

}  // namespace

TfrqpcMaterie::TfrqpcMaterie(QWidget *owner) : TfrZfDBRWGrid(owner) {
  // The record commands sit on the context bar, so the bar stays; the trash would only rewrite the row.
  xacTrash->SetLocked(true);
  xacTrash->setVisible(false);
  grFrame->AddColumn(QStringLiteral("sMatLDesc"), QStringLiteral("Descrizione"), 320);
  grFrame->AddColumn(QStringLiteral("sMatSDesc"), QStringLiteral("Descrizione breve"), 160);

  auto *layout = new QFormLayout(tsDetail);
  auto edit = [this, layout](const char *name, const char *field, const QString &label) {
    return qpcDetailEdit(layout, xdsMain, name, field, label);
  };
  auto lookup = [this](const char *name, const char *field, const char *sql, const char *key, const char *shown) {
    return qpcDetailLookup(tsDetail, xdsMain, name, field, sql, key, shown);
  };
  xdesMatLDesc = edit("xdesMatLDesc", "sMatLDesc", QStringLiteral("Descrizione"));
  xdesMatSDesc = edit("xdesMatSDesc", "sMatSDesc", QStringLiteral("Descrizione breve"));
  xdesMatCodMin = edit("xdesMatCodMin", "sMatCodMin", QStringLiteral("Codice ministeriale"));
  xdesMatCodUser = edit("xdesMatCodUser", "sMatCodUser", QStringLiteral("Codice"));
  xdesMatCodZefro = edit("xdesMatCodZefro", "sMatCodZefro", QStringLiteral("Codice QX"));
  xdesMatLinguaStra = edit("xdesMatLinguaStra", "sMatLinguaStra", QStringLiteral("Lingua straniera"));
  xdesMatLinguaStra->SetCharCase(ecUpperCase);
  xdliMatId_p = lookup("xdliMatId_p", "iMatId_p", LookupMateriePrincipali, "iMatId", "sMatLDesc");
  layout->addRow(QStringLiteral("Materia principale"), xdliMatId_p);
  xdliAdiId = lookup("xdliAdiId", "iAdiId", LookupAreeDiscip, "iAdiId", "sAdiLDesc");
  layout->addRow(QStringLiteral("Area disciplinare"), xdliAdiId);
  xdliCldId = lookup("xdliCldId", "iCldId", LookupClasDebiti, "TCld.iCldId", "sCldLDesc");
  layout->addRow(QStringLiteral("Classificazione debiti"), xdliCldId);
  // The list shows the subject as stored, its main subject included.
  qpcRefreshAfterSave(this);
}
