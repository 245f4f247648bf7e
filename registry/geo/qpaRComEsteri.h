#pragma once

#include "host/frames/ZfFrameDBRWGrid.h"

class IZfSearchDialog;
class QLabel;
class QWidget;
class TQpaSuppliedNote;
class TZfDBEdit;
class TZfDBLookupEdit;

// The municipalities of one state: the list, and the detail of one municipality with its name, its cadastral and
// statistical codes and, for the home state, its province and region (panel paOpt). Supplied rows are read-only.
class TfrQpaComEsteri : public TfrZfDBRWGrid {
  Q_OBJECT

 public:
  explicit TfrQpaComEsteri(QWidget *owner = nullptr);

  QLabel *laComune;
  TZfDBEdit *xedComune;
  QLabel *laStato;
  TZfDBLookupEdit *xelStato;
  QLabel *laCat;
  TZfDBEdit *xedCat;
  QLabel *laISTAT;
  TZfDBEdit *xedISTAT;
  QWidget *paOpt;
  QLabel *laProv;
  TZfDBLookupEdit *xelProv;
  QLabel *laReg;
  TZfDBLookupEdit *xelReg;
  TQpaSuppliedNote *SuppliedNote;

 protected:
  bool RowWritable() const override;

 private:
  void xelProvShowSearchForm(IZfSearchDialog *form);
  void xelRegShowSearchForm(IZfSearchDialog *form);
  void xelStatoShowSearchForm(IZfSearchDialog *form);
};
