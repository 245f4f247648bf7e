#pragma once

#include "host/forms/ZfWizard.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QToolButton;
class TZfImageList;
class TZfQueryCollection;

/// "Duplicazione Classi": the classes of the list shown, to tick, and the school year to copy them into. The
/// copy runs in one transaction: classes already present in the target year, and classes whose site is closed
/// in it, are listed before anything is written and are not copied, a failure leaves nothing copied, and the same
/// run can be repeated. Two runs into one year take turns (the procedure locks the year): the later one finds the
/// earlier one's copies. The end says how many classes were created.
class TfmqpcClassiClone : public TfmZfWizard {
  Q_OBJECT

 public:
  explicit TfmqpcClassiClone(QWidget *owner = nullptr);

  /// The classes to list (the classes window's list).
  void SetDataSetClassi(TZfQueryCollection *dataSet);
  void FillclSelectClassi();
  void obSelectAllClick();
  void obDeSelectAllClick();
  void obSelectInvertClick();
  void clSelectClassiClickCheck();
  /// The key of the target school year, 0 when none is chosen.
  int SelectedNewAnnoId() const;
  /// Copies the ticked classes in one transaction; commit false only finds the classes already present (and
  /// writes nothing). False when the transaction could not be started (nothing was run).
  bool ExecuteClone(bool commit = true);
  /// The entries of the classes not copied because present already, one per line.
  QString NotDuplicated() const { return notDuplicated; }
  /// The entries of the classes not copied because their site is closed in the target year, one per line.
  QString ClosedSites() const { return closedSites; }
  /// The classes the last run copied (or would have copied, when it only checked).
  int Created() const { return created; }
  /// What the end of a run says: how many classes were created in the target year.
  QString CreatedText() const;

  QWidget *tsSelectClassi;
  QLabel *laSelectClassi;
  QToolButton *obSelectAll;
  QToolButton *obDeSelectAll;
  QToolButton *obSelectInvert;
  QListWidget *clSelectClassi;
  QWidget *tsSelectAnno;
  QLabel *laSelectAnno;
  QComboBox *cbNewAnno;
  QProgressBar *pbClone;
  TZfImageList *ilImages;

 protected:
  void CheckButtons() override;
  void FormShow() override;
  void FormCloseQuery(bool &canClose) override;

 private:
  int tickedCount() const;
  QString tickedText() const;

  TZfQueryCollection *dataSetClassi = nullptr;
  QString notDuplicated;
  QString closedSites;
  int created = 0;
};

/// The duplication wizard while it runs.
extern QPointer<TfmqpcClassiClone> fmqpcClassiClone;
