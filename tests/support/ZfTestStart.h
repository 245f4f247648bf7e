#pragma once

// How the program's tests start the main window: on an embedded file or a server database, with their settings and
// data folders of their own.

#include "host/shell/ZfMainWindow.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace ZfTest {

/// The main window's start on an embedded file, with the modules of plugins (none when empty).
inline TZfStartOptions EmbeddedStart(const QString &path, const QString &plugins = {}) {
  TZfStartOptions options;
  TZfDatabaseChoice choice;
  choice.path = path;
  options.database = choice;
  options.pluginDirectory = plugins;
  return options;
}

/// The main window's start on a server database ("host/port:path"), with the modules of plugins, a folder that is
/// made when missing.
inline TZfStartOptions ServerStart(const QString &database, const QString &plugins) {
  TZfStartOptions options;
  TZfDatabaseChoice choice;
  choice.kind = TZfDatabaseChoice::Server;
  choice.server = database;
  options.database = choice;
  options.pluginDirectory = plugins;
  QDir().mkpath(plugins);
  return options;
}

/// The program's settings and data folders of this run, never the user's nor another run's: the test mode's
/// folders live under the home, so the home is the run's own too.
inline void IsolateSettings(const QString &home) {
  qputenv("HOME", QFile::encodeName(home));
  QStandardPaths::setTestModeEnabled(true);
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home);
}

}  // namespace ZfTest
