#pragma once

#include "registry/frames/qpaRAnaDetail.h"
#include "registry/data/qpaUAnaAbt.h"

#include <QVariant>

class QAction;
class QMenu;
class TdmAuxAbt;
class TZfDBEdit;
class TZfDBFreeLookupEdit;
class TZfDBLookupEdit;

// The addresses of the current person: one row per address and location type. An address may be shared with other
// persons; a change asks whether it reaches all of them. The commands extend an address to another location type,
// share it with another person, or take another person's address.
class TfrAnaAbt : public TfrAnaDetail {
  Q_OBJECT

 public:
  explicit TfrAnaAbt(QWidget *owner = nullptr);

  // The resolver takes the place shown (municipality, postal code, hamlet); a municipality named differently from
  // the one it held empties postal code and hamlet.
  void AbtCoordinateFissa();
  // After a change of municipality: a postal code or hamlet the new municipality does not list is cleared.
  void AbtCoordinateCambia(TAbtCoordinateElement element);
  // The postal-code and hamlet lists follow the resolver's municipality.
  void SyncCAP_OnComune();
  // A location type other than the current row's, chosen by the user; 0 when none.
  int AbtChooseType();

  TZfDBLookupEdit *xdlTipo;
  TZfDBEdit *xdeIndi;
  TZfDBLookupEdit *xdcCitta;
  TZfDBFreeLookupEdit *xdfCAP;
  TZfDBFreeLookupEdit *xdfFraQua;
  QMenu *muIndirizzi;
  QAction *acSameAddress;
  QAction *acSharedAddress;
  QAction *acGetAddress;

 protected:
  void xdsMainStateChange() override;
  void xdsMainDataChange(const QString &field) override;
  void xacTrashExecute() override {}
  // Entering the detail page puts the focus on the address type, or on the street when the type cannot take it.
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  TdmAuxAbt *rules() const;
  void municipalityChanged();
  void validateMunicipality(bool &valid, QString &message);
  bool municipalityAccepted(int place);
  bool postcodesLoaded(int locality);
  void searchCapFrazione(bool byHamlet);
  void acSameAddressExecute();
  void acSharedAddressExecute();
  void acGetAddressExecute();
  // The person chosen for a share or an acquisition, or 0.
  int choosePerson(const QString &title);
  void refreshList();
  void updateCommands();

  int lastState = 0;
  bool settingPlace = false;
  QVariant shownPlace;
};
