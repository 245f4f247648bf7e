#pragma once

#include <QStringList>
#include <QTextStream>

/// segreteria-admin db create|check|upgrade, backup, restore.
int runDatabaseCommand(const QStringList &args, QTextStream &out, QTextStream &err);
int runBackupCommand(const QStringList &args, QTextStream &out, QTextStream &err);
int runRestoreCommand(const QStringList &args, QTextStream &out, QTextStream &err);
