#pragma once

#include "classes/forms/qpcFYearForm.h"

class QSplitter;
class TfrqpcCMDClassi;
class TfrqpcCMDDocenti;
class TfrqpcCMDMaterie;
class TfrqpcCMDOre;

/// "Classi Materie Docenti": the classes of the chosen institute and school year, the subjects of their study
/// plans, the teachers assigned to each, and the check of the hours assigned against the plans'.
class TfmqpcCMD : public TfmqpcYearForm {
  Q_OBJECT

 public:
  explicit TfmqpcCMD(QWidget *owner = nullptr);

  QSplitter *spCMD;
  QSplitter *paTop;
  QSplitter *paBottom;
  TfrqpcCMDClassi *frqpcCMDClassi;
  TfrqpcCMDOre *frqpcCMDOre;
  TfrqpcCMDMaterie *frqpcCMDMaterie;
  TfrqpcCMDDocenti *frqpcCMDDocenti;

 protected:
  void FormShow() override;
  void FormClose() override;
  void cbAnniScolasticiChange() override;
  void cbIstitutiChange() override;

 private:
  bool leaveRows();
  void reopenClasses();
  void followClass();
  void assignmentsChanged();

  int shownAnsId = 0;
  int shownDwgId = 0;
  bool refreshPending = false;
};
