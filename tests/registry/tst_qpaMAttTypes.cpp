#include "registry/data/qpaMAttTypes.h"

#include <QTest>

class TestMAttTypes : public QObject {
  Q_OBJECT

 private slots:
  // Bit n stands for ordinal n, as the stored sets are read elsewhere.
  void setsByOrdinal() {
    QCOMPARE(int(TAnaFilterCAGs{afi_CAG_Alunni, afi_CAG_ben}.ToBits()), 0b10010);
    QCOMPARE(int(TCfgDenyActions{deaDenyPrivacyCheck}.ToBits()), 1 << 10);
    QCOMPARE(TAnaFilterSpecifics{afdlgNoSkipCAGChoose}.ToBits(), 1u << 19);
    TCfgDenyActions deny = TCfgDenyActions{deaDenyAnaInsert} + TCfgDenyActions{deaDenyFind};
    QVERIFY(deny.Contains(deaDenyFind));
    QVERIFY(!deny.Contains(deaDenyAnaEdit));
    deny.Exclude(deaDenyFind);
    QVERIFY(deny == TCfgDenyActions{deaDenyAnaInsert});
    QVERIFY((deny * TCfgDenyActions{deaDenyFind}).IsEmpty());
  }

  void categoryNames() {
    LoadFilterBase_Description();
    QCOMPARE(FilterBase_Description[afi_CAG_None][0], QStringLiteral("Inattivo"));
    QCOMPARE(FilterBase_Description[afi_CAG_None][1], QString());
    QCOMPARE(FilterBase_Description[afi_CAG_None][2], QString());
    QCOMPARE(FilterBase_Description[afi_CAG_Alunni][1], QStringLiteral("Alunno"));
    QCOMPARE(FilterBase_Description[afi_CAG_Tutori][2], QStringLiteral("Genitori / Tutori"));
    QCOMPARE(FilterBase_Description[afi_CAG_Personale][2], QStringLiteral("Personale"));
    QCOMPARE(FilterBase_Description[afi_CAG_ben][1], QStringLiteral("Beneficiario"));
    QCOMPARE(FilterBase_Description[afi_CAG_Altro][0], QStringLiteral("Inattivo"));
    QCOMPARE(FilterBase_Description[afi_CAG_Altro][2], QStringLiteral("Altro"));
    ClearFilterBase_Description();
    QCOMPARE(FilterBase_Description[afi_CAG_Tutori][2], QString());
    QCOMPARE(FilterBase_Description[afi_CAG_Tutori][0], QString());
  }

  void specificsByCategory() {
    TAnaFilterSpecList list;
    list.AddObject(QStringLiteral("1"), std::make_unique<TAnaFilterSpecObj>(TAnaFilterSpecifics{afdlgSkipCnd}));
    list.AddObject(QStringLiteral("3"), std::make_unique<TAnaFilterSpecObj>(TAnaFilterSpecifics{afdlgFltAnf}));
    QCOMPARE(list.IndexOf(QStringLiteral("3")), 1);
    QCOMPARE(list.IndexOf(QStringLiteral("2")), -1);
    QVERIFY(list.Objects(1)->Specifics.Contains(afdlgFltAnf));
    list.Delete(0);
    QCOMPARE(list.Count(), 1);
    QCOMPARE(list.Strings(0), QStringLiteral("3"));
  }
};

QTEST_MAIN(TestMAttTypes)
#include "tst_qpaMAttTypes.moc"
