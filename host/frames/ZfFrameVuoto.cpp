#include "host/frames/ZfFrameVuoto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

TfrZfVuoto::TfrZfVuoto(QWidget *owner) : TZfFrame(owner) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  paContextBar = new QWidget(this);
  paContextBar->setObjectName(QStringLiteral("paContextBar"));
  contextBarLayout = new QHBoxLayout(paContextBar);
  contextBarLayout->setContentsMargins(0, 0, 0, 0);
  xoaCustom = new QToolBar(paContextBar);
  xoaCustom->setObjectName(QStringLiteral("xoaCustom"));
  xoaCustom->setIconSize(QSize(16, 16));
  contextBarLayout->addWidget(xoaCustom);
  contextBarLayout->addStretch(1);
  layout->addWidget(paContextBar);

  auto *body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  paInfo = new QFrame(this);
  paInfo->setObjectName(QStringLiteral("paInfo"));
  paInfo->setFrameShape(QFrame::StyledPanel);
  auto *info = new QVBoxLayout(paInfo);
  laInfoCaption = new QLabel(paInfo);
  laInfoCaption->setObjectName(QStringLiteral("laInfoCaption"));
  laInfoCaption->setWordWrap(true);
  QFont bold = laInfoCaption->font();
  bold.setBold(true);
  laInfoCaption->setFont(bold);
  laInfoText = new QLabel(paInfo);
  laInfoText->setObjectName(QStringLiteral("laInfoText"));
  laInfoText->setWordWrap(true);
  laInfoText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  info->addWidget(laInfoCaption);
  info->addWidget(laInfoText, 1);
  body->addWidget(paInfo);

  paClient = new QWidget(this);
  paClient->setObjectName(QStringLiteral("paClient"));
  clientLayout = new QVBoxLayout(paClient);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  body->addWidget(paClient, 1);
  layout->addLayout(body, 1);
  showInfo();
}

void TfrZfVuoto::SetInfoCaption(const QString &caption) {
  laInfoCaption->setText(caption);
  showInfo();
}

QString TfrZfVuoto::InfoCaption() const { return laInfoCaption->text(); }

void TfrZfVuoto::SetInfoLongText(const QString &text) {
  laInfoText->setText(text);
  showInfo();
}

QString TfrZfVuoto::InfoLongText() const { return laInfoText->text(); }

void TfrZfVuoto::SetInfoWidth(int width) {
  infoWidth = width;
  showInfo();
}

void TfrZfVuoto::showInfo() {
  paInfo->setFixedWidth(infoWidth);
  paInfo->setVisible(!laInfoCaption->text().isEmpty() || !laInfoText->text().isEmpty());
}

void TfrZfVuoto::SetContextBarVisible(bool visible) { paContextBar->setVisible(visible); }

bool TfrZfVuoto::ContextBarVisible() const { return !paContextBar->isHidden(); }
