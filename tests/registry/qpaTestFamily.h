#pragma once

// The D'Angelo family of the small school with its history, for the tests of relations, guardians, categories and
// contacts. Besides Luca (2002) and his mother Maria (2001: a parent and member of staff, stored in mixed case and
// without a birth date) and father Paolo (2003):
// - Luca's sister Sara (2004, a pupil born on 10/05/2012), whose mother is Maria as well;
// - Paolo's parental authority over Luca ended on 30/06/2024 (his relation goes on, without guardianship);
// - grandmother Ada Neri (2005, stored in mixed case) was Sara's guardian until 31/08/2023;
// - Bruno Verdi (2006, stored without birth date nor search key, a parent and "other person") was Luca's
//   stepfather until 31/12/2022: that relation has ended.

#include "qpaTestRegistryWindow.h"

#include "host/controls/ZfDBGrid.h"
#include "host/interaction/ZfScriptedInteraction.h"
#include "registry/shell/qpaFcAnaBase.h"

#include <QLineEdit>
#include <QTest>

namespace qpaTestFamily {

using namespace qpaTestDetails;

constexpr int sara = 2004;
constexpr int ada = 2005;
constexpr int bruno = 2006;
constexpr int lucaMaria = 3001;
constexpr int lucaPaolo = 3002;
constexpr int saraMaria = 3003;
constexpr int saraAda = 3004;
constexpr int lucaBruno = 3005;

inline void addHistory(TZfSQLConnection *c) {
  using ZfTest::exec;
  exec(c, "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, sAnaCognomeNomeIdx) "
          "VALUES (2004, 'D''ANGELO', 'SARA', '2012-05-10', 2, 'DANGELO SARA')");
  exec(c, "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (2505, 2004, 1, '0000000002')");
  exec(c, "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, sAnaCognomeNomeIdx) "
          "VALUES (2005, 'Neri', 'Ada', '1950-03-04', 2, 'NERI ADA')");
  exec(c, "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (2506, 2005, 2, '0000000003')");
  exec(c, "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, iSexId) VALUES (2006, 'VERDI', 'BRUNO', 1)");
  exec(c, "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (2507, 2006, 2, '0000000004')");
  exec(c, "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (2508, 2006, 5, '0000000001')");
  exec(c, "INSERT INTO TANAGPT (iAnaGptId, iAnaId, iAnaId_P, iGptId) VALUES (3002, 2002, 2003, 1)");
  exec(c, "INSERT INTO TANAPTA (iAnaPtaId, iAnaGptId, iPtaId, dEnd) VALUES (3102, 3002, 1, '2024-06-30')");
  exec(c, "INSERT INTO TANATUT (iAnaTutId, iAnaGptId, iTutId) VALUES (3202, 3002, 2)");
  exec(c, "INSERT INTO TANAGPT (iAnaGptId, iAnaId, iAnaId_P, iGptId) VALUES (3003, 2004, 2001, 2)");
  exec(c, "INSERT INTO TANAPTA (iAnaPtaId, iAnaGptId, iPtaId) VALUES (3103, 3003, 1)");
  exec(c, "INSERT INTO TANATUT (iAnaTutId, iAnaGptId, iTutId) VALUES (3203, 3003, 1)");
  exec(c, "INSERT INTO TANAGPT (iAnaGptId, iAnaId, iAnaId_P, iGptId) VALUES (3004, 2004, 2005, 6)");
  exec(c, "INSERT INTO TANATUT (iAnaTutId, iAnaGptId, iTutId, dEnd) VALUES (3204, 3004, 1, '2023-08-31')");
  exec(c, "INSERT INTO TANAGPT (iAnaGptId, iAnaId, iAnaId_P, iGptId, dEnd) VALUES (3005, 2002, 2006, 11, "
          "'2022-12-31')");
  exec(c, "INSERT INTO TANAPTA (iAnaPtaId, iAnaGptId, iPtaId, dEnd) VALUES (3105, 3005, 1, '2022-12-31')");
  TZfSchema::SeedCounters(c);
}

// A registry window of the small school with the family's history on a list of one category, with detail pages
// made as the window makes them.
struct FamilyWindow : RegistryWindow {
  explicit FamilyWindow(TAnaFilterCAG category = afi_CAG_Alunni) : RegistryWindow(category, addHistory) {}
};

// What a grid shows: its rows' cells joined by "|", rows by blanks.
inline QString shown(const TZfDBGrid *grid) {
  QStringList rows;
  const QAbstractItemModel *model = grid->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column)
      cells << model->data(model->index(row, column)).toString();
    rows << cells.join(QLatin1Char('|'));
  }
  return rows.join(QLatin1Char(' '));
}

inline void type(QLineEdit *edit, const QString &text) {
  edit->setFocus();
  edit->selectAll();
  if (text.isEmpty())
    QTest::keyClick(edit, Qt::Key_Delete);
  else
    QTest::keyClicks(edit, text);
}

}  // namespace qpaTestFamily
