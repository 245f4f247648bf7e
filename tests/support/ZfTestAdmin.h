#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

/// What a run of segreteria-admin (ZF_ADMIN) printed and returned; -1 when it crashed.
struct ZfAdminResult {
  int exit;
  QString out;
  QString err;
};

inline ZfAdminResult ZfRunAdmin(const QStringList &args) {
  QProcess p;
  p.setStandardInputFile(QProcess::nullDevice());
  p.start(QStringLiteral(ZF_ADMIN), args);
  p.waitForFinished(300000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}
