#pragma once

#include "host/forms/ZfDialog.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class TZfQueryCollection;
class TfrQpaCapFrazioni;

// "Tabella C.A.P. / Frazioni / Quartieri": the postal codes and hamlets linked to one place. Deleting a row
// removes only the link of the place to that postal code and hamlet; the postal code and hamlet stay. Opened by
// the postal-code search on its place, or by the "Tabelle" command, where buComune chooses the place.
class TfmQpaCapFrazioni : public TfmZfDialog {
  Q_OBJECT

 public:
  explicit TfmQpaCapFrazioni(QWidget *owner = nullptr);

  Q_INVOKABLE void SetComuneID(int id);
  int ComuneID() const { return comuneId; }
  // Whether the user may choose the place (buComune).
  void SetPlaceChoice(bool on);
  // Lets the user choose the place with the place search; false when the search was cancelled.
  bool ChooseComune();
  // Links a postal code and hamlet the user types to the place (acAddCapFra); false when nothing was added.
  bool AddCapFra();

  QFrame *paTop;
  QLabel *laComune;
  QComboBox *cbComune;
  QPushButton *buComune;
  QAction *acAddCapFra;
  TfrQpaCapFrazioni *frQpaCapFraDlg;
  TZfQueryCollection *xqcCapFra;

 protected:
  void FormActivate() override;
  void FormCloseQuery(bool &canClose) override;

 private:
  void xqcCapFraZfBeforeDelete(TZfQueryCollection *dataSet);

  int comuneId = 0;
};
