#pragma once

#include "host/frames/ZfFrameDBROGrid.h"

class QCheckBox;
class TZfQueryCollection;

/// The hours check of the assignments: per class and subject the weekly hours of the plan against the hours
/// assigned to teachers (co-presence apart), marking subjects without a teacher or with hours more or fewer than
/// the plan's. It shows the current class, or every class of the institute and year.
class TfrqpcCMDOre : public TfrZfDBROGrid {
  Q_OBJECT

 public:
  explicit TfrqpcCMDOre(QWidget *owner = nullptr);

  /// Reads the check again for the institute and school year.
  void SetDataOwnerAnnoScol(int ansId, int dwgId);
  /// The class to show (unless every class is shown); 0 for none.
  void SetClasse(int clsId);
  /// Reads the check again (after the assignments changed).
  void RefreshOre();

  TZfQueryCollection *xqcCMDOre;
  QCheckBox *cbTutteClassi;

 private:
  void applyFilter();

  int ansId = 0;
  int dwgId = 0;
  int clsId = 0;
};
