#include "school/forms/qpsUContext.h"

#include "host/interaction/ZfErrorReport.h"
#include "host/shell/ZfContextBar.h"

#include <QApplication>

void QpsReloadContext(TZfSQLConnection *connection) {
  for (QWidget *top : QApplication::topLevelWidgets()) {
    auto *bar = qobject_cast<TZfContextBar *>(top);
    if (!bar) bar = top->findChild<TZfContextBar *>();
    if (!bar) continue;
    ZfTry([&] { bar->Reload(connection); });
    // The status bar shows the same choices.
    emit bar->Changed();
  }
}
