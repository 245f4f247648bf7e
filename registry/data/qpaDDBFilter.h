#pragma once

#include "registry/data/qpaMAttTypes.h"

#include <QObject>
#include <QString>
#include <QtPlugin>

class TdmModAnaDB;

// The ORDER BY keys the filter wizard offers, in the order of its choices.
extern const QString AnaOrdersBy[4];
// The condition fragments the filter wizard composes into a filter's SqlWhere, by index; %d and %s are filled
// with Format.
extern const QString AnaFilters[19];

// One entry of a registry window's filter stack.
class TAnaFilterStruct {
 public:
  explicit TAnaFilterStruct(const TAnaFilter &filter) : Filtro(filter) {}

  TAnaFilter Filtro;

  // The person that was current when the next filter was pushed on top; -1 until then.
  int GetStoredPK() const { return storedPK; }
  void SetStoredPK(int key) { storedPK = key; }
  // Position in the stack, refreshed each time the stack hands the entry out.
  int StackIndex() const { return stackIndex; }
  void SetStackIndex(int index) { stackIndex = index; }

  // The person list's statement: SqlSelect, a blank and SqlWhere, with runs of blanks collapsed.
  QString GetMainQuery() const;

 private:
  int storedPK = -1;
  int stackIndex = -1;
};

// What the registry data module needs of the filter wizard, the dialog it creates by the class name
// "TfmAnaFilter": the wizard is a QDialog that also implements this interface. It does not free itself when it
// closes: the data module reads the result and then frees it.
class IAnaFilterWizard {
 public:
  virtual ~IAnaFilterWizard() = default;
  // The data module whose category list and connection the wizard reads.
  virtual void SetDBDatamodule(TdmModAnaDB *dataModule) = 0;
  // The categories the user may choose and the specifics of each (specifics may be null).
  virtual void SetCags(TAnaFilterCAGs categories, const TAnaFilterSpecList *specifics) = 0;
  // The only category allowed, or -1 when several are; valid once SetCags has run.
  virtual int SingleCategory() const = 0;
  // The filter the user applied; valid once the dialog has closed with OK.
  virtual TAnaFilter Filter() const = 0;
};

#define IAnaFilterWizard_iid "it.segreteria.qpaVBase.IAnaFilterWizard/1"
Q_DECLARE_INTERFACE(IAnaFilterWizard, IAnaFilterWizard_iid)
