#pragma once

#include "registry/frames/qpaRAnaDetail.h"

class TZfDBCheckBox;
class TZfDBLookupEdit;

// The staff data of a member of staff ("Dati del personale"): the institute, whether a teacher or administrative
// staff, in service or not, the qualification and the payroll category. The row comes and goes with the staff
// category, so the page only changes it.
class TfrAnaPer : public TfrAnaDetail {
  Q_OBJECT

 public:
  explicit TfrAnaPer(QWidget *owner = nullptr);

  TZfDBLookupEdit *xdlDwg;
  TZfDBLookupEdit *xdlDct;
  TZfDBCheckBox *xdcStabPer;
  TZfDBLookupEdit *xdlQuap;
  TZfDBLookupEdit *xdlCal;

 protected:
  bool InsertAllowed() const override { return false; }

 private:
  TZfDBLookupEdit *lookup(const char *name, const QString &caption, const char *sql, const char *keyField,
                          const char *listField, const char *dataField);
};
