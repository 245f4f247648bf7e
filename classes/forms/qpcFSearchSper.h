#pragma once

#include "host/forms/ZfSearch.h"

class QComboBox;

/// The search of experimental programmes and specialisations: the programmes valid in the school year, of one
/// school type at a time (chosen in cbSchoolType; by default the type of the institute's open site). The class
/// frame sets it up through the meta-object.
class TfmQpcSearchSper : public TfmZfSearch {
  Q_OBJECT

 public:
  explicit TfmQpcSearchSper(QWidget *owner = nullptr);

  void SetDBConnection(TZfSQLConnection *connection) override;
  /// The institute whose site gives the default school type; 0 or less: the host's current institute.
  Q_INVOKABLE void SetDataOwner(int dwgId) { dataOwner = dwgId; }
  /// Shows the programmes of the school type; an empty code means the institute's default type.
  Q_INVOKABLE void SetSchoolTypeCod(const QString &code);
  QString SchoolTypeCod() const { return schoolTypeCod; }
  void RefreshSperimentaz(const QString &code);
  /// The school type of the institute's open site: letters 3 and 4 of its ministry code; empty without one.
  QString GetDefaultSchoolType(int dwgId) const;

  QComboBox *cbSchoolType;

 protected:
  void FormActivate() override;

 private:
  void fillSchoolTypes(TZfSQLConnection *connection);
  void cbSchoolTypeChange();

  QString schoolTypeCod;
  int dataOwner = 0;
};
