#include "registry/geo/qpaRProvincie.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "registry/geo/qpaUSuppliedRows.h"

#include <QFormLayout>
#include <QLabel>

TfrProvincie::TfrProvincie(QWidget *owner) : TfrZfDBRWGrid(owner) {
  setObjectName(QStringLiteral("frProvincie"));
  auto *form = new QFormLayout(tsDetail);
  auto add = [&](TZfDBEdit *&edit, QLabel *&label, const char *editName, const char *labelName, const QString &text,
                 const QString &field) {
    edit = new TZfDBEdit(tsDetail);
    edit->setObjectName(QLatin1String(editName));
    edit->SetCharCase(ecUpperCase);
    edit->SetDataSource(xdsMain);
    edit->SetDataField(field);
    label = new QLabel(text, tsDetail);
    label->setObjectName(QLatin1String(labelName));
    label->setBuddy(edit);
    form->addRow(label, edit);
  };
  add(xedDesc, laDesc, "xedDesc", "laDesc", QStringLiteral("Descrizione"), QStringLiteral("SPRODESC"));
  add(xedSigla, laSigla, "xedSigla", "laSigla", QStringLiteral("Sigla"), QStringLiteral("SPROSIGLA"));
  add(xedIstat, laIstat, "xedIstat", "laIstat", QStringLiteral("Codice ISTAT"), QStringLiteral("SPROISTAT"));

  const int name = grFrame->AddColumn(QStringLiteral("SPRODESC"), QStringLiteral("Provincia"), 250);
  const int sign = grFrame->AddColumn(QStringLiteral("SPROSIGLA"), QStringLiteral("Sigla"), 60);
  const int user = grFrame->AddColumn(QStringLiteral("USERDATA"), QStringLiteral("Ins.utente"), 80);
  grFrame->AddColsIndex(name, QStringLiteral("SPRODESC"), {}, ioUsable | ioBothDirections);
  grFrame->AddColsIndex(sign, QStringLiteral("SPROSIGLA"), {}, ioUsable | ioBothDirections);
  grFrame->AddColsIndex(user, QStringLiteral("USERDATA;SPRODESC"), {}, ioUsable | ioBothDirections);

  SuppliedNote = new TQpaSuppliedNote(this);
}

bool TfrProvincie::RowWritable() const { return !QpaRowSupplied(DataSet()); }
