#include "registry/frames/qpaAnaBaseFormIntf.h"

#include "host/db/ZfError.h"
#include "registry/data/qpaUKonst.h"

#include <QObject>

IAnaBaseForm *TestOwnerCorrectType(QObject *owner, const QString &className) {
  if (auto *form = qobject_cast<IAnaBaseForm *>(owner)) return form;
  throw EZfInternalError(qpaUKonst::_qpa_00901().replace(QLatin1String("%s"), className));
}
