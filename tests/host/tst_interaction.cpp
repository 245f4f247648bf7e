#include "host/db/ZfError.h"
#include "host/forms/ZfDialog.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"
#include "host/interaction/ZfLog.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "host/interaction/ZfWidgetInteraction.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Buttons = QList<int>;

// A dialog that may not close with OK while its edit is empty.
class TfmTstName : public TfmZfDialog {
 public:
  explicit TfmTstName(QWidget *owner = nullptr) : TfmZfDialog(owner) {
    setObjectName(QStringLiteral("fmTstName"));
    setWindowTitle(QStringLiteral("Nome"));
    SetAutoDestroy(false);
    edNome = new QLineEdit(paClient);
    edNome->setObjectName(QStringLiteral("edNome"));
    ClientLayout()->addWidget(edNome);
  }
  QLineEdit *edNome;
  int refusals = 0;
  int shows = 0;

 protected:
  void FormShow() override {
    TfmZfDialog::FormShow();
    ++shows;
  }
  void FormCloseQuery(bool &canClose) override {
    TfmZfDialog::FormCloseQuery(canClose);
    if (ModalResult() == IDOK && edNome->text().isEmpty()) {
      ++refusals;
      canClose = false;
    }
  }
};

// Presses a key in the message box the widget service is about to show.
void pressInNextMessageBox(Qt::Key key) {
  QTimer::singleShot(0, [key] {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) QTest::keyClick(box, key);
  });
}

}  // namespace

Q_DECLARE_METATYPE(TZfMessageIcon)

class TestInteraction : public QObject {
  Q_OBJECT

 private slots:
  void messageBoxFlags_data() {
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<TZfMessageIcon>("icon");
    QTest::newRow("ok") << MB_OK << Buttons{IDOK} << IDOK << TZfMessageIcon::None;
    QTest::newRow("ok cancel, second default")
        << (MB_OKCANCEL | MB_DEFBUTTON2) << Buttons{IDOK, IDCANCEL} << IDCANCEL << TZfMessageIcon::None;
    QTest::newRow("yes no question") << (MB_YESNO | MB_ICONQUESTION) << Buttons{IDYES, IDNO} << IDYES
                                     << TZfMessageIcon::Question;
    QTest::newRow("yes no, No by default")
        << (MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) << Buttons{IDYES, IDNO} << IDNO << TZfMessageIcon::Question;
    QTest::newRow("yes no cancel, third default")
        << (MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3) << Buttons{IDYES, IDNO, IDCANCEL} << IDCANCEL
        << TZfMessageIcon::Warning;
    QTest::newRow("default beyond the buttons is the first")
        << (MB_YESNO | MB_DEFBUTTON3) << Buttons{IDYES, IDNO} << IDYES << TZfMessageIcon::None;
    QTest::newRow("error icon") << (MB_OK | MB_ICONERROR) << Buttons{IDOK} << IDOK << TZfMessageIcon::Error;
    QTest::newRow("information icon") << (MB_OK | MB_ICONINFORMATION) << Buttons{IDOK} << IDOK
                                      << TZfMessageIcon::Information;
  }

  void messageBoxFlags() {
    QFETCH(unsigned, flags);
    QFETCH(Buttons, buttons);
    QFETCH(int, defaultButton);
    QFETCH(TZfMessageIcon, icon);
    TZfScriptedInteraction script;
    QCOMPARE(ZfMessageBox(QStringLiteral("Testo"), flags, 7), defaultButton);
    const auto shown = script.Last();
    QCOMPARE(shown.buttons, buttons);
    QCOMPARE(shown.defaultButton, defaultButton);
    QCOMPARE(shown.icon, icon);
    QCOMPARE(shown.helpContext, 7);
    QVERIFY(!shown.scripted);
  }

  void messageDlgButtons_data() {
    QTest::addColumn<unsigned>("buttons");
    QTest::addColumn<unsigned>("defaultButton");
    QTest::addColumn<Buttons>("shown");
    QTest::addColumn<int>("expectedDefault");
    QTest::newRow("yes no, No default") << unsigned(mbYes | mbNo) << unsigned(mbNo) << Buttons{IDYES, IDNO} << IDNO;
    QTest::newRow("order does not follow the caller")
        << unsigned(mbCancel | mbNo | mbYes) << unsigned(mbYes) << Buttons{IDYES, IDNO, IDCANCEL} << IDYES;
    QTest::newRow("default not among the buttons")
        << unsigned(mbYes | mbNo) << unsigned(mbOK) << Buttons{IDYES, IDNO} << IDYES;
    QTest::newRow("no buttons is OK") << 0u << unsigned(mbOK) << Buttons{IDOK} << IDOK;
  }

