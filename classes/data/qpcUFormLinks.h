#pragma once

#include <QDate>

// What the classes data module asks of an open classes or assignment window: the school year and the institute the
// user has chosen there. New rows are dated with the year's bounds and filed under that institute.
class IqpcYearSelection {
 public:
  virtual ~IqpcYearSelection() = default;
  virtual int GetSelectediDwgId() const = 0;
  virtual QDate GetSelectdAnsZefroInizio() const = 0;
  virtual QDate GetSelectdAnsZefroFine() const = 0;
};
