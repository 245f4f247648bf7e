#include "classes/frames/qpcRIndirizzi.h"

#include "classes/data/qpcUQueryText.h"
#include "classes/frames/qpcRSearchColumns.h"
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
    auto *control = new TZfDBEdit(tsDetail);
    control->setObjectName(QLatin1String(name));
    control->SetDataSource(xdsMain);
    control->SetDataField(QLatin1String(field));
    layout->addRow(label, control);
    return control;
  };
  xdesIndLDesc = edit("xdesIndLDesc", "sIndLDesc", QStringLiteral("Descrizione"));
  xdesIndSDesc = edit("xdesIndSDesc", "sIndSDesc", QStringLiteral("Sigla"));
  xdesIndCodMin = edit("xdesIndCodMin", "sIndCodMin", QStringLiteral("Codice Ministeriale"));
  xdesIndCod = edit("xdesIndCod", "sIndCod", QStringLiteral("Codice"));

  xdliDplId = new TZfDBLookupEdit(tsDetail);
  xdliDplId->setObjectName(QStringLiteral("xdliDplId"));
  xdliDplId->SetDataSource(xdsMain);
  xdliDplId->SetDataField(QStringLiteral("iDplId"));
  xdliDplId->SetListSQL(QString::fromUtf8(qpcUQueryText::LookupDiplomi));
  xdliDplId->SetKeyField(QStringLiteral("iDplId"));
  xdliDplId->SetListField(QStringLiteral("sDplLDesc"));
  xdliDplId->SetSearchFormClass(QStringLiteral("TfmZfSearch"));
  xdliDplId->SetAutoSeek(false);
  xdliDplId->SetDefaultValue(0);
  xdliDplId->OnShowSearchForm = [this](TZfDBLookupEdit *s, IZfSearchDialog *f) { xdliDplIdShowSearchForm(s, f); };
  layout->addRow(QStringLiteral("Diploma"), xdliDplId);
}

void TfrqpcIndirizzi::xdliDplIdShowSearchForm(TZfDBLookupEdit *, IZfSearchDialog *form) {
  qpcHideKeyColumn(form);
  qpcSearchColumn(form, 1, QStringLiteral("Descrizione"), qpcWideColumn(form));
}
