#include "host/interaction/ZfHelp.h"

#include <QApplication>

#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const char *const helpRoot = ":/help/";

bool pageExists(const QString &name) { return QFileInfo::exists(QLatin1String(helpRoot) + name); }

QUrl pageUrl(const QString &name) { return QUrl(QStringLiteral("qrc:/help/") + name); }

}  // namespace

TZfHelpTopic::~TZfHelpTopic() = default;

void TZfHelpTopic::ShowHelp() const { ZfShowHelp(helpFile, helpContext); }

QUrl ZfHelpPage(const QString &helpFile, int helpContext) {
  QString base = QFileInfo(helpFile).completeBaseName();
  if (base.isEmpty()) base = QStringLiteral("segreteria");
  const QString topic = QStringLiteral("%1-%2.html").arg(base).arg(helpContext);
  if (helpContext > 0 && pageExists(topic)) return pageUrl(topic);
  const QString whole = base + QStringLiteral(".html");
  if (pageExists(whole)) return pageUrl(whole);
  return pageUrl(QStringLiteral("index.html"));
}

QUrl ZfShowHelp(const QString &helpFile, int helpContext) {
  const QUrl page = ZfHelpPage(helpFile, helpContext);
  TfmZfHelp::Instance()->ShowPage(page);
  return page;
}

namespace {

QPointer<QWidget> &helpOwner() {
  static QPointer<QWidget> owner;
  return owner;
}

}  // namespace

void ZfSetHelpOwner(QWidget *owner) { helpOwner() = owner; }

TfmZfHelp *TfmZfHelp::Instance() {
  static QPointer<TfmZfHelp> window;
  if (!window) window = new TfmZfHelp(helpOwner());
  return window;
}

TfmZfHelp::TfmZfHelp(QWidget *parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("fmZfHelp"));
  setWindowTitle(QStringLiteral("Guida di Segreteria"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(720, 560);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *tools = new QToolBar(this);
  tools->setObjectName(QStringLiteral("tbHelpTools"));
  tbHelp = new QTextBrowser(this);
  tbHelp->setObjectName(QStringLiteral("tbHelp"));
  tbHelp->setOpenExternalLinks(true);
  tools->addAction(QStringLiteral("Indietro"), tbHelp, &QTextBrowser::backward);
  tools->addAction(QStringLiteral("Avanti"), tbHelp, &QTextBrowser::forward);
  tools->addAction(QStringLiteral("Indice"), this, [this] { ShowPage(pageUrl(QStringLiteral("index.html"))); });
  layout->addWidget(tools);
  layout->addWidget(tbHelp);
}

void TfmZfHelp::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TfmZfHelp::ShowPage(const QUrl &page) {
  // A modal dialog blocks every window but its own children: help asked for from it belongs to it meanwhile.
  QWidget *owner = QApplication::activeModalWidget();
  if (!owner || owner == this) owner = helpOwner();
  if (parentWidget() != owner) {
    const QRect geometry = this->geometry();
    setParent(owner, Qt::Window);
    setGeometry(geometry);
  }
  tbHelp->setSource(page);
  show();
  raise();
  activateWindow();
}

QUrl TfmZfHelp::CurrentPage() const { return tbHelp->source(); }
