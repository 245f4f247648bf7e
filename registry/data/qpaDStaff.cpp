#include "registry/data/qpaDStaff.h"

#include "host/db/ZfField.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfFieldValue.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryProp.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfInteraction.h"
#include "registry/data/qpaDAux.h"

#include <QCoreApplication>

namespace qpaDStaff {

const char *const InstitutesSql =
    "SELECT DOW.IDWGID, DOW.SDOWLDESC FROM VDOW_DATAOWNER DOW WHERE (DOW.IDOWID IS NULL OR NOT EXISTS (SELECT 1 FROM "
    "TDWG_DATAOWNERGRP MAIN WHERE MAIN.IDOWID_P = DOW.IDOWID_P AND MAIN.IDOWID IS NULL AND MAIN.DDELETE IS NULL)) AND "
    "(##WHERE##)";

QVariant Institute(TZfSQLConnection *connection) {
  try {
    bool ok = false;
    const int dwgId = xgvmGlobalVar.GetValues(QStringLiteral("ZFUP_DwgId")).toString().trimmed().toInt(&ok);
    if (ok && dwgId > 0) return AggregateiDwgId(dwgId, connection);
    // Without an institute chosen, a school with a single live institute has no choice to make.
    TZfQuery only(connection);
    only.SetSQL(QStringLiteral("SELECT MIN(IDWGID), COUNT(*) FROM (%1)")
                    .arg(QString::fromLatin1(InstitutesSql).replace(QLatin1String("##WHERE##"), QLatin1String("1 = 1"))));
    only.Open();
    if (!only.Eof() && only.Fields(1).AsInteger() == 1) return only.Fields(0).AsInteger();
  } catch (const EZfError &) {
    // The staff row is written without institute; the staff page lets the user give it.
  }
  return ZfNullOf(TZfFieldType::Integer);
}

void FillNewRow(TZfQueryProp &prop, TZfSQLConnection *connection) {
  TdmAux::ControllaParametro(prop, QStringLiteral("IDWGID"), Institute(connection));
  const int answer = ZfMessageBox(
      QCoreApplication::translate("qpaDStaff",
                                  "Il nuovo membro del personale è un docente?\n\n"
                                  "Sì: docente.   No: personale ATA (amministrativo, tecnico, ausiliario)."),
      MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) ZfAbort();
  TdmAux::ControllaParametro(prop, QStringLiteral("IDCTID"), answer == IDYES ? Teacher : Administrative);
}

void CheckRow(TZfQueryProp &prop) {
  if (prop.Kind() != TZfQueryProp::Update) return;
  if (!prop.Values().GetValByNames(QStringLiteral("IDCTID")).isNull()) return;
  ZfMessageBox(QCoreApplication::translate("qpaDStaff", "Indicare se il membro del personale è docente o ATA."),
               MB_OK | MB_ICONWARNING);
  ZfAbort();
}

}  // namespace qpaDStaff