  void messageDlgButtons() {
    QFETCH(unsigned, buttons);
    QFETCH(unsigned, defaultButton);
    QFETCH(Buttons, shown);
    QFETCH(int, expectedDefault);
    TZfScriptedInteraction script;
    const int answer = ZfMessageDlg(QStringLiteral("Confermi la duplicazione ?"), mtConfirmation,
                                    TMsgDlgButtons::fromInt(int(buttons)), 0, TMsgDlgBtn(defaultButton));
    QCOMPARE(answer, expectedDefault);
    QCOMPARE(script.Last().buttons, shown);
    QCOMPARE(script.Last().title, QStringLiteral("Conferma"));
    QCOMPARE(script.Last().icon, TZfMessageIcon::Question);
  }

  void queuedAnswersComeInOrder() {
    TZfScriptedInteraction script;
    script.QueueAnswer(IDNO);
    script.QueueAnswer(IDYES);
    QCOMPARE(ZfMessageBox(QStringLiteral("primo"), MB_YESNO), IDNO);
    QCOMPARE(ZfDocMessageBox(QStringLiteral("Titolo"), QStringLiteral("secondo"), MB_YESNO), IDYES);
    QCOMPARE(ZfMessageBox(QStringLiteral("terzo"), MB_YESNO | MB_DEFBUTTON2), IDNO);
    QCOMPARE(script.MessageTexts(), QStringList({"primo", "secondo", "terzo"}));
    QCOMPARE(script.History().at(1).title, QStringLiteral("Titolo"));
    QVERIFY(script.History().at(1).scripted);
    QVERIFY(!script.History().at(2).scripted);
    QCOMPARE(script.PendingAnswers(), 0);
  }

  void scriptedServiceRestoresThePrevious() {
    TZfInteraction *before = &ZfInteraction();
    {
      TZfScriptedInteraction outer;
      {
        TZfScriptedInteraction inner;
        QCOMPARE(&ZfInteraction(), &inner);
      }
      QCOMPARE(&ZfInteraction(), &outer);
    }
    QCOMPARE(&ZfInteraction(), before);
  }

  void inputQuery() {
    TZfScriptedInteraction script;
    script.QueueInput(QStringLiteral("Rossi"));
    script.QueueInputCancel();
    QString value = QStringLiteral("iniziale");
    QVERIFY(ZfInputQuery(QStringLiteral("Ricerca"), QStringLiteral("Cognome"), value));
    QCOMPARE(value, QStringLiteral("Rossi"));
    QVERIFY(!ZfInputQuery(QStringLiteral("Ricerca"), QStringLiteral("Cognome"), value));
    QCOMPARE(value, QStringLiteral("Rossi"));
    QVERIFY(!ZfInputQuery(QStringLiteral("Ricerca"), QStringLiteral("Cognome"), value));
    QCOMPARE(script.History().at(0).text, QStringLiteral("Cognome"));
  }

