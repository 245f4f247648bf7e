#include "host/db/ZfCsv.h"
#include "registry/data/qpaUKonst.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include <algorithm>

namespace {

// Replaces one entry, as a translation file of the module would.
class OneEntryTranslator : public QTranslator {
 public:
  OneEntryTranslator(const char *source, const char *name, const QString &replacement)
      : source(source), name(name), replacement(replacement) {}

  bool isEmpty() const override { return false; }

  QString translate(const char *context, const char *sourceText, const char *disambiguation,
                    int n) const override {
    if (qstrcmp(context, "qpaUKonst") == 0 && qstrcmp(sourceText, source) == 0 && qstrcmp(disambiguation, name) == 0)
      return replacement;
    return {};
  }

 private:
  const char *source;
  const char *name;
  QString replacement;
};

}  // namespace

class TestKonst : public QObject {
  Q_OBJECT

  // Every entry as the catalogue lists it. A line break is written \n and a quotation mark doubled (CSV), so that
  // no text ends a line with blanks an editor might drop.
  const TZfCsv listed = TZfCsv::Load(QStringLiteral(ZF_FIXTURES_DIR "/qpaUKonst.csv"));

 private slots:
  void entry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    for (qsizetype i = 0; i < listed.RowCount(); ++i) {
      const QString name = listed.Value(i, QStringLiteral("name"));
      QTest::newRow(qPrintable(name)) << name << listed.Value(i, QStringLiteral("id")).toInt()
                                      << listed.Value(i, QStringLiteral("text")).replace(QLatin1String("\\n"),
                                                                                          QLatin1String("\n"));
    }
  }

  void entry() {
    QFETCH(QString, name);
    QFETCH(int, id);
    QFETCH(QString, text);
    const auto &entries = qpaUKonst::Entries();
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto &e) { return e.name == name; });
    QVERIFY(found != entries.end());
    QCOMPARE(found->id, id);
    QCOMPARE(found->source, text);
    QCOMPARE(found->load(), text);
  }

  void noEntryBeyondTheList() {
    QStringList listedNames, names;
    for (qsizetype i = 0; i < listed.RowCount(); ++i) listedNames << listed.Value(i, QStringLiteral("name"));
    for (const auto &entry : qpaUKonst::Entries()) names << entry.name;
    QCOMPARE(names, listedNames);
  }

  void aTranslationReplacesOneEntry() {
    // The name travels as the disambiguation, so a translation can give _qpa_02011 and _qpa_02012, which share
    // their text, texts of their own.
    OneEntryTranslator translator("Personale", "_qpa_02012", QStringLiteral("Personnel"));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCOMPARE(qpaUKonst::_qpa_02012(), QStringLiteral("Personnel"));
    QCOMPARE(qpaUKonst::_qpa_02011(), QStringLiteral("Personale"));
    QVERIFY(QCoreApplication::removeTranslator(&translator));
    QCOMPARE(qpaUKonst::_qpa_02012(), QStringLiteral("Personale"));
  }
};

QTEST_MAIN(TestKonst)
#include "tst_qpaUKonst.moc"
