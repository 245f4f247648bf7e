#include "school/plugin/qpsMActivations.h"

#include "host/data/ZfConstraintMessage.h"
#include "host/data/ZfQueryCollection.h"
#include "host/forms/ZfAttForm.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfErrorReport.h"
#include "school/data/qpsDNewSchool.h"
#include "school/forms/qpsFEditori.h"
#include "school/forms/qpsFNuovaScuola.h"
#include "school/forms/qpsFPassaggio.h"
#include "school/forms/qpsFSituazioni.h"
#include "school/frames/qpsREditGrid.h"

#include <utility>

namespace {

const QStringList classNames = {QStringLiteral("TfmqpsIstituti"),       QStringLiteral("TfmqpsSedi"),
                                QStringLiteral("TfmqpsAnniScolastici"), QStringLiteral("TfmqpsAnniFinanziari"),
                                QStringLiteral("TfmqpsSituazioni"),     QStringLiteral("TfmqpsNuovaScuola"),
                                QStringLiteral("TfmqpsPassaggio")};

}  // namespace

namespace {

// How the messages of a refused save name the school's own tables.
const std::pair<const char *, const char *> tableCaptions[] = {
    {"TDOW_DATAOWNER", "istituti"},           {"TDWG_DATAOWNERGRP", "istituti"},
    {"TSED_SEDI", "sedi"},                    {"TDWGSED", "sedi degli istituti"},
    {"TANS_ANNISCOLAST", "anni scolastici"}, {"TANF_ANNIFINANZ", "anni finanziari"},
};

}  // namespace

void QpsRegisterClasses() {
  for (const auto &[table, caption] : tableCaptions)
    ZfSetTableCaption(QLatin1String(table), QString::fromUtf8(caption));
  RegisterClass<TfmqpsIstituti>(classNames[0]);
  RegisterClass<TfmqpsSedi>(classNames[1]);
  RegisterClass<TfmqpsAnniScolastici>(classNames[2]);
  RegisterClass<TfmqpsAnniFinanziari>(classNames[3]);
  RegisterClass<TfmqpsSituazioni>(classNames[4]);
  RegisterClass<TfmqpsNuovaScuola>(classNames[5]);
  RegisterClass<TfmqpsPassaggio>(classNames[6]);
}

void QpsUnregisterClasses() {
  for (const auto &[table, caption] : tableCaptions) ZfClearTableCaption(QLatin1String(table));
  for (const QString &name : classNames) UnRegisterClass(name);
}

TdmqpsActivations::TdmqpsActivations(TZfSQLConnection *connection, QObject *owner)
    : QObject(owner), connection(connection) {
  setObjectName(QStringLiteral("dmqpsActivations"));
  xafIstituti = command(QStringLiteral("xafIstituti"), QStringLiteral("&Istituti"), classNames[0], 1);
  xafSedi = command(QStringLiteral("xafSedi"), QStringLiteral("&Sedi"), classNames[1], 2);
  xafAnniScolastici =
      command(QStringLiteral("xafAnniScolastici"), QStringLiteral("Anni s&colastici"), classNames[2], 3);
  xafAnniFinanziari =
      command(QStringLiteral("xafAnniFinanziari"), QStringLiteral("Anni &finanziari"), classNames[3], 4);
  xafSituazioni = command(QStringLiteral("xafSituazioni"), QStringLiteral("&Alunni nelle classi"), classNames[4], 5);
  xafPassaggio = command(QStringLiteral("xafPassaggio"), QStringLiteral("&Passaggio al nuovo anno"), classNames[6], 6);
  xafNuovaScuola = command(QStringLiteral("xafNuovaScuola"), QStringLiteral("&Nuova scuola..."), classNames[5], 0);
  xafNuovaScuola->SetModalForm(true);
  // Windows already open show the school the guide has just created (lists being edited are left alone).
  xafNuovaScuola->AfterExecute = [this](TZfAttForm *) {
    for (TZfAttForm *editor : {xafIstituti, xafSedi, xafAnniScolastici, xafAnniFinanziari})
      for (QWidget *form : editor->Forms())
        for (TfrqpsEditGrid *frame : form->findChildren<TfrqpsEditGrid *>())
          if (frame->xqcMain->State() == TZfDataSetState::Browse) ZfTry([frame] { frame->OpenList(); });
    for (QWidget *form : xafSituazioni->Forms())
      if (auto *placements = qobject_cast<TfmqpsSituazioni *>(form)) ZfTry([placements] { placements->Reload(); });
  };
}

TZfAttForm *TdmqpsActivations::command(const QString &name, const QString &caption, const QString &formClass,
                                       int order) {
  auto *form = new TZfAttForm(this);
  form->setObjectName(name);
  form->SetCaption(caption);
  form->SetClasseForm(formClass);
  form->SetOrder(order);
  form->SetMultipleInstance(false);
  commands << form;
  return form;
}

void TdmqpsActivations::OfferNewSchool() {
  bool missing = false;
  if (!connection || !ZfTry([&] { missing = QpsSchoolMissing(connection); }) || !missing) return;
  ZfTry([this] { xafNuovaScuola->Execute(); });
}
