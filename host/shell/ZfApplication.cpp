#include "host/shell/ZfApplication.h"

#include "host/interaction/ZfErrorReport.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

TZfApplication::TZfApplication(int &argc, char **argv) : QApplication(argc, argv) { LoadQtTranslations(); }

bool TZfApplication::LoadQtTranslations() {
  static QTranslator *qt = nullptr;
  if (qt) return true;
  auto *translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  qt = translator;
  return true;
}

bool TZfApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ZfHandleException();
    return false;
  }
}
