#pragma once

#include "host/frames/ZfFrameDBRWGrid.h"

class IZfSearchDialog;
class QAction;
class QToolButton;
class TZfDBEdit;
class TZfDBLookupEdit;
class TZfImageList;

/// The study plans with their track and weekly-hours total, and the duplication of a plan.
class TfrqpcPianiStudio : public TfrZfDBRWGrid {
  Q_OBJECT

 public:
  explicit TfrqpcPianiStudio(QWidget *owner = nullptr);

  void acClonePstUpdate();
  void acClonePstExecute();
  /// Copies the current plan in a transaction of its own; the new plan's key, or 0 when nothing was copied.
  int DoClonePst();

  TZfDBEdit *xdesPstLDesc;
  TZfDBEdit *xdesPstSDesc;
  TZfDBLookupEdit *xdliIndId;
  TZfImageList *ilPianiStudio;
  QAction *acClonePst;
  QToolButton *obClonePst;

 protected:
  void xdsMainStateChange() override;
  void xdsMainDataChange(const QString &field) override;
};
