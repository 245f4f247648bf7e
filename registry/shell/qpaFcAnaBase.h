#pragma once

#include "host/forms/ZfChildDBAna.h"
#include "registry/data/qpaMAttTypes.h"

#include <QString>

class TdmModAnaDB;
class QObject;

// The registry window: the filtered person list with the current person's identity data on top, the detail pages
// of the current filter's category below. Each window owns its registry data module; its frames reach the data
// through AnaDB().
class TfmAnaBase : public TfmZfChildDBAna {
  Q_OBJECT

 public:
  explicit TfmAnaBase(QWidget *owner = nullptr);
  ~TfmAnaBase() override;

  // The window's registry data module (never nullptr while the window exists).
  TdmModAnaDB *AnaDB() const { return dmModAnaDB; }

  // Makes the filter pending; it is applied at the next idle moment.
  void SetDirectAnaFilter(const TAnaFilter &filter);
  // The pending direct filter (category afi_CAG_None when none is pending).
  const TAnaFilter &PendingDirectFilter() const { return directFilter; }

 private:
  TdmModAnaDB *dmModAnaDB = nullptr;
  TAnaFilter directFilter;
};

// The registry form that owns a frame of class className; raises the _qpa_00901 error (EZfInternalError) when
// owner is not a TfmAnaBase.
TfmAnaBase *TestOwnerCorrectType(QObject *owner, const QString &className);
