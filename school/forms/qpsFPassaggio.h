#pragma once

// The school year's turn of an institute: the proposal class by class, each pupil's destination the user can
// change, the totals per class of the new year with a warning above a class size, then the run in one transaction
// with a progress bar and a cancel, and the undo of the last run.

#include "host/forms/ZfChildDB.h"
#include "school/data/qpsDYearTurn.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTreeWidget;
class TZfSQLConnection;

class TfmqpsPassaggio : public TfmZfChildDB {
  Q_OBJECT

 public:
  explicit TfmqpsPassaggio(QWidget *owner = nullptr);

  void SetConnection(TZfSQLConnection *value);
  TZfSQLConnection *Connection() const;
  /// Reads the school years and institutes again.
  void Reload();
  /// Computes the proposal for the years and institute chosen; nothing is written.
  void ShowPreview();
  /// Gives the pupils chosen in the list the destination chosen in cbDestinazione.
  void ChangeSelected();
  /// Asks, then writes the proposal; the progress bar runs and buInterrompi cancels.
  void Execute();
  /// Asks, then undoes the institute's last run into the target year.
  void UndoLast();
  /// Writes the report of the institute's last run into the target year as a PDF file the user names.
  void PrintLast();
  const TQpsTurnPreview &Preview() const { return preview; }

  QComboBox *cbAnnoDa;
  QComboBox *cbAnnoA;
  QComboBox *cbIstituto;
  QPushButton *buAnteprima;
  QTreeWidget *trAlunni;
  QComboBox *cbDestinazione;
  QPushButton *buCambia;
  QSpinBox *sbDimensione;
  QTableWidget *twTotali;
  QLabel *laAvviso;
  QLabel *laRiepilogo;
  QProgressBar *pbPassaggio;
  QPushButton *buEsegui;
  QPushButton *buInterrompi;
  QPushButton *buAnnullaPassaggio;
  QPushButton *buStampa;

 protected:
  /// The window stays open while a run writes: it ends through "Interrompi".
  void FormCloseQuery(bool &canClose) override;

 private:
  void fillChoices();
  void showPupils();
  void showTotals();
  void fillDestinations();
  void updateButtons();
  bool progress(int done, int total);

  TZfSQLConnection *connection = nullptr;
  TQpsTurnPreview preview;
  bool shown = false;
  bool running = false;
  bool cancelRequested = false;
};
