#pragma once

#include "host/data/ZfQueryCollection.h"  // the data source and the grid frame need the whole classes
#include "host/data/ZfDataSource.h"
#include "host/frames/ZfFrameDBRWGridAna.h"

#include <QPointer>

class TdmModAnaDB;
class IAnaBaseForm;
class TZfDBLookupEdit;

// What tells a telephone's uses from an e-mail address's.
struct TAnaContactTipKind {
  QString className;   // "TfrAnaTelTip"
  QString listName;    // its own list, "xqcTelTip"
  QString table;       // "TTETTEL"
  QString keyColumn;   // "ITETTELID"
  QString ownerColumn; // "ITELID": the number or address the use belongs to
  QString ownerParam;  // "iTelID"
  QString scopes;      // "0,2": the scopes of TTET_TIPIEMLTEL the uses come from
  QString select;      // the list's statement
};

// The uses (categories and services) a telephone number or an e-mail address is enabled for: added from the uses
// of the current category (or of every category) and removed; only a saved number or address can have them.
class TfrAnaContactTip : public TfrZfDBRWGridAna {
  Q_OBJECT

 public:
  TfrAnaContactTip(QWidget *owner, const TAnaContactTipKind &kind);
  ~TfrAnaContactTip() override;

  // Connects the list to the window's data module, which keeps its person in step.
  void SetFormAnaBase(IAnaBaseForm *form);
  // Follows the owning row: the category of the uses offered and the number or address (0 or less: none saved).
  void QueryParamValues(int category, int ownerId);
  int OwnerId() const { return ownerId; }
  int Category() const { return category; }

  TZfQueryCollection *xqcTip;
  TZfDBLookupEdit *xdlLook;

 private:
  void beforeExec(TZfQueryProp &prop, bool &first, bool &execute);
  void setLookupCategory(int value);

  TAnaContactTipKind kind;
  QPointer<TdmModAnaDB> dataModule;
  int ownerId = -1;
  int category = -1;
};
