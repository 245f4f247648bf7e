#include "host/frames/ZfFrameDBRWGrid.h"

#include "host/controls/ZfDBGrid.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TfrZfDBRWGrid::TfrZfDBRWGrid(QWidget *owner) : TfrZfDBRW(owner) {
  pcMain = new QTabWidget(paClient);
  pcMain->setObjectName(QStringLiteral("pcMain"));
  pcMain->tabBar()->hide();
  // Without its tabs the page control is no Tab stop: the keys would stop on a bar no one sees.
  pcMain->setFocusPolicy(Qt::NoFocus);
  pcMain->setDocumentMode(true);
  tsGrid = new QWidget;
  tsGrid->setObjectName(QStringLiteral("tsGrid"));
  auto *gridLayout = new QVBoxLayout(tsGrid);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  grFrame = new TZfDBGrid(tsGrid);
  grFrame->setObjectName(QStringLiteral("grFrame"));
  grFrame->SetDataSource(xdsMain);
  gridLayout->addWidget(grFrame);
  tsDetail = new QWidget;
  tsDetail->setObjectName(QStringLiteral("tsDetail"));
  pcMain->addTab(tsGrid, QStringLiteral("Elenco"));
  pcMain->addTab(tsDetail, QStringLiteral("Dettaglio"));
  ClientLayout()->addWidget(pcMain);

  grFrame->BeforeRowChange = [this] { return CheckUnsaved(); };
  connect(grFrame, &TZfDBGrid::DetailRequested, this, [this] {
    if (!detailEnabled) return;
    ShowDetail();
    FocusDetail();
  });
}

void TfrZfDBRWGrid::ShowGrid() {
  pcMain->setCurrentWidget(tsGrid);
  grFrame->setFocus(Qt::OtherFocusReason);
}

void TfrZfDBRWGrid::ShowDetail() {
  if (detailEnabled) pcMain->setCurrentWidget(tsDetail);
}

bool TfrZfDBRWGrid::GridShown() const { return pcMain->currentWidget() == tsGrid; }

void TfrZfDBRWGrid::SetDetailEnabled(bool on) {
  detailEnabled = on;
  tsDetail->setEnabled(on);
  if (!on) pcMain->setCurrentWidget(tsGrid);
}

void TfrZfDBRWGrid::FocusDetail() {
  for (QWidget *w = tsDetail->nextInFocusChain(); w && w != tsDetail; w = w->nextInFocusChain()) {
    if (!tsDetail->isAncestorOf(w)) continue;
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(tsDetail)) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

void TfrZfDBRWGrid::xacInsertExecute() {
  TfrZfDBRW::xacInsertExecute();
  if (xdsMain->State() == TZfDataSource::dsBrowse || !detailEnabled) return;
  ShowDetail();
  FocusDetail();
}

void TfrZfDBRWGrid::xacEditExecute() {
  TfrZfDBRW::xacEditExecute();
  if (!detailEnabled) return;
  ShowDetail();
  FocusDetail();
}

void TfrZfDBRWGrid::xdsMainStateChange() {
  TfrZfDBRW::xdsMainStateChange();
  const int state = xdsMain->State();
  // An edit started from the list (by the program, or by typing in a read-only grid) goes on in the detail;
  // one started in the detail or in an editable grid stays where the user is.
  if (state != TZfDataSource::dsBrowse && lastState == TZfDataSource::dsBrowse && detailEnabled && GridShown() &&
      grFrame->ReadOnly()) {
    ShowDetail();
    FocusDetail();
  }
  lastState = state;
}
