#pragma once

// History on a copy of the demo school, as years of use leave it: two school years ended, a teacher whose every
// assignment was removed, a staff person removed from the registry, a pupil moved to another class (through the
// school module's own rule), Matematica of the last class of the year in a second plan attached to it, a plan with
// a row removed and a subject removed logically, and a class of another institute taught by one of the school's
// teachers. The names given here are unique, so the report tests can look them up in the printed text.

#include "qpcTestSchool.h"

#include "school/data/qpsDSituazioni.h"

class QpcTestHistory {
 public:
  int year = 0;           ///< the current school year
  int institute = 0;      ///< the institute of the demo's classes
  int classA = 0;         ///< the last class of the year: Matematica is also in its second plan, with 1 hour
  int classB = 0;         ///< the class before it: the moved pupil's new class
  int matematica = 0;     ///< iMatId
  int movedPupil = 0;     ///< moved from classA to classB
  QString movedCode;      ///< the moved pupil's registry code
  int removedTeacher = 0; ///< "Revocati": every assignment removed
  int goneTeacher = 0;    ///< "Cessati": removed from the registry
  int sharedTeacher = 0;  ///< also teaches in a class of another institute
  int otherInstitute = 0;
  int plan = 0;           ///< classB's plan: a row removed, and a subject removed logically ("Materia dismessa")

