#include "classes/frames/qpcRDetailControls.h"

#include "classes/frames/qpcRSearchColumns.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBLookupEdit.h"

#include <QFormLayout>

TZfDBEdit *qpcDetailEdit(QFormLayout *layout, TZfDataSource *source, const char *name, const char *field,
                         const QString &label) {
  auto *control = new TZfDBEdit(layout->parentWidget());
  control->setObjectName(QLatin1String(name));
  control->SetDataSource(source);
  control->SetDataField(QLatin1String(field));
  layout->addRow(label, control);
  return control;
}

TZfDBLookupEdit *qpcDetailLookup(QWidget *parent, TZfDataSource *source, const char *name, const char *field,
                                 const char *sql, const char *key, const char *shown) {
  auto *edit = new TZfDBLookupEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->SetDataSource(source);
  edit->SetDataField(QLatin1String(field));
  edit->SetListSQL(QString::fromUtf8(sql));
  edit->SetKeyField(QLatin1String(key));
  edit->SetListField(QLatin1String(shown));
  edit->SetSearchFormClass(QStringLiteral("TfmZfSearch"));
  edit->SetAutoSeek(false);
  edit->OnShowSearchForm = [](TZfDBLookupEdit *, IZfSearchDialog *form) {
    qpcHideKeyColumn(form);
    qpcSearchColumn(form, 1, QStringLiteral("Descrizione"), qpcWideColumn(form));
  };
  return edit;
}
