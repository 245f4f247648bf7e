#pragma once

// A registry window of the small school on a list of one category, with detail pages made as the window makes them.

#include "qpaTestDetails.h"

#include "host/interaction/ZfScriptedInteraction.h"
#include "registry/shell/qpaFcAnaBase.h"

#include <QTest>
#include <functional>

namespace qpaTestDetails {

struct RegistryWindow : Registry {
  std::unique_ptr<TfmAnaBase> form;
  TZfScriptedInteraction ui;

  // before runs on the small school before the window opens (more rows for the test).
  explicit RegistryWindow(TAnaFilterCAG category = afi_CAG_Alunni,
                          const std::function<void(TZfSQLConnection *)> &before = {})
      : Registry(category) {
    if (before) before(c.get());
    dm.reset();
    form = std::make_unique<TfmAnaBase>();
    form->AnaDB()->SetConnessione(c.get());
    form->AnaDB()->AnaFilterPush(qpaTestFilters::CategoryFilter(category));
    form->AnaDB()->xqcAnaBase->Open();
    form->resize(800, 600);
    form->show();
    form->activateWindow();
    // Focus moves only in the active window; the tests that need it fail by themselves when it is not.
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(form.get());
  }
  TdmModAnaDB *data() const { return form->AnaDB(); }

  template <class T>
  T *page(int person) {
    auto *frame = new T(form.get());
    frame->show();
    data()->SyncDatasetAdd(frame->DataSet());
    if (!data()->xqcAnaBase->Locate(QStringLiteral("iAnaId"), person)) return nullptr;
    data()->SyncDatasets();
    return frame;
  }
};

}  // namespace qpaTestDetails
