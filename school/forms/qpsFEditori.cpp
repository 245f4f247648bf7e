#include "school/forms/qpsFEditori.h"

#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/interaction/ZfErrorReport.h"
#include "school/forms/qpsUContext.h"
#include "school/frames/qpsRAnni.h"
#include "school/frames/qpsRIstituti.h"
#include "school/frames/qpsRSedi.h"

#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Opens the frame's list and lets the main window's selectors follow its saves.
void start(TfrqpsEditGrid *frame) {
  frame->OnSaved = [frame] { QpsReloadContext(frame->Connection()); };
  ZfTry([frame] { frame->OpenList(); });
}

}  // namespace

TfmqpsIstituti::TfmqpsIstituti(QWidget *owner) : TfmZfChildDB(owner) {
  setObjectName(QStringLiteral("fmqpsIstituti"));
  setWindowTitle(QStringLiteral("Istituti"));
  SetHelpFile(QStringLiteral("Scuola.chm"));
  auto *layout = new QVBoxLayout(this);
  pcIstituti = new QTabWidget(this);
  pcIstituti->setObjectName(QStringLiteral("pcIstituti"));
  layout->addWidget(pcIstituti);
  frIstituti = new TfrqpsIstituti(pcIstituti);
  frIstitutiPrincipali = new TfrqpsIstitutiPrincipali(pcIstituti);
  pcIstituti->addTab(frIstituti, QStringLiteral("Istituti"));
  pcIstituti->addTab(frIstitutiPrincipali, QStringLiteral("Istituti principali"));
  start(frIstituti);
  start(frIstitutiPrincipali);
  // A main institute added on its page is offered at once by the institutes' lookup.
  connect(pcIstituti, &QTabWidget::currentChanged, this, [this] {
    if (pcIstituti->currentWidget() == frIstituti && frIstituti->xqcMain->State() == TZfDataSetState::Browse)
      ZfTry([this] { frIstituti->OpenList(); });
  });
  RefreshFrameList();
  resize(900, 560);
}

TfmqpsSedi::TfmqpsSedi(QWidget *owner) : TfmZfChildDB(owner) {
  setObjectName(QStringLiteral("fmqpsSedi"));
  setWindowTitle(QStringLiteral("Sedi"));
  SetHelpFile(QStringLiteral("Scuola.chm"));
  auto *layout = new QVBoxLayout(this);
  auto *split = new QSplitter(Qt::Vertical, this);
  split->setObjectName(QStringLiteral("spSedi"));
  layout->addWidget(split);
  frSedi = new TfrqpsSedi(split);
  frSediIstituti = new TfrqpsSediIstituti(split);
  split->addWidget(frSedi);
  split->addWidget(frSediIstituti);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  start(frSedi);
  frSediIstituti->OnSaved = [this] { QpsReloadContext(frSediIstituti->Connection()); };
  auto follow = [this] {
    TZfQueryCollection *sites = frSedi->xqcMain;
    const int site = sites->Active() && !sites->IsEmpty() && sites->State() != TZfDataSetState::Insert
                         ? sites->FieldByName(QStringLiteral("iSedId")).AsInteger()
                         : 0;
    ZfTry([this, site] { frSediIstituti->ShowSite(site); });
  };
  connect(frSedi->xqcMain, &TZfQueryCollection::CurrentChanged, this, follow);
  connect(frSedi->xqcMain, &TZfQueryCollection::DataSetChanged, this, follow);
  connect(frSedi->xqcMain, &TZfQueryCollection::StateChanged, this, follow);
  follow();
  RefreshFrameList();
  resize(900, 620);
}

TfmqpsAnniScolastici::TfmqpsAnniScolastici(QWidget *owner) : TfmZfChildDB(owner) {
  setObjectName(QStringLiteral("fmqpsAnniScolastici"));
  setWindowTitle(QStringLiteral("Anni scolastici"));
  SetHelpFile(QStringLiteral("Scuola.chm"));
  auto *layout = new QVBoxLayout(this);
  frAnniScolastici = new TfrqpsAnniScolastici(this);
  layout->addWidget(frAnniScolastici);
  start(frAnniScolastici);
  RefreshFrameList();
  resize(860, 480);
}

TfmqpsAnniFinanziari::TfmqpsAnniFinanziari(QWidget *owner) : TfmZfChildDB(owner) {
  setObjectName(QStringLiteral("fmqpsAnniFinanziari"));
  setWindowTitle(QStringLiteral("Anni finanziari"));
  SetHelpFile(QStringLiteral("Scuola.chm"));
  auto *layout = new QVBoxLayout(this);
  frAnniFinanziari = new TfrqpsAnniFinanziari(this);
  layout->addWidget(frAnniFinanziari);
  start(frAnniFinanziari);
  RefreshFrameList();
  resize(420, 420);
}
