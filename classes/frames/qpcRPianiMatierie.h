#pragma once

#include "host/db/ZfQuery.h"  // the order query of the ordered grid
#include "host/frames/ZfFrameOrdGrid.h"

class IZfSearchDialog;
class TZfDBCheckBox;
class TZfDBLookupEdit;
class TZfDBNumericEdit;

/// The subjects of a study plan in their order, with weekly hours, area, co-present teachers, category, room and
/// whether the subject counts in the grade average.
class TfrqpcPianiMaterie : public TfrZfOrdGrid {
  Q_OBJECT

 public:
  explicit TfrqpcPianiMaterie(QWidget *owner = nullptr);

  void xdliTstUstIdShowSearchForm(TZfDBLookupEdit *sender, IZfSearchDialog *form);

  TZfDBLookupEdit *xdliMatRmaId;
  TZfDBLookupEdit *xdliOanId;
  TZfDBLookupEdit *xdliAdiId;
  TZfDBNumericEdit *xdeiMatRmaPstnInseg;
  TZfDBLookupEdit *xdliCmaId;
  TZfDBLookupEdit *xdliTstUstId;
  TZfDBCheckBox *xdciMatRmaPstInMedia;

 protected:
  void xacDeleteExecute() override;
};
