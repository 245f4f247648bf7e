#pragma once

#include "classes/data/qpcUFormLinks.h"
#include "host/forms/ZfuFASDwg.h"

/// A classes window over one school year and one institute: with no current school year the user's selector offers
/// the year of today's date (else the latest), with no current institute the first one, showing its selector.
class TfmqpcYearForm : public TfmZfuFASDwg, public IqpcYearSelection {
  Q_OBJECT

 public:
  explicit TfmqpcYearForm(QWidget *owner = nullptr) : TfmZfuFASDwg(owner) {}

  int GetSelectediDwgId() const override { return TfmZfuFASDwg::GetSelectediDwgId(); }
  QDate GetSelectdAnsZefroInizio() const override { return GetSelectedAnsZefroInizio(); }
  QDate GetSelectdAnsZefroFine() const override { return GetSelectedAnsZefroFine(); }

 protected:
  void FillcbAnniScolastici() override;
  void FillcbIstituti() override;
};
