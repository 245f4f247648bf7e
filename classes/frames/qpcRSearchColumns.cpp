#include "classes/frames/qpcRSearchColumns.h"

#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/forms/ZfSearch.h"

void qpcHideColumn(IZfSearchDialog *form, int index) {
  TZfSearchField &field = form->GetFields(index);
  field.Visible = false;
  field.Indexed = false;
}

void qpcHideKeyColumn(IZfSearchDialog *form) { qpcHideColumn(form, 0); }

void qpcSearchColumn(IZfSearchDialog *form, int index, const QString &caption, int width) {
  TZfSearchField &field = form->GetFields(index);
  field.Caption = caption;
  field.Indexed = true;
  field.Visible = true;
  if (width > 0) field.Width = width;
}

int qpcWideColumn(IZfSearchDialog *form) {
  auto *search = dynamic_cast<TfmZfSearch *>(form);
  if (!search) return -1;
  return std::max(100, search->grSearch->width() - 50);
}
