#pragma once

#include "classes/forms/qpcFYearForm.h"

class QSplitter;
class QToolButton;
class TZfImageList;
class TfrqpcClassi;
class TfrqpcClassiPiani;
class TfrqpcClassiPianiMaterie;

/// "Classi": the classes of the chosen institute in the chosen school year, the study plans of the current class
/// and the subjects of the chosen plan.
class TfmqpcClassi : public TfmqpcYearForm {
  Q_OBJECT

 public:
  explicit TfmqpcClassi(QWidget *owner = nullptr);

  /// Duplication of classes into another school year.
  void obClassiCloneClick();

  TZfImageList *ilClassi;
  QToolButton *obClassiClone;
  QSplitter *spClassi;
  QSplitter *paBottom;
  TfrqpcClassi *frqpcClassi;
  TfrqpcClassiPiani *frqpcClassiPiani;
  TfrqpcClassiPianiMaterie *frqpcClassiPianiMaterie;

 protected:
  void FormShow() override;
  void FormClose() override;
  void cbAnniScolasticiChange() override;
  void cbIstitutiChange() override;

 private:
  bool leaveRows();
  void reopenClasses();

  int shownAnsId = 0;
  int shownDwgId = 0;
};
