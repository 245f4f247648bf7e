#pragma once

#include "host/forms/ZfChildDB.h"

#include <QDate>

class QComboBox;
class QToolBar;
class QVBoxLayout;
class TZfSQLConnection;

/// Child window with a school-year selector (tool bar xoaAnnoScolastico, combo cbAnniScolastici: text the year's
/// label, data its iAnsId) and an institute selector (xoaIstituto, cbIstituti: text the name, data the iDwgId).
/// Showing the form fills both from the database and preselects the host's current ZFUP_AnsId and ZFUP_DwgId
/// (no entry is selected when the current value is not in the list). Filling never runs the change handlers;
/// the user's choice does.
class ZFHOST_EXPORT TfmZfuFASDwg : public TfmZfChildDB {
  Q_OBJECT

 public:
  explicit TfmZfuFASDwg(QWidget *owner = nullptr);

  QToolBar *xoaAnnoScolastico;
  QComboBox *cbAnniScolastici;
  QToolBar *xoaIstituto;
  QComboBox *cbIstituti;
  /// The area below the tool bars, for the descendants' frames.
  QWidget *paClient;
  QVBoxLayout *ClientLayout() const { return clientLayout; }

  /// The selected school year's key, 0 when none is selected.
  int GetSelectediAnsId() const;
  /// The selected institute's key, 0 when none is selected.
  int GetSelectediDwgId() const;
  /// The bounds of the selected school year (null dates when none is selected).
  QDate GetSelectedAnsZefroInizio() const;
  QDate GetSelectedAnsZefroFine() const;

  /// Reads the school years and institutes again (after a save anywhere changed them), staying on the ones shown.
  void ReloadSelectors();
  /// The connection the lists are read from; by default the program's connection.
  void SetConnection(TZfSQLConnection *value) { connection = value; }

 protected:
  virtual void FillcbAnniScolastici();
  virtual void FillcbIstituti();
  virtual void cbAnniScolasticiChange();
  virtual void cbIstitutiChange();
  void FormShow() override;

  TZfSQLConnection *Connection() const;

 private:
  QVBoxLayout *clientLayout;
  TZfSQLConnection *connection = nullptr;
};
