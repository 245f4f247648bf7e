#pragma once

#include "host/forms/ZfDialog.h"
#include "registry/data/qpaDAnaMerge.h"

class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Doppioni": the pairs of live persons that may be one, each with its differences; the user chooses the person
// that stays, sees what the merge will settle, and merges.
class TfmQpaDoppioni : public TfmZfDialog {
  Q_OBJECT

 public:
  explicit TfmQpaDoppioni(QWidget *owner = nullptr);

  /// Finds the pairs again and shows them.
  void Refresh();
  /// Merges the current pair into the chosen person after the user confirms what will be settled.
  void MergeCurrent();

  QTableWidget *twCoppie;
  QRadioButton *rbTieniPrima;
  QRadioButton *rbTieniSeconda;
  QPlainTextEdit *mmCollisioni;
  QPushButton *buUnisci;

 private:
  void showCollisions();
  // The person that stays and the one merged into it, for the current pair (0 when none).
  std::pair<int, int> chosen() const;

  std::vector<TqpaDuplicatePair> pairs;
};