  void Make(QpcTestSchool &school) {
    TZfSQLConnection *db = school.Db();
    year = school.Int(QStringLiteral("SELECT iAnsId FROM TANS_ANNISCOLAST WHERE CURRENT_DATE BETWEEN dAnsZefroInizio "
                                     "AND dAnsZefroFine"));
    institute = school.Int(QStringLiteral("SELECT MIN(iDwgId) FROM TCLS_CLASSI"));
    const QString ofYear = QStringLiteral(
        "FROM TCLS_CLASSI c JOIN TANS_ANNISCOLAST y ON c.dStart BETWEEN y.dAnsZefroInizio AND y.dAnsZefroFine "
        "WHERE y.iAnsId = %1 AND c.iDwgId = %2 AND c.dDelete IS NULL")
                                .arg(year)
                                .arg(institute);
    classA = school.Int(QStringLiteral("SELECT FIRST 1 c.iClsId %1 ORDER BY c.iClsOrdine DESC").arg(ofYear));
    classB = school.Int(QStringLiteral("SELECT FIRST 1 SKIP 1 c.iClsId %1 ORDER BY c.iClsOrdine DESC").arg(ofYear));
    matematica = school.Int(QStringLiteral("SELECT MIN(iMatId) FROM TMAT_MATERIE WHERE sMatLDesc = 'Matematica'"));

    // The pupil moves through the school module's rule.
    movedPupil = school.Int(QStringLiteral("SELECT MIN(s.iAnaId) FROM TSIT_SITUAZIONI s JOIN TCLSPST cp ON "
                                           "cp.iClsPstId = s.iClsPstId WHERE cp.iClsId = %1 AND s.iSitOrdine = 1")
                                .arg(classA));
    QpsMovePupil(db, movedPupil, classA, classB);
    movedCode = ZfTest::scalar(db, QStringLiteral("SELECT sAnaCagCode FROM TANACAG WHERE iCagId = 1 AND iAnaId = %1")
                                       .arg(movedPupil))
                    .toString();

    // Three teachers of the year's classes, each given a name no one else has.
    const QString teachers = QStringLiteral(
        "SELECT DISTINCT x.iAnaId FROM TCLSMATANA x JOIN TCLS_CLASSI c ON c.iClsId = x.iClsId WHERE x.dDelete IS NULL "
        "AND c.iClsId IN (SELECT c.iClsId %1) ORDER BY 1")
                                 .arg(ofYear);
    TZfQuery pick(db);
    pick.SetSQL(teachers);
    pick.Open();
    removedTeacher = pick.Fields(0).AsInteger();
    pick.Next();
    goneTeacher = pick.Fields(0).AsInteger();
    pick.Next();
    sharedTeacher = pick.Fields(0).AsInteger();
    pick.Close();
    rename(db, removedTeacher, "Revocati", "Ada");
    rename(db, goneTeacher, "Cessati", "Bruno");
    rename(db, sharedTeacher, "Condivisi", "Carla");
    ZfTest::exec(db, QStringLiteral("UPDATE TCLSMATANA SET dDelete = CURRENT_TIMESTAMP WHERE iAnaId = %1")
                         .arg(removedTeacher));
    ZfTest::exec(db, QStringLiteral("UPDATE TANA_ANAGRAFICHE SET dDelete = CURRENT_TIMESTAMP WHERE iAnaId = %1")
                         .arg(goneTeacher));

    // Matematica of class A in a second plan, 1 hour a week; its teacher then teaches both plans' hours.
    const int oneHour = school.Int(QStringLiteral("SELECT MIN(iOanId) FROM TOAN_OREAN WHERE iOanSettimanali = 1"));
    ZfTest::exec(db, QStringLiteral("INSERT INTO TPST_PIANISTUDIO (iPstId, sPstLDesc, sPstSDesc) VALUES (990101, "
                                    "'Potenziamento di matematica', 'POT')"));
    ZfTest::exec(db, QStringLiteral("INSERT INTO TMATRMAPST (iMatRmaPstId, iPstId, iMatRmaId, iMatRmaPstOrdine, "
                                    "iOanId) SELECT 990101, 990101, iMatRmaId, 1, %1 FROM TMATRMA WHERE iMatId = %2 "
                                    "AND dDelete IS NULL")
                         .arg(oneHour)
                         .arg(matematica));
    ZfTest::exec(db, QStringLiteral("INSERT INTO TCLSPST (iClsPstId, iPstId, iClsId, dStart, dEnd) SELECT 990101, "
                                    "990101, iClsId, dStart, dEnd FROM TCLS_CLASSI WHERE iClsId = %1")
                         .arg(classA));
    ZfTest::exec(db, QStringLiteral("UPDATE TCLSMATANA SET iClsMatAnaOre = iClsMatAnaOre + 1 WHERE iClsId = %1 AND "
                                    "iMatId = %2 AND dDelete IS NULL")
                         .arg(classA)
                         .arg(matematica));

    // Class B's plan loses its last row, and one of its subjects is removed from the subjects.
    plan = school.Int(
        QStringLiteral("SELECT MIN(iPstId) FROM TCLSPST WHERE iClsId = %1 AND dDelete IS NULL").arg(classB));
    ZfTest::exec(db, QStringLiteral("UPDATE TMATRMAPST SET dDelete = CURRENT_TIMESTAMP WHERE iMatRmaPstId = (SELECT "
                                    "FIRST 1 iMatRmaPstId FROM TMATRMAPST WHERE iPstId = %1 ORDER BY iMatRmaPstOrdine "
                                    "DESC)")
                         .arg(plan));
    ZfTest::exec(db, QStringLiteral("UPDATE TMAT_MATERIE SET sMatLDesc = 'Materia dismessa', dDelete = "
                                    "CURRENT_TIMESTAMP WHERE iMatId = (SELECT r.iMatId FROM TMATRMAPST m JOIN TMATRMA "
                                    "r ON r.iMatRmaId = m.iMatRmaId WHERE m.iPstId = %1 AND m.iMatRmaPstOrdine = 2)")
                         .arg(plan));

    // Another institute, with a class of this year on the same site, taught by one of the school's teachers.
    otherInstitute = 990101;
    ZfTest::exec(db,
                 QStringLiteral("INSERT INTO TDOW_DATAOWNER (iDowId, sDowLDesc) VALUES (990101, 'Altro istituto')"));
    ZfTest::exec(db, QStringLiteral("INSERT INTO TDWG_DATAOWNERGRP (iDwgId, iDowId, iDowId_P) SELECT 990101, 990101, "
                                    "iDowId_P FROM TDWG_DATAOWNERGRP WHERE iDwgId = %1")
                         .arg(institute));
    ZfTest::exec(db, QStringLiteral("INSERT INTO TCLS_CLASSI (iClsId, iAcsId, iSezId, iIndId, iDwgSedId, iClsOrdine, "
                                    "iDwgId, dStart, dEnd) SELECT 990101, iAcsId, iSezId, iIndId, iDwgSedId, 1, "
                                    "990101, dStart, dEnd FROM TCLS_CLASSI WHERE iClsId = %1")
                         .arg(classA));
    ZfTest::exec(db, QStringLiteral("INSERT INTO TCLSMATANA (iClsMatAnaId, iClsId, iMatId, iAnaId, dStart, dEnd, "
                                    "iClsMatAnaOre) SELECT 990101, 990101, %1, %2, dStart, dEnd, 1 FROM TCLS_CLASSI "
                                    "WHERE iClsId = 990101")
                         .arg(matematica)
                         .arg(sharedTeacher));
  }

 private:
  static void rename(TZfSQLConnection *db, int person, const char *surname, const char *name) {
    ZfTest::exec(db, QStringLiteral("UPDATE TANA_ANAGRAFICHE SET sAnaCognome = '%1', sAnaNome = '%2' WHERE iAnaId = %3")
                         .arg(QLatin1String(surname), QLatin1String(name))
                         .arg(person));
  }
};
