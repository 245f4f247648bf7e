#pragma once

#include "host/forms/ZfSearch.h"

class QComboBox;
class QFrame;
class QLabel;
class QStyleOptionViewItem;

// The place search of the birth-place and address lookups: the places of one state at a time, chosen with the
// state selector above the host's search list. The list's statement carries the parameter iStaId and returns
// istaid; rows whose ISNOTACTIVE is 1 (places no longer valid) are drawn in italics. Its maintenance form is the
// municipality editor of the state shown.
class TfmQpaSearchLoco : public TfmZfSearch {
  Q_OBJECT

 public:
  explicit TfmQpaSearchLoco(QWidget *owner = nullptr);

  void SetDBConnection(TZfSQLConnection *connection) override;
  // The state whose places are shown (public for the lookups: also reachable through the meta-object).
  Q_INVOKABLE void SetStatoId(int id);
  int StatoId() const { return statoId; }
  // Reads the list again for the state.
  void RefreshComuni(int id);

  QFrame *paStato;
  QLabel *laStato;
  QComboBox *cbStato;

 protected:
  void FormShow() override;
  void FormActivate() override;

 private:
  void fillStates();
  int stateOfKey(const QVariant &key) const;
  void cbStatoChange();
  void grSearchDrawColumnCell(QStyleOptionViewItem &option, int row);
  void MyEditTab(QWidget *form);

  int statoId = -1;
};
