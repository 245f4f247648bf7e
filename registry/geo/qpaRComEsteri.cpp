#include "registry/geo/qpaRComEsteri.h"

#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/forms/ZfSearch.h"
#include "registry/geo/qpaUSuppliedRows.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

template <class T>
T *named(QWidget *parent, const char *name) {
  auto *w = new T(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, QWidget *buddy) {
  auto *l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  l->setBuddy(buddy);
  return l;
}

void column(IZfSearchDialog *form, int index, const QString &caption, int width, const QString &field = {}) {
  TZfSearchField &f = form->GetFields(index);
  f.Caption = caption;
  f.Width = width;
  f.Visible = true;
  f.Indexed = true;
  if (!field.isEmpty()) f.FieldName = field;
}

}  // namespace

TfrQpaComEsteri::TfrQpaComEsteri(QWidget *owner) : TfrZfDBRWGrid(owner) {
  setObjectName(QStringLiteral("frQpaComEsteri"));
  auto *layout = new QVBoxLayout(tsDetail);
  auto *form = new QFormLayout;
  layout->addLayout(form);

  xedComune = named<TZfDBEdit>(tsDetail, "xedComune");
  xedComune->SetCharCase(ecUpperCase);
  laComune = label(tsDetail, "laComune", QStringLiteral("Comune/Città"), xedComune);
  form->addRow(laComune, xedComune);

  xelStato = named<TZfDBLookupEdit>(tsDetail, "xelStato");
  laStato = label(tsDetail, "laStato", QStringLiteral("Stato estero"), xelStato);
  form->addRow(laStato, xelStato);
  xelStato->hide();
  laStato->hide();

  xedCat = named<TZfDBEdit>(tsDetail, "xedCat");
  xedCat->SetCharCase(ecUpperCase);
  laCat = label(tsDetail, "laCat", QStringLiteral("Codice Catastale"), xedCat);
  form->addRow(laCat, xedCat);

  xedISTAT = named<TZfDBEdit>(tsDetail, "xedISTAT");
  laISTAT = label(tsDetail, "laISTAT", QStringLiteral("Codice ISTAT"), xedISTAT);
  form->addRow(laISTAT, xedISTAT);

  paOpt = named<QWidget>(tsDetail, "paOpt");
  auto *opt = new QFormLayout(paOpt);
  opt->setContentsMargins(0, 0, 0, 0);
  xelProv = named<TZfDBLookupEdit>(paOpt, "xelProv");
  laProv = label(paOpt, "laProv", QStringLiteral("Provincia"), xelProv);
  opt->addRow(laProv, xelProv);
  xelReg = named<TZfDBLookupEdit>(paOpt, "xelReg");
  laReg = label(paOpt, "laReg", QStringLiteral("Regione"), xelReg);
  opt->addRow(laReg, xelReg);
  layout->addWidget(paOpt);
  layout->addStretch(1);

  for (TZfDataControl *control :
       std::initializer_list<TZfDataControl *>{xedComune, xelStato, xedCat, xedISTAT, xelProv, xelReg})
    control->SetDataSource(xdsMain);
  xedComune->SetDataField(QStringLiteral("SCOMDESC"));
  xelStato->SetDataField(QStringLiteral("ISTAID"));
  xedCat->SetDataField(QStringLiteral("SSRPCCODCATA"));
  xedISTAT->SetDataField(QStringLiteral("SSRPCCOMRISTAT"));
  xelProv->SetDataField(QStringLiteral("IPROID"));
  xelReg->SetDataField(QStringLiteral("IREGID"));

  xelProv->OnShowSearchForm = [this](TZfDBLookupEdit *, IZfSearchDialog *f) { xelProvShowSearchForm(f); };
  xelReg->OnShowSearchForm = [this](TZfDBLookupEdit *, IZfSearchDialog *f) { xelRegShowSearchForm(f); };
  xelStato->OnShowSearchForm = [this](TZfDBLookupEdit *, IZfSearchDialog *f) { xelStatoShowSearchForm(f); };

  // The labels of both panels line up.
  int labelWidth = 0;
  for (QLabel *l : {laComune, laCat, laISTAT, laProv, laReg}) labelWidth = std::max(labelWidth, l->sizeHint().width());
  for (QLabel *l : {laComune, laCat, laISTAT, laProv, laReg}) l->setMinimumWidth(labelWidth);

  SuppliedNote = new TQpaSuppliedNote(this);
}

bool TfrQpaComEsteri::RowWritable() const { return !QpaRowSupplied(DataSet()); }

void TfrQpaComEsteri::xelProvShowSearchForm(IZfSearchDialog *form) {
  form->Dialog()->setWindowTitle(QStringLiteral("Provincie"));
  if (auto *search = dynamic_cast<TfmZfSearch *>(form)) {
    search->SetWidth(350);
    search->SetMaintenanceFormClass(QStringLiteral("TfmQpaProvincie"));
  }
  column(form, 1, QStringLiteral("Provincia"), 200);
  column(form, 2, QStringLiteral("Sigla"), 80);
}

void TfrQpaComEsteri::xelRegShowSearchForm(IZfSearchDialog *form) {
  form->Dialog()->setWindowTitle(QStringLiteral("Regioni"));
  if (auto *search = dynamic_cast<TfmZfSearch *>(form)) search->SetWidth(250);
  column(form, 1, QStringLiteral("Regione"), 200);
}

void TfrQpaComEsteri::xelStatoShowSearchForm(IZfSearchDialog *form) {
  column(form, 1, QStringLiteral("Stato"), 200, QStringLiteral("sStaLDesc"));
  column(form, 2, QStringLiteral("Codice"), 70, QStringLiteral("sstacodice"));
  column(form, 3, QStringLiteral("ISTAT"), 70, QStringLiteral("sstaistat"));
}