  void saveAsAddsTheDefaultExtension_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("defaultExt");
    QTest::addColumn<QString>("result");
    QTest::newRow("no extension") << "/tmp/elenco"
                                  << "*.txt"
                                  << "/tmp/elenco.txt";
    QTest::newRow("its own extension") << "/tmp/elenco.csv"
                                       << "*.txt"
                                       << "/tmp/elenco.csv";
    QTest::newRow("plain default") << "/tmp/elenco"
                                   << "txt"
                                   << "/tmp/elenco.txt";
    QTest::newRow("cancelled") << ""
                               << "*.txt"
                               << "";
  }

  void saveAsAddsTheDefaultExtension() {
    QFETCH(QString, chosen);
    QFETCH(QString, defaultExt);
    QFETCH(QString, result);
    TZfScriptedInteraction script;
    script.QueueFileName(chosen);
    const QString filter = QStringLiteral("Text file (*.txt)|*.txt|All file (*.*)|*.*");
    QCOMPARE(ZfSaveAsDialog(QStringLiteral("Salva"), filter, defaultExt), result);
    QCOMPARE(script.Last().kind, TZfScriptedInteraction::Kind::File);
  }

  void fileFilterInQtForm() {
    QCOMPARE(ZfQtFileFilter(QStringLiteral("Text file (*.txt)|*.txt|All file (*.*)|*.*")),
             QStringLiteral("Text file (*.txt);;All file (*.*)"));
    QCOMPARE(ZfQtFileFilter(QStringLiteral("Base dati|*.fdb;*.gdb")), QStringLiteral("Base dati (*.fdb *.gdb)"));
  }

  void modalDialogDrivenByCallback() {
    TZfScriptedInteraction script;
    TfmTstName dialog;
    bool refusedWhileEmpty = false;
    script.QueueModal([&](QDialog *running) {
      auto *form = static_cast<TfmTstName *>(running);
      QTest::mouseClick(form->buOk, Qt::LeftButton);
      refusedWhileEmpty = form->isVisible() && form->refusals == 1;
      QTest::keyClicks(form->edNome, QStringLiteral("Anna"));
      QTest::mouseClick(form->buOk, Qt::LeftButton);
      return IDCANCEL;
    });
    QCOMPARE(ZfShowModal(&dialog), IDOK);
    QVERIFY(refusedWhileEmpty);
    QCOMPARE(dialog.edNome->text(), QStringLiteral("Anna"));
    QCOMPARE(dialog.ModalResult(), IDOK);
    QCOMPARE(script.Last().kind, TZfScriptedInteraction::Kind::Modal);
    QCOMPARE(script.Last().text, QStringLiteral("fmTstName"));
    QCOMPARE(script.Last().answer, IDOK);
  }

  void modalDialogLeftOpenClosesWithTheDriversResult() {
    TZfScriptedInteraction script;
    TfmTstName dialog;
    script.QueueModal([](QDialog *) { return IDRETRY; });
    QCOMPARE(ZfShowModal(&dialog), IDRETRY);
    QCOMPARE(dialog.shows, 1);
  }

  void unqueuedModalDialogIsNotShown() {
    TZfScriptedInteraction script;
    TfmTstName dialog;
    QCOMPARE(ZfShowModal(&dialog), IDCANCEL);
    QCOMPARE(dialog.shows, 0);
    QVERIFY(!script.Last().scripted);
  }

  void widgetServiceHonoursTheDefaultButton_data() {
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::newRow("Enter takes Yes") << (MB_YESNO | MB_ICONQUESTION) << int(Qt::Key_Return) << IDYES;
    QTest::newRow("Enter takes the second default")
        << (MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) << int(Qt::Key_Return) << IDNO;
    QTest::newRow("Enter takes Cancel as third default")
        << (MB_YESNOCANCEL | MB_DEFBUTTON3) << int(Qt::Key_Return) << IDCANCEL;
    QTest::newRow("Escape takes No") << MB_YESNO << int(Qt::Key_Escape) << IDNO;
    QTest::newRow("Escape takes Cancel") << (MB_OKCANCEL) << int(Qt::Key_Escape) << IDCANCEL;
  }

  void widgetServiceHonoursTheDefaultButton() {
    QFETCH(unsigned, flags);
    QFETCH(int, key);
    QFETCH(int, answer);
    TZfWidgetInteraction widgets;
    TZfInteraction *previous = ZfSetInteraction(&widgets);
    pressInNextMessageBox(Qt::Key(key));
    const int result = ZfMessageBox(QStringLiteral("Procedere?"), flags);
    ZfSetInteraction(previous);
    QCOMPARE(result, answer);
  }

  void errorsReachTheUserOnce() {
    TZfScriptedInteraction script;
    TZfLog::Instance().Clear();
    QVERIFY(!ZfTry([] {
      throw EZfError(QStringLiteral("Un altro utente sta modificando gli stessi dati."), -913,
                     TZfErrorKind::LockConflict, QStringLiteral("UPDATE T SET A = 1"),
                     QStringLiteral("lock conflict on no wait transaction"));
    }));
    QCOMPARE(script.MessageTexts(), QStringList{QStringLiteral("Un altro utente sta modificando gli stessi dati.")});
    QCOMPARE(script.Last().icon, TZfMessageIcon::Error);
    const QString log = TZfLog::Instance().Lines().join(QLatin1Char('\n'));
    QVERIFY2(log.contains(QStringLiteral("lock conflict on no wait transaction")), qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("UPDATE T SET A = 1")));
  }

  void silentAbortShowsNothing() {
    TZfScriptedInteraction script;
    QVERIFY(!ZfTry([] { ZfAbort(); }));
    QVERIFY(script.History().isEmpty());
  }
};

QTEST_MAIN(TestInteraction)
#include "tst_interaction.moc"
