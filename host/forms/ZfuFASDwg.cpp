#include "host/forms/ZfuFASDwg.h"

#include "host/data/ZfChangeNotices.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "host/forms/ZfContextLists.h"
#include "host/interaction/ZfErrorReport.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int zefroInizioRole = Qt::UserRole + 1;
constexpr int zefroFineRole = Qt::UserRole + 2;

// The host's current value of a ZFUP_ setting, or 0 when it is not set.
int currentValue(const char *name) {
  try {
    const QVariant value = xgvmGlobalVar.GetValues(QLatin1String(name));
    return value.isNull() ? 0 : value.toInt();
  } catch (const EZfError &) {
    return 0;
  }
}

QToolBar *selectorBar(QWidget *parent, const QString &name, const QString &caption, QComboBox *&combo,
                      const QString &comboName) {
  auto *bar = new QToolBar(parent);
  bar->setObjectName(name);
  auto *label = new QLabel(caption, bar);
  label->setObjectName(QStringLiteral("la") + comboName.mid(2));
  bar->addWidget(label);
  combo = new QComboBox(bar);
  combo->setObjectName(comboName);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  label->setBuddy(combo);
  bar->addWidget(combo);
  return bar;
}

}  // namespace

TfmZfuFASDwg::TfmZfuFASDwg(QWidget *owner) : TfmZfChildDB(owner) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *bars = new QHBoxLayout;
  xoaAnnoScolastico = selectorBar(this, QStringLiteral("xoaAnnoScolastico"), QStringLiteral("&Anno scolastico "),
                                  cbAnniScolastici, QStringLiteral("cbAnniScolastici"));
  xoaIstituto = selectorBar(this, QStringLiteral("xoaIstituto"), QStringLiteral("&Istituto "), cbIstituti,
                            QStringLiteral("cbIstituti"));
  bars->addWidget(xoaAnnoScolastico);
  bars->addWidget(xoaIstituto);
  bars->addStretch(1);
  layout->addLayout(bars);
  paClient = new QWidget(this);
  paClient->setObjectName(QStringLiteral("paClient"));
  clientLayout = new QVBoxLayout(paClient);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(paClient, 1);

  // activated: only the user's choice runs the handlers, never the filling.
  connect(cbAnniScolastici, &QComboBox::activated, this, [this] { ZfTry([this] { cbAnniScolasticiChange(); }); });
  connect(cbIstituti, &QComboBox::activated, this, [this] { ZfTry([this] { cbIstitutiChange(); }); });
  connect(&TZfChangeNotices::Instance(), &TZfChangeNotices::TablesChanged, this, [this](const QStringList &tables) {
    if (ZfContextListsChanged(tables)) ZfTry([this] { ReloadSelectors(); });
  });
}

void TfmZfuFASDwg::ReloadSelectors() {
  const QVariant year = cbAnniScolastici->currentData(), institute = cbIstituti->currentData();
  FillcbAnniScolastici();
  FillcbIstituti();
  // The window stays on the year and institute it shows while they are still offered.
  const auto keep = [](QComboBox *combo, const QVariant &value) {
    const int at = value.isValid() ? combo->findData(value) : -1;
    if (at < 0) return value.isValid();
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(at);
    return false;
  };
  if (keep(cbAnniScolastici, year)) cbAnniScolasticiChange();
  if (keep(cbIstituti, institute)) cbIstitutiChange();
}

TZfSQLConnection *TfmZfuFASDwg::Connection() const { return connection ? connection : qqoZfGlobConn; }

int TfmZfuFASDwg::GetSelectediAnsId() const {
  return cbAnniScolastici->currentIndex() < 0 ? 0 : cbAnniScolastici->currentData().toInt();
}

int TfmZfuFASDwg::GetSelectediDwgId() const {
  return cbIstituti->currentIndex() < 0 ? 0 : cbIstituti->currentData().toInt();
}

QDate TfmZfuFASDwg::GetSelectedAnsZefroInizio() const {
  return cbAnniScolastici->currentData(zefroInizioRole).toDate();
}

QDate TfmZfuFASDwg::GetSelectedAnsZefroFine() const { return cbAnniScolastici->currentData(zefroFineRole).toDate(); }

void TfmZfuFASDwg::FillcbAnniScolastici() {
  const QSignalBlocker block(cbAnniScolastici);
  cbAnniScolastici->clear();
  if (!Connection()) return;
  for (const TZfSchoolYear &year : ZfLoadSchoolYears(Connection())) {
    cbAnniScolastici->addItem(year.sAnsAnnoDesc, year.iAnsId);
    const int index = cbAnniScolastici->count() - 1;
    cbAnniScolastici->setItemData(index, year.dAnsZefroInizio, zefroInizioRole);
    cbAnniScolastici->setItemData(index, year.dAnsZefroFine, zefroFineRole);
  }
  cbAnniScolastici->setCurrentIndex(cbAnniScolastici->findData(currentValue("ZFUP_AnsId")));
}

void TfmZfuFASDwg::FillcbIstituti() {
  const QSignalBlocker block(cbIstituti);
  cbIstituti->clear();
  if (!Connection()) return;
  for (const TZfInstitute &institute : ZfLoadInstitutes(Connection()))
    cbIstituti->addItem(institute.sDowLDesc, institute.iDwgId);
  cbIstituti->setCurrentIndex(cbIstituti->findData(currentValue("ZFUP_DwgId")));
}

void TfmZfuFASDwg::cbAnniScolasticiChange() {}

void TfmZfuFASDwg::cbIstitutiChange() {}

void TfmZfuFASDwg::FormShow() {
  TfmZfChildDB::FormShow();
  FillcbAnniScolastici();
  FillcbIstituti();
}
