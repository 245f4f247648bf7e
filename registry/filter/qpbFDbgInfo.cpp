#include "registry/filter/qpbFDbgInfo.h"

#include "host/interaction/ZfInteraction.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

TfmDbgInfo::TfmDbgInfo(QWidget *owner) : QDialog(owner) {
  setObjectName(QStringLiteral("fmDbgInfo"));
  setWindowTitle(QStringLiteral("Debug Info"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(640, 420);
  auto *layout = new QVBoxLayout(this);

  paTitle = new QLabel(QStringLiteral("xxx"), this);
  paTitle->setObjectName(QStringLiteral("paTitle"));
  paTitle->setFrameShape(QFrame::Panel);
  paTitle->setAlignment(Qt::AlignCenter);
  layout->addWidget(paTitle);

  meOut = new QPlainTextEdit(this);
  meOut->setObjectName(QStringLiteral("meOut"));
  meOut->setReadOnly(true);
  meOut->setLineWrapMode(QPlainTextEdit::NoWrap);
  meOut->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  meOut->setFont(font);
  layout->addWidget(meOut, 1);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto *buttons = new QHBoxLayout(Panel1);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addStretch(1);
  buClose = new QPushButton(QStringLiteral("Chiudi"), Panel1);
  buClose->setObjectName(QStringLiteral("buClose"));
  buClose->setDefault(true);
  buttons->addWidget(buClose);
  layout->addWidget(Panel1);
  connect(buClose, &QPushButton::clicked, this, [this] { done(IDOK); });
}

void TfmDbgInfo::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (QScreen *screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  buClose->setFocus(Qt::OtherFocusReason);
}

void ShowDebugInfo(const QString &title, const QStringList &lines) {
  auto viewer = std::make_unique<TfmDbgInfo>(QApplication::activeWindow());
  viewer->meOut->setPlainText(lines.join(QLatin1Char('\n')));
  viewer->paTitle->setText(title);
  ZfShowModal(viewer.get());
}

void ShowDebugInfo(const QString &title, const QString &text) {
  ShowDebugInfo(title, QStringList{text});
}
