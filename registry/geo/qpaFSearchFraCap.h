#pragma once

#include "host/forms/ZfSearch.h"

class QComboBox;
class QFrame;
class QLabel;

// The choice of a postal code or hamlet of one place, from the place's postal links. The address frame gives
// the place (SetComuneId) and the postal code and hamlet typed so far; the list opens on the row matching them.
// Its maintenance form lists the place's postal links and lets the user delete them.
class TfmQpaSearchFraCap : public TfmZfSearch {
  Q_OBJECT
  Q_PROPERTY(QString InitialCap READ InitialCap WRITE SetInitialCap)
  Q_PROPERTY(QString InitialFraQua READ InitialFraQua WRITE SetInitialFraQua)

 public:
  explicit TfmQpaSearchFraCap(QWidget *owner = nullptr);

  // The place whose postal links are listed (public for the address frame: also reachable through the
  // meta-object).
  Q_INVOKABLE void SetComuneId(int id);
  int ComuneId() const { return comuneId; }
  void RefreshDataset(int id);
  QString InitialCap() const { return initialCap; }
  void SetInitialCap(const QString &value) { initialCap = value; }
  QString InitialFraQua() const { return initialFraQua; }
  void SetInitialFraQua(const QString &value) { initialFraQua = value; }

  QFrame *paComune;
  QLabel *laComune;
  QComboBox *cbComune;

 protected:
  void FormShow() override;
  void FormActivate() override;

 private:
  void locateInitial();
  void MyEditTab(QWidget *form);

  int comuneId = 0;
  QString initialCap;
  QString initialFraQua;
};
