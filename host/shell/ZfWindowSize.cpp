#include "host/shell/ZfWindowSize.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>
#include <algorithm>

QSize ZfFittingSize(const QWidget *window, const QSize &room) {
  QSize wanted = window->sizeHint().expandedTo(window->minimumSizeHint());
  // A list wants the width of all its columns; the window grows by what its list lacks.
  for (const QTableView *list : window->findChildren<QTableView *>()) {
    if (!list->isVisibleTo(window) || !list->model()) continue;
    const QHeaderView *header = list->horizontalHeader();
    int columns = 0;
    for (int i = 0; i < header->count(); ++i)
      if (!header->isSectionHidden(i)) columns += header->sectionSize(i);
    const int needed = columns + list->verticalHeader()->width() + list->verticalScrollBar()->sizeHint().width() +
                       2 * list->frameWidth();
    wanted.rwidth() = std::max(wanted.width(), wanted.width() - list->sizeHint().width() + needed);
  }
  // Not less than a window a secretary can work in, never more than the room there is.
  return wanted.expandedTo(QSize(720, 520)).boundedTo(room);
}
