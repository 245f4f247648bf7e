#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

/// The accelerator letter of a caption (the character after a single '&', lower case), or a null QChar.
ZFHOST_EXPORT QChar ZfAccelerator(const QString &caption);
/// The caption with an accelerator on a letter not in taken: the first letter of a word first, then any other
/// letter or digit. A caption that has one already, or whose letters are all taken, comes back as it is.
ZFHOST_EXPORT QString ZfWithAccelerator(const QString &caption, const QString &taken);
/// The caption for an entry whose text changes: with the letter the entry was given before, if any.
ZFHOST_EXPORT QString ZfKeepAccelerator(const QString &caption, const QAction *entry);
/// Gives each entry of the menu (and of its sub-menus) that has no accelerator a letter the menu's other entries
/// do not use; the entries' own letters are kept.
ZFHOST_EXPORT void ZfAssignAccelerators(QMenu *menu);
/// The same for the menu bar's menus, leaving out the letters in reserved (the other controls of the window
/// reached with Alt).
ZFHOST_EXPORT void ZfAssignAccelerators(QMenuBar *bar, const QString &reserved);
/// The accelerator letters the window's labels, buttons, tabs and menu bar use already.
ZFHOST_EXPORT QString ZfUsedAccelerators(const QWidget *window);
