// zfdbprobe FILE [SELECT ...]: opens a database file and reports (and the value of each statement), so the program can check a file in a child process.
#include "host/db/ZfDatabaseProbe.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    QTextStream(stderr) << "uso: zfdbprobe FILE [SELECT ...]\n";
    return 2;
  }
  return TZfDatabaseProbe::RunChild(args.at(1), args.mid(2));
}
