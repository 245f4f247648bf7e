#pragma once

#include "host/data/ZfQueryCollection.h"
#include "host/forms/ZfDialog.h"

#include <QPointer>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class TZfFieldValue;
class TZfQueryProp;
class TfrQpaComEsteri;

// The municipalities of one state ("Comuni italiani" / "Comuni esteri"). A municipality is its name row
// (TCOM_COMUNI), its link row (TSRPC: state, region, province, codes) and its bare postal link (TCOMCAP without
// postal code and hamlet), written in one save: the hooks carry each new key to the next statement. Opened by
// the place search (which fills cbStato, calls SetStatoId, opens xqcComuni and names the list to reposition on
// OK) and by the registry's "Tabelle" commands.
class TfmQpaComuniEsteri : public TfmZfDialog {
  Q_OBJECT

 public:
  explicit TfmQpaComuniEsteri(QWidget *owner = nullptr);

  Q_INVOKABLE void SetStatoId(int id);
  int StatoId() const { return statoId; }
  // The list moved to the municipality current here when the user confirms with OK (may be nullptr).
  void SetRepositionDataSet(TZfQueryCollection *dataSet) { reposition = dataSet; }
  // Fills cbStato with every state (description, key).
  void FillStates();
  void buOkClick();
  // "Termina e sostituisci": ends the current user municipality on a day asked for and creates its successor with
  // the name, cadastral code and province asked for, valid from the next day. Supplied municipalities change only
  // through the update of the place lists.
  void acTerminaSostituisciExecute();

  QFrame *paTop;
  QLabel *laStato;
  QComboBox *cbStato;
  TfrQpaComEsteri *frQpaComEsteriDlg;
  TZfQueryCollection *xqcComuni;
  QAction *acTerminaSostituisci;

 protected:
  void FormCloseQuery(bool &canClose) override;
  void FormClose() override;

 private:
  void cbStatoChange();
  void xqcComuniZfBeforeExec(TZfQueryProp &prop, bool first, bool &execute);
  void xqcComuniZfAfterExec(TZfQueryProp &prop);
  void xqcComuniBeforePost(TZfQueryCollection *dataSet);
  void frQpaComEsteriDlgxelStatoChangeFKValue();
  void frQpaComEsteriDlgxdsMainAfterStateChange();
  void applyStateDefaults(int state);
  int bareLink(int srpcId) const;
  int drawKey(const QString &table) const;
  void updateCommands();
  void refuseRewritingHistory(TZfQueryCollection *dataSet);
  void checkCadastralCode(int self, TZfFieldValue &values);

  int statoId = 0;
  int newComId = 0;
  int newSrpcId = 0;
  QPointer<TZfQueryCollection> reposition;
};
