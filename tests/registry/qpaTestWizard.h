#pragma once

// Driving the filter wizard from a test as a user would: moves, choices, and what the wizard shows.

#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "registry/filter/qpaFmAnaFilter.h"

#include <QComboBox>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace qpaTestWizard {

using TDrive = std::function<void(TfmAnaFilter *)>;

// Lets the event loop block a few times, so that the idle updates (and the automatic steps) run.
inline void settle() {
  for (int i = 0; i < 6; ++i) {
    QEventLoop loop;
    QTimer::singleShot(15, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

inline QString page(TfmAnaFilter *w) { return w->pcSteps->currentWidget()->objectName(); }

inline void next(TfmAnaFilter *w, QStringList *walked = nullptr) {
  w->buNext->click();
  settle();
  if (walked && w->isVisible()) walked->append(page(w));
}

inline void prior(TfmAnaFilter *w) {
  w->buPrev->click();
  settle();
}

inline void chooseCategory(TfmAnaFilter *w, int cagId) {
  QVERIFY(w->xdsWiz->DataSet()->Locate(QStringLiteral("iCagId"), cagId));
}

inline void chooseLookup(QComboBox *combo, int id) {
  const int at = combo->findData(id);
  QVERIFY2(at > 0, qPrintable(combo->objectName()));
  combo->setCurrentIndex(at);
}

QTreeWidgetItem *node(TfmAnaFilter *w, TNType type, int value) {
  for (QTreeWidgetItemIterator it(w->tvISeCla); *it; ++it) {
    const RNDes data = TfmAnaFilter::NodeData(*it);
    if (data.NType == type && data.Value == value) return *it;
  }
  return nullptr;
}

inline QStringList displayLines(TfmAnaFilter *w) { return w->meDisplay->toPlainText().split(QLatin1Char('\n')); }

inline std::unique_ptr<TAnaFilterSpecList> specificsOf(int cagId, TAnaFilterSpecifics set) {
  auto list = std::make_unique<TAnaFilterSpecList>();
  list->AddObject(QString::number(cagId), std::make_unique<TAnaFilterSpecObj>(set));
  return list;
}

}  // namespace qpaTestWizard
