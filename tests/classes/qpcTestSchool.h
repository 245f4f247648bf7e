#pragma once

// A small demo school, made once per test program and copied for every test case, with the classes module
// started on the copy as the program starts it: units initialized, command data module created, windows in an
// MDI area, questions answered by a scripted interaction.

#include "../support/ZfTestAdmin.h"
#include "../support/ZfTestQueries.h"

#include "classes/data/qpcMDataSets.h"
#include "classes/data/qpcUUnitInit.h"
#include "classes/plugin/qpcMActivations.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/db/ZfSQLConnection.h"
#include "host/forms/ZfAttForm.h"
#include "host/forms/ZfFormsHost.h"
#include "host/interaction/ZfScriptedInteraction.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class QpcTestSchool {
 public:
  /// Makes the demo school (once per program).
  bool MakeDemo(int persons = 100) {
    if (!demoDir.isValid()) return false;
    demoPath = demoDir.filePath(QStringLiteral("demo.fdb"));
    const ZfAdminResult made = ZfRunAdmin({"demo", demoPath, "--persons", QString::number(persons)});
    if (made.exit != 0) qWarning("%s", qPrintable(made.out + made.err));
    if (made.exit == 0) QpcRunUnitInitializations();
    return made.exit == 0;
  }

  /// A fresh copy of the demo school with the module started on it.
  void Start() {
    caseDir = std::make_unique<QTemporaryDir>();
    const QString path = caseDir->filePath(QStringLiteral("school.fdb"));
    QVERIFY(QFile::copy(demoPath, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    connection = std::make_unique<TZfSQLConnection>();
    connection->SetDatabase(path);
    connection->Open();
    qqoZfGlobConn = connection.get();
    xgvmGlobalVar.SetConnection(connection.get());
    user = std::make_unique<TZfScriptedInteraction>();
    area = std::make_unique<QMdiArea>();
    area->resize(1000, 700);
    area->show();
    host = std::make_unique<TZfMdiFormsHost>(area.get());
    previousHost = ZfSetFormsHost(host.get());
    activations = std::make_unique<TdmqpcActivations>();
  }

  void Stop() {
    for (QWidget *form : ZfOpenForms()) form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    activations.reset();
    ZfSetFormsHost(previousHost);
    host.reset();
    area.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    user.reset();
    xgvmGlobalVar.SetConnection(nullptr);
    qqoZfGlobConn = nullptr;
    connection.reset();
    caseDir.reset();
  }

  TZfSQLConnection *Db() const { return connection.get(); }
  int Int(const QString &sql, const QVariantList &args = {}) const {
    return ZfTest::scalar(connection.get(), sql, args).toInt();
  }

  /// The current school year, and the institute with the most classes in it.
  void CurrentYearAndInstitute(int &year, int &institute) const {
    year = Int("SELECT iAnsId FROM TAns_AnniScolast WHERE CURRENT_DATE BETWEEN dAnsZefroInizio AND dAnsZefroFine");
    institute = Int(QStringLiteral("SELECT FIRST 1 c.iDwgId FROM TCls_Classi c INNER JOIN TAns_AnniScolast a "
                                   "ON c.dStart BETWEEN a.dAnsZefroInizio AND a.dAnsZefroFine WHERE "
                                   "a.iAnsId = %1 GROUP BY c.iDwgId ORDER BY COUNT(*) DESC")
                        .arg(year));
  }

  /// Picks the entry of key in a combo box as the user does.
  static void Choose(QComboBox *combo, int key) {
    const int index = combo->findData(key);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }

  /// Runs the command and sets the window it opens on the school year and the institute; nullptr when no window of
  /// the class opened.
  template <class Form>
  static Form *OpenOn(TZfAttForm *command, int year, int institute) {
    command->Execute();
    auto *form = qobject_cast<Form *>(command->Forms().value(0));
    if (!form) return nullptr;
    Choose(form->cbAnniScolastici, year);
    Choose(form->cbIstituti, institute);
    return form;
  }

  std::unique_ptr<TZfScriptedInteraction> user;
  std::unique_ptr<TdmqpcActivations> activations;
  std::unique_ptr<QMdiArea> area;

 private:
  QTemporaryDir demoDir;
  QString demoPath;
  std::unique_ptr<QTemporaryDir> caseDir;
  std::unique_ptr<TZfSQLConnection> connection;
  std::unique_ptr<TZfMdiFormsHost> host;
  TZfFormsHost *previousHost = nullptr;
};
