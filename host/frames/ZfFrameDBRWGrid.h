#pragma once

#include "host/ZfHostGlobal.h"
#include "host/frames/ZfFrameDBRW.h"

class QTabWidget;
class TZfDBGrid;

/// The editable grid frame: the page control pcMain (tabs hidden) with the list page tsGrid, holding the grid
/// grFrame over xdsMain, and the detail page tsDetail, where descendants put the controls of one row. Enter or a
/// double click on a row opens its detail; inserting or editing shows the detail and puts the focus in its first
/// control. Moving the grid off a changed row asks to save, discard or stay.
class ZFHOST_EXPORT TfrZfDBRWGrid : public TfrZfDBRW {
  Q_OBJECT

 public:
  explicit TfrZfDBRWGrid(QWidget *owner = nullptr);

  void ShowGrid();
  void ShowDetail();
  bool GridShown() const;
  /// A frame without a detail page stays on its list.
  void SetDetailEnabled(bool on);
  bool DetailEnabled() const { return detailEnabled; }

  QTabWidget *pcMain;
  QWidget *tsGrid;
  TZfDBGrid *grFrame;
  QWidget *tsDetail;

 protected:
  void xacInsertExecute() override;
  void xacEditExecute() override;
  void xdsMainStateChange() override;
  /// Puts the focus in the first control of the detail page.
  void FocusDetail();

 private:
  bool detailEnabled = true;
  int lastState = 0;
};
