#pragma once

#include "host/forms/ZfDialog.h"
#include "registry/data/qpaDAuxAbt.h"

class QLabel;
class QPushButton;
class TZfDataSource;
class TZfDBGrid;

// Asks whether a change to a shared address is to reach everybody who shares it, listing them.
class TfmAbtSharedDialog : public TfmZfDialog, public IAbtSharedDialog {
  Q_OBJECT

 public:
  explicit TfmAbtSharedDialog(QWidget *owner = nullptr);

  // Shows the persons of rules->qcdAbtShared (opened by ISAbtCondivisa) and the address; IDYES or IDNO.
  int EseguiDialogScelta(TdmAuxAbt *rules, const TAbtSharedInfo &address) override;

  QLabel *laIndirizzo;
  QLabel *laComune;
  QLabel *laCap;
  QLabel *laFrazione;
  QLabel *laNota;
  TZfDBGrid *grShared;
  TZfDataSource *dsShared;
  QLabel *laDomanda;
  QPushButton *buSi;
  QPushButton *buNo;
};
