#include "host/controls/ZfAccelerators.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QHash>
#include <QSet>
#include <QTabBar>
#include <functional>

QChar ZfAccelerator(const QString &caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption.at(i) != QLatin1Char('&')) continue;
    if (caption.at(i + 1) != QLatin1Char('&')) return caption.at(i + 1).toLower();
    ++i;
  }
  return {};
}

QString ZfWithAccelerator(const QString &caption, const QString &taken) {
  if (!ZfAccelerator(caption).isNull()) return caption;
  auto free = [&](qsizetype i) {
    const QChar c = caption.at(i);
    return c.isLetterOrNumber() && c.unicode() < 128 && !taken.contains(c.toLower());
  };
  for (qsizetype i = 0; i < caption.size(); ++i)
    if ((i == 0 || caption.at(i - 1).isSpace()) && free(i)) return QString(caption).insert(i, QLatin1Char('&'));
  for (qsizetype i = 0; i < caption.size(); ++i)
    if (free(i)) return QString(caption).insert(i, QLatin1Char('&'));
  return caption;
}

namespace {

const char *const letterProperty = "zfAccelerator";

// The letters a caption can take, best first: the first letters of its words, then its other letters and digits.
QString candidates(const QString &caption) {
  QString initials;
  QString others;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    const QChar c = caption.at(i).toLower();
    if (!c.isLetterOrNumber() || c.unicode() >= 128) continue;
    QString &into = i == 0 || caption.at(i - 1).isSpace() ? initials : others;
    if (!initials.contains(c) && !others.contains(c)) into += c;
  }
  return initials + others;
}

// The caption with '&' before its first occurrence of letter (either case), initials first.
QString marked(const QString &caption, QChar letter) {
  for (const bool initial : {true, false})
    for (qsizetype i = 0; i < caption.size(); ++i)
      if (caption.at(i).toLower() == letter && (!initial || i == 0 || caption.at(i - 1).isSpace()))
        return QString(caption).insert(i, QLatin1Char('&'));
  return caption;
}

// Gives the entries without a letter the most letters possible, one each (a matching that moves a letter to
// another entry when that lets one more entry have one), preferring each entry's better letters.
void assign(const QList<QAction *> &actions, QString taken) {
  QList<QAction *> open;
  for (QAction *action : actions) {
    if (action->isSeparator() || action->text().isEmpty()) continue;
    if (const QChar letter = ZfAccelerator(action->text()); !letter.isNull())
      taken += letter;
    else
      open << action;
  }
  QList<QString> options;
  for (QAction *action : open) options << candidates(action->text());
  QHash<QChar, qsizetype> owner;
  std::function<bool(qsizetype, QSet<QChar> &)> place = [&](qsizetype entry, QSet<QChar> &seen) {
    for (const QChar c : options.at(entry)) {
      if (taken.contains(c) || seen.contains(c)) continue;
      seen.insert(c);
      if (!owner.contains(c) || place(owner.value(c), seen)) {
        owner.insert(c, entry);
        return true;
      }
    }
    return false;
  };
  for (qsizetype entry = 0; entry < open.size(); ++entry) {
    QSet<QChar> seen;
    place(entry, seen);
  }
  for (auto it = owner.cbegin(); it != owner.cend(); ++it) {
    open.at(it.value())->setText(marked(open.at(it.value())->text(), it.key()));
    open.at(it.value())->setProperty(letterProperty, it.key());
  }
}

}  // namespace

QString ZfKeepAccelerator(const QString &caption, const QAction *entry) {
  const QChar letter = entry->property(letterProperty).toChar();
  return letter.isNull() || !ZfAccelerator(caption).isNull() ? caption : marked(caption, letter);
}

void ZfAssignAccelerators(QMenu *menu) {
  assign(menu->actions(), QString());
  for (QAction *action : menu->actions())
    if (action->menu()) ZfAssignAccelerators(action->menu());
}

void ZfAssignAccelerators(QMenuBar *bar, const QString &reserved) {
  assign(bar->actions(), reserved.toLower());
  for (QAction *action : bar->actions())
    if (action->menu()) ZfAssignAccelerators(action->menu());
}

QString ZfUsedAccelerators(const QWidget *window) {
  QString used;
  auto add = [&used](const QString &text) {
    if (const QChar letter = ZfAccelerator(text); !letter.isNull()) used += letter;
  };
  for (const QLabel *label : window->findChildren<QLabel *>()) add(label->text());
  for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) add(button->text());
  for (const QTabBar *tabs : window->findChildren<QTabBar *>())
    for (int i = 0; i < tabs->count(); ++i) add(tabs->tabText(i));
  for (const QMenuBar *bar : window->findChildren<QMenuBar *>())
    for (const QAction *action : bar->actions()) add(action->text());
  return used;
}
