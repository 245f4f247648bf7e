#pragma once

// What the registry window's tests share: a copy of the demo school, a scripted filter wizard registered under the
// wizard's class name, two small detail frames on the data module's telephone and e-mail lists, and the command
// module configured with them.

#include "../support/ZfTestQueries.h"
#include "samples/registry/qpaTestFilters.h"

#include "host/controls/ZfDBGrid.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfSQLConnection.h"
#include "host/forms/ZfAttForm.h"
#include "host/frames/ZfFrameDBRWGrid.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaDDBFilter.h"
#include "registry/data/qpaUUnitInit.h"
#include "registry/frames/qpaRAnaBase.h"
#include "registry/shell/qpaFcAnaBase.h"
#include "registry/shell/qpaMAtt.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QUuid>
#include <QPointer>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <deque>
#include <memory>

namespace qpaTestWindow {

// Runs the event loop for a while, so that the idle moments come (a bare processEvents never waits, so never idles).
inline void IdleFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// A private copy of the demo school made for the registry tests (300 persons). With ZF_TEST_ON_SERVER set (CTest's
// server variants) the copy lives on the run's private Firebird server and connections go through loopback.
class DemoDatabase {
 public:
  DemoDatabase() {
    const QString home = qEnvironmentVariable("ZF_TEST_ON_SERVER");
    path = home.isEmpty() ? dir.filePath(QStringLiteral("demo.fdb"))
                          : home + QStringLiteral("/data/") + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                QStringLiteral("-demo.fdb");
    if (!QFile::copy(QStringLiteral(ZF_REGISTRY_DEMO_DB), path)) qFatal("cannot copy the demo database");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    name = path;
    if (!home.isEmpty()) {
      name = QStringLiteral("127.0.0.1/") + firstLine(home + QStringLiteral("/port")) + QLatin1Char(':') + path;
      password = firstLine(home + QStringLiteral("/password"));
    }
  }
  ~DemoDatabase() {
    if (name != path) QFile::remove(path);
  }
  std::unique_ptr<TZfSQLConnection> Connect() const {
    auto connection = std::make_unique<TZfSQLConnection>();
    connection->SetDatabase(name);
    if (!password.isEmpty()) connection->SetPassword(password);
    connection->Open();
    return connection;
  }
  /// What connections open: the file, or "127.0.0.1/port:file" on the server.
  QString Path() const { return name; }

 private:
  static QString firstLine(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(file));
    return QString::fromUtf8(f.readLine()).trimmed();
  }
  QTemporaryDir dir;
  QString path;
  QString name;
  QString password;
};

// The filter wizard: applies the next queued filter, or is cancelled when none is queued.
class TestWizard : public QDialog, public IAnaFilterWizard {
  Q_OBJECT
  Q_INTERFACES(IAnaFilterWizard)

 public:
  explicit TestWizard(QWidget *owner = nullptr) : QDialog(owner) { setObjectName(QStringLiteral("fmAnaFilter")); }
  void SetDBDatamodule(TdmModAnaDB *) override { ++runs; }
  void SetCags(TAnaFilterCAGs categories, const TAnaFilterSpecList *) override { offered = categories; }
  int SingleCategory() const override { return -1; }
  TAnaFilter Filter() const override { return chosen; }
  // Takes the next queued filter as the user's choice; false (a cancel) when none is queued.
  bool Choose() {
    if (queue.empty()) return false;
    chosen = queue.front();
    queue.pop_front();
    return true;
  }

  static inline std::deque<TAnaFilter> queue;
  static inline int runs = 0;
  static inline TAnaFilterCAGs offered;

 private:
  TAnaFilter chosen;
};

// A detail page on one of the data module's lists; counts how often that list is read.
template <int Which>
class TestDetailFrame : public TfrZfDBRWGrid {
 public:
  explicit TestDetailFrame(QWidget *owner = nullptr) : TfrZfDBRWGrid(owner) {
    IAnaBaseForm *form = TestOwnerCorrectType(owner, QStringLiteral("TestDetailFrame"));
    TZfQueryCollection *list = Which == 0 ? form->AnaDB()->xqcAnaTel : form->AnaDB()->xqcAnaEMail;
    SetDataSet(list);
    list->AfterOpen = [](TZfQueryCollection *) { ++opens; };
  }
  static inline int opens = 0;
};
using TfrTestTel = TestDetailFrame<0>;
using TfrTestEMail = TestDetailFrame<1>;

inline TAnaFilter Described(TAnaFilter filter, const QString &description) {
  filter.Description = description;
  return filter;
}

inline TAnaFilter Tutori() {
  return Described(qpaTestFilters::CategoryFilter(afi_CAG_Tutori), QStringLiteral("CATEGORIA=Genitori / Tutori"));
}

