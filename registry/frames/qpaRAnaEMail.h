#pragma once

#include "registry/frames/qpaRAnaDetail.h"

class QTabWidget;
class TfrAnaEmlTip;
class TZfDBEdit;

// The e-mail addresses of the current person, each with the uses it is enabled for.
class TfrAnaEMail : public TfrAnaDetail {
  Q_OBJECT

 public:
  explicit TfrAnaEMail(QWidget *owner = nullptr);

  TZfDBEdit *xdeEml;
  QTabWidget *pcEmlTip;
  TfrAnaEmlTip *frAnaEmlTip_a = nullptr;

 protected:
  void xdsMainDataChange(const QString &field) override;
  void xdsMainStateChange() override;

 private:
  void followRow();
};
