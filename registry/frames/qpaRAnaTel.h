#pragma once

#include "registry/frames/qpaRAnaDetail.h"

class QTabWidget;
class TfrAnaTelTip;
class TZfDBEdit;
class TZfDBLookupEdit;

// The telephone numbers of the current person, each with the uses it is enabled for.
class TfrAnaTel : public TfrAnaDetail {
  Q_OBJECT

 public:
  explicit TfrAnaTel(QWidget *owner = nullptr);

  TZfDBEdit *xdeTel;
  TZfDBEdit *xdeTelNote;
  TZfDBLookupEdit *xdlTnc;
  QTabWidget *pcTelTip;
  TfrAnaTelTip *frAnaTelTip_a = nullptr;

 protected:
  void xdsMainDataChange(const QString &field) override;
  void xdsMainStateChange() override;

 private:
  void followRow();
};
