#include "registry/shell/qpaFcAnaBase.h"

#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaUKonst.h"

TfmAnaBase::TfmAnaBase(QWidget *owner) : TfmZfChildDBAna(owner) {
  setObjectName(QStringLiteral("fmAnaBase"));
  dmModAnaDB = new TdmModAnaDB(this);
  dmModAnaDB->setObjectName(QStringLiteral("dmModAnaDB"));
  if (qqoZfGlobConn) dmModAnaDB->SetConnessione(qqoZfGlobConn);
}

TfmAnaBase::~TfmAnaBase() = default;

void TfmAnaBase::SetDirectAnaFilter(const TAnaFilter &filter) { directFilter = filter; }

TfmAnaBase *TestOwnerCorrectType(QObject *owner, const QString &className) {
  if (auto *form = qobject_cast<TfmAnaBase *>(owner)) return form;
  throw EZfInternalError(qpaUKonst::_qpa_00901().replace(QLatin1String("%s"), className));
}
