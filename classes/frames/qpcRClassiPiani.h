#pragma once

#include "host/frames/ZfFrameDBRWGrid.h"

class IZfSearchDialog;
class TZfDBLookupEdit;

/// The study plans attached to the current class.
class TfrqpcClassiPiani : public TfrZfDBRWGrid {
  Q_OBJECT

 public:
  explicit TfrqpcClassiPiani(QWidget *owner = nullptr);

  void GenericShowSearchForm(TZfDBLookupEdit *sender, IZfSearchDialog *form);

  TZfDBLookupEdit *xdliPstId;

 protected:
  void xdsMainDataChange(const QString &field) override;
};
