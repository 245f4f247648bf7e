#include "host/shell/ZfContextBar.h"

#include "host/data/ZfChangeNotices.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfError.h"
#include "host/forms/ZfContextLists.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/controls/ZfAccelerators.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QSignalBlocker>

namespace {

const QString ansSetting = QStringLiteral("ZFUP_AnsId");
const QString dwgSetting = QStringLiteral("ZFUP_DwgId");
const QString anfSetting = QStringLiteral("ZFUP_AnfId");

QComboBox *addSelector(QToolBar *bar, const QString &caption, const QString &name) {
  auto *label = new QLabel(caption, bar);
  label->setObjectName(QStringLiteral("la") + name.mid(2));
  bar->addWidget(label);
  auto *combo = new QComboBox(bar);
  combo->setObjectName(name);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  label->setBuddy(combo);
  bar->addWidget(combo);
  return combo;
}

QVariant storedValue(const QString &setting) {
  try {
    return xgvmGlobalVar.GetValues(setting);
  } catch (const EZfError &) {
    return {};
  }
}

// Selects the stored value, or the default index (and stores it) when the user has none yet.
void selectCurrent(QComboBox *combo, const QString &setting, int defaultIndex) {
  const QVariant stored = storedValue(setting);
  if (!stored.isNull()) {
    combo->setCurrentIndex(combo->findData(stored.toInt()));
    return;
  }
  combo->setCurrentIndex(defaultIndex);
  if (defaultIndex >= 0) xgvmGlobalVar.SetValues(setting, combo->itemData(defaultIndex));
}

}  // namespace

TZfContextBar::TZfContextBar(QWidget *parent) : QToolBar(QStringLiteral("Contesto"), parent) {
  setObjectName(QStringLiteral("tbContesto"));
  cbAnnoScolastico = addSelector(this, QStringLiteral("A&nno scolastico "), QStringLiteral("cbAnnoScolastico"));
  addSeparator();
  cbIstituto = addSelector(this, QStringLiteral("Is&tituto "), QStringLiteral("cbIstituto"));
  addSeparator();
  cbAnnoFinanziario = addSelector(this, QStringLiteral("Anno finan&ziario "), QStringLiteral("cbAnnoFinanziario"));
  connect(cbAnnoScolastico, &QComboBox::activated, this, [this] { choose(cbAnnoScolastico, ansSetting); });
  connect(cbIstituto, &QComboBox::activated, this, [this] { choose(cbIstituto, dwgSetting); });
  connect(cbAnnoFinanziario, &QComboBox::activated, this, [this] { choose(cbAnnoFinanziario, anfSetting); });
  connect(&TZfChangeNotices::Instance(), &TZfChangeNotices::TablesChanged, this, [this](const QStringList &tables) {
    if (connection && connection->Connected() && ZfContextListsChanged(tables))
      ZfTry([this] { Reload(connection); });
  });
}

QString TZfContextBar::Letters() const {
  QString letters;
  for (const QLabel *label : findChildren<QLabel *>())
    if (const QChar letter = ZfAccelerator(label->text()); !letter.isNull()) letters += letter;
  return letters;
}

void TZfContextBar::Reload(TZfSQLConnection *connection) {
  const QSignalBlocker years(cbAnnoScolastico);
  const QSignalBlocker institutes(cbIstituto);
  const QSignalBlocker financial(cbAnnoFinanziario);
  cbAnnoScolastico->clear();
  cbIstituto->clear();
  cbAnnoFinanziario->clear();
  this->connection = connection;
  if (!connection) return;

  const QDate today = QDate::currentDate();
  int yearOfToday = -1;
  for (const TZfSchoolYear &year : ZfLoadSchoolYears(connection)) {
    if (year.dAnsZefroInizio <= today && today <= year.dAnsZefroFine) yearOfToday = cbAnnoScolastico->count();
    cbAnnoScolastico->addItem(year.sAnsAnnoDesc, year.iAnsId);
  }
  for (const TZfInstitute &institute : ZfLoadInstitutes(connection))
    cbIstituto->addItem(institute.sDowLDesc, institute.iDwgId);
  int financialOfToday = -1;
  for (const TZfFinancialYear &year : ZfLoadFinancialYears(connection)) {
    if (year.iAnfValore == today.year()) financialOfToday = cbAnnoFinanziario->count();
    cbAnnoFinanziario->addItem(QString::number(year.iAnfValore), year.iAnfId);
  }
  selectCurrent(cbAnnoScolastico, ansSetting, yearOfToday);
  selectCurrent(cbIstituto, dwgSetting, cbIstituto->count() == 1 ? 0 : -1);
  selectCurrent(cbAnnoFinanziario, anfSetting, financialOfToday);
}

void TZfContextBar::choose(QComboBox *combo, const QString &setting) {
  if (combo->currentIndex() < 0) return;
  if (ZfTry([&] { xgvmGlobalVar.SetValues(setting, combo->currentData()); })) emit Changed();
}
