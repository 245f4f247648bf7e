#include "classes/frames/qpcRAnniScol.h"

#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfRecordAction.h"
#include "host/data/ZfQueryCollection.h"

#include <QFormLayout>

TfrqpcAnniScol::TfrqpcAnniScol(QWidget *owner) : TfrZfDBRWGrid(owner) {
  xacInsert->setVisible(false);
  xacInsert->SetLocked(true);
  xacDelete->setVisible(false);
  xacDelete->SetLocked(true);

  grFrame->AddColumn(QStringLiteral("sAnsAnnoDesc"), QStringLiteral("Anno scolastico"), 140);
  grFrame->AddColumn(QStringLiteral("dAnsInizio"), QStringLiteral("Data inizio"), 110);
  grFrame->AddColumn(QStringLiteral("dAnsFine"), QStringLiteral("Data fine"), 110);

  auto *layout = new QFormLayout(tsDetail);
  xdeAnnoScol = new TZfDBEdit(tsDetail);
  xdeAnnoScol->setObjectName(QStringLiteral("xdeAnnoScol"));
  xdeAnnoScol->SetDataSource(xdsMain);
  xdeAnnoScol->SetDataField(QStringLiteral("sAnsAnnoDesc"));
  xdeAnnoScol->SetReadOnly(true);
  layout->addRow(QStringLiteral("Anno scolastico"), xdeAnnoScol);
  auto date = [this, layout](const char *name, const char *field, const QString &label) {
    auto *edit = new TZfDBDateEdit(tsDetail);
    edit->setObjectName(QLatin1String(name));
    edit->SetDataSource(xdsMain);
    edit->SetDataField(QLatin1String(field));
    edit->OnValidate = [this](QWidget *sender, bool &valid, QString &message) {
      xddDateValidate(sender, valid, message);
    };
    layout->addRow(label, edit);
    return edit;
  };
  xddStart = date("xddStart", "dAnsInizio", QStringLiteral("Data inizio"));
  xddEnd = date("xddEnd", "dAnsFine", QStringLiteral("Data fine"));
}

void TfrqpcAnniScol::xddDateValidate(QWidget *sender, bool &valid, QString &message) {
  TZfQueryCollection *dataSet = DataSet();
  if (!dataSet || !dataSet->Active() || dataSet->IsEmpty()) return;
  int year = dataSet->FieldByName(QStringLiteral("iAnsValore")).AsInteger();
  QString which = QStringLiteral("inizio");
  if (sender && sender->objectName() == QLatin1String("xddEnd")) {
    which = QStringLiteral("fine");
    year += 1;
  }
  auto *edit = qobject_cast<TZfDBDateEdit *>(sender);
  const QDate date = edit ? edit->Date() : QDate();
  if (!date.isValid() || date.year() != year) {
    valid = false;
    message = QStringLiteral("La data di %1 anno scolastico dev'essere interna all'anno %2.").arg(which).arg(year);
    return;
  }
  // The calendar year alone lets a start before the year's period through (15/01 of the year it begins in).
  const QDate periodStart = dataSet->FieldByName(QStringLiteral("dAnsZefroInizio")).AsDate();
  const QDate periodEnd = dataSet->FieldByName(QStringLiteral("dAnsZefroFine")).AsDate();
  if ((periodStart.isValid() && date < periodStart) || (periodEnd.isValid() && date > periodEnd)) {
    valid = false;
    const QString format = QStringLiteral("dd/MM/yyyy");
    message = QStringLiteral("Le date delle lezioni devono cadere nel periodo dell'anno scolastico (%1 - %2).")
                  .arg(periodStart.toString(format), periodEnd.toString(format));
  }
}
