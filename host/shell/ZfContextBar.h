#pragma once

#include "host/ZfHostGlobal.h"

#include <QPointer>
#include <QToolBar>

class QComboBox;
class TZfSQLConnection;

/// The main window's tool bar of the user's current school year, institute and financial year. Choosing one
/// stores it as the user's ZFUP_AnsId, ZFUP_DwgId or ZFUP_AnfId. A user who has none yet gets the school year
/// that contains today, the only institute when there is one, and the financial year of this calendar year.
/// Each selector is reached with Alt and the underlined letter of its label.
class ZFHOST_EXPORT TZfContextBar : public QToolBar {
  Q_OBJECT

 public:
  explicit TZfContextBar(QWidget *parent = nullptr);

  /// Reads the lists from the database and selects the user's current values (empty lists without one); they are
  /// read again whenever a save changes the school years, institutes or financial years.
  void Reload(TZfSQLConnection *connection);
  /// The accelerator letters of the selectors' labels (the menu bar leaves them out).
  QString Letters() const;

  QComboBox *cbAnnoScolastico;
  QComboBox *cbIstituto;
  QComboBox *cbAnnoFinanziario;

 signals:
  /// The user chose another value (it is already stored).
  void Changed();

 private:
  void choose(QComboBox *combo, const QString &setting);

  QPointer<TZfSQLConnection> connection;  // the one the lists were read from
};
