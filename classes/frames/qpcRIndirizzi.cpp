#include "classes/frames/qpcRIndirizzi.h"

#include "classes/data/qpcUQueryText.h"
#include "classes/frames/qpcRDetailControls.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"

#include <QFormLayout>

TfrqpcIndirizzi::TfrqpcIndirizzi(QWidget *owner) : TfrZfDBRWGrid(owner) {
  // The record commands sit on the context bar of these frames, so the bar stays.
  grFrame->AddColumn(QStringLiteral("sIndLDesc"), QStringLiteral("Descrizione"), 320);
  grFrame->AddColumn(QStringLiteral("sIndSDesc"), QStringLiteral("Sigla"), 120);

  auto *layout = new QFormLayout(tsDetail);
  auto edit = [this, layout](const char *name, const char *field, const QString &label) {
    return qpcDetailEdit(layout, xdsMain, name, field, label);
  };
  xdesIndLDesc = edit("xdesIndLDesc", "sIndLDesc", QStringLiteral("Descrizione"));
  xdesIndSDesc = edit("xdesIndSDesc", "sIndSDesc", QStringLiteral("Sigla"));
  xdesIndCodMin = edit("xdesIndCodMin", "sIndCodMin", QStringLiteral("Codice Ministeriale"));
  xdesIndCod = edit("xdesIndCod", "sIndCod", QStringLiteral("Codice"));

  xdliDplId = qpcDetailLookup(tsDetail, xdsMain, "xdliDplId", "iDplId", qpcUQueryText::LookupDiplomi, "iDplId",
                              "sDplLDesc");
  layout->addRow(QStringLiteral("Diploma"), xdliDplId);
}