inline TAnaFilter Staff() {
  return Described(qpaTestFilters::CategoryFilter(afi_CAG_Personale, qpaTestFilters::StaffSelect()),
                   QStringLiteral("CATEGORIA=Personale"));
}

// The pupils of the school year that starts on 1 September of year, with their class.
inline TAnaFilter PupilsOfYear(int year) {
  const QString start = QStringLiteral("%1-09-01").arg(year);
  return Described(qpaTestFilters::CategoryFilter(afi_CAG_Alunni, qpaTestFilters::PupilSelect(),
                                                  {QStringLiteral(" AND ((SIT.isitordine = 1) AND (SIT.dstart='") +
                                                   start + QStringLiteral("') ) ")}),
                   QStringLiteral("CATEGORIA=Alunni\nANNO SCOLASTICO=%1/%2").arg(year).arg(year + 1));
}

// The module as the program loads it, with the two test frames as the pages of every category.
struct Module {
  std::unique_ptr<TZfSQLConnection> connection;
  std::unique_ptr<TdmModAnaAtt> att;
  TZfScriptedInteraction answers;
  TZfInteraction *previous;

  explicit Module(const DemoDatabase &db) {
    QpaRunUnitInitializations();
    RegisterClass<TestWizard>(QStringLiteral("TfmAnaFilter"));
    RegisterClass<TfrTestTel>(QStringLiteral("TfrTestTel"));
    RegisterClass<TfrTestEMail>(QStringLiteral("TfrTestEMail"));
    TestWizard::queue.clear();
    TestWizard::runs = 0;
    TfrTestTel::opens = TfrTestEMail::opens = 0;
    previous = ZfSetInteraction(&answers);
    connection = db.Connect();
    qqoZfGlobConn = connection.get();
    att = std::make_unique<TdmModAnaAtt>();
    att->SetConnessione(connection.get());
    att->CategorieAmmesse({afi_CAG_Alunni, afi_CAG_Tutori, afi_CAG_Personale});
    att->OnCfgAnaCateg = [](TAnaFilterCAG category, QStringList &frames, QStringList &names,
                            TCfgDenyActions &deny) {
      frames << QStringLiteral("TfrTestTel") << QStringLiteral("TfrTestEMail");
      names << QStringLiteral("Telefoni") << QStringLiteral("E-mail");
      if (category == afi_CAG_Personale) deny = {deaDenyAnaEdit, deaDenyAnaDelete, deaDenyProfessioni};
    };
  }
  ~Module() {
    QList<QPointer<TfmAnaBase>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *form = qobject_cast<TfmAnaBase *>(w)) windows << form;
    for (const QPointer<TfmAnaBase> &form : windows) delete form.data();
    att.reset();
    qqoZfGlobConn = nullptr;
    ZfSetInteraction(previous);
    UnRegisterClass(QStringLiteral("TfrTestEMail"));
    UnRegisterClass(QStringLiteral("TfrTestTel"));
    UnRegisterClass(QStringLiteral("TfmAnaFilter"));
    QpaRunUnitFinalizations();
  }

  // Runs "Dati anagrafici" with the filter the wizard will apply; the window opened, or nullptr.
  TfmAnaBase *Open(const TAnaFilter &filter) {
    QueueFilter(filter);
    return Run();
  }
  // The next run of the wizard applies the filter.
  void QueueFilter(const TAnaFilter &filter) {
    TestWizard::queue.push_back(filter);
    answers.QueueModal([](QDialog *dialog) { return static_cast<TestWizard *>(dialog)->Choose() ? IDOK : IDCANCEL; });
  }
  TfmAnaBase *Run() {
    const QList<QWidget *> before = att->xafAnaBase->Forms();
    ZfTry([this] { att->xafAnaBase->Execute(); });
    QApplication::processEvents();
    for (QWidget *form : att->xafAnaBase->Forms())
      if (!before.contains(form)) {
        auto *window = qobject_cast<TfmAnaBase *>(form);
        if (QTest::qWaitForWindowExposed(window)) IdleFor(20);
        return window;
      }
    if (!answers.MessageTexts().isEmpty()) qWarning("%s", qPrintable(answers.MessageTexts().join(QLatin1Char('\n'))));
    return nullptr;
  }
};

inline int CurrentPerson(TfmAnaBase *form) {
  TZfQueryCollection *list = form->AnaDB()->xqcAnaBase;
  return list->Active() && !list->IsEmpty() ? list->FieldByName(QStringLiteral("iAnaId")).AsInteger() : 0;
}

}  // namespace qpaTestWindow
