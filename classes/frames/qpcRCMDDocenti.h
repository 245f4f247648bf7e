#pragma once

#include "host/frames/ZfFrameDBRWGrid.h"

class IZfSearchDialog;
class QAction;
class QLabel;
class TZfDBCheckBox;
class TZfDBDateEdit;
class TZfDBLookupEdit;
class TZfDBNumericEdit;

/// The teachers assigned to the current subject of the current class: hours taught, coordinator, co-presence with
/// the subject taught in co-presence, end of the assignment. An assignment is corrected in place and removed
/// logically.
class TfrqpcCMDDocenti : public TfrZfDBRWGrid {
  Q_OBJECT

 public:
  explicit TfrqpcCMDDocenti(QWidget *owner = nullptr);

  /// The teacher lookup offers the teachers on the staff of the institute (of its aggregate institute).
  void SetDataOwnerAnnoScol(int ansId, int dwgId);
  void xdliAnaIdShowSearchForm(TZfDBLookupEdit *sender, IZfSearchDialog *form);
  void xdliMatID_IShowSearchForm(TZfDBLookupEdit *sender, IZfSearchDialog *form);
  void acCompresenzaUpdate();
  void acCompresenzaExecute();
  /// Shows or hides the subject taught in co-presence.
  void VisibleMatComp(bool visible);

  TZfDBLookupEdit *xdliAnaId;
  TZfDBNumericEdit *xdeiClsMatAnaOre;
  TZfDBCheckBox *xdclClsMatAnaCoord;
  TZfDBCheckBox *xdclClsMatAnaComp;
  QLabel *laiMatCompID;
  TZfDBLookupEdit *xdliMatID_I;
  TZfDBDateEdit *xdedEnd;
  QAction *acCompresenza;

 protected:
  void xacPostExecute() override;
  void xdsMainDataChange(const QString &field) override;
};
