#pragma once

#include "registry/data/qpaUImportFile.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TZfSQLConnection;

// The persons of one line of an import: the pupil, then up to two parents or guardians.
enum TqpaImportRole { qirPupil = 0, qirParent1 = 1, qirParent2 = 2 };
constexpr int qpaImportRoles = 3;

// Which column of the file gives which field: field key ("cognome", "g1_cognome", ...) → column name.
class TqpaImportMapping {
 public:
  // Every field the import knows, in the order the mapping shows them.
  static QStringList Fields();
  // The field's caption ("Genitore 1 - Cognome").
  static QString Caption(const QString &field);
  // The mapping the column names suggest (their captions, or the usual abbreviations, in any case).
  static TqpaImportMapping Guess(const QStringList &header);
  // "campo=colonna" lines, as a mapping is saved and reused; unknown fields are refused with a message.
  static TqpaImportMapping FromText(const QString &text);
  QString ToText() const;

  QString Column(const QString &field) const { return columns.value(field); }
  void SetColumn(const QString &field, const QString &column);
  bool IsEmpty() const { return columns.isEmpty(); }

 private:
  QHash<QString, QString> columns;
};

// One person of a line, as read and as the matching found it.
struct TqpaImportPerson {
  bool present = false;
  QString surname, name, taxCode, address, cap, phone, email;
  QDate birth;
  int sex = 3;
  int birthPlaceCom = 0;  // an Italian municipality (TSRPC)
  int birthPlaceSta = 0;  // a foreign state (TSRPC)
  int homePlace = 0;      // the municipality of the address (TSRPC)
  int citizenship = 0;    // TSTA_STATI
  int kinship = 22;       // TGPT_GRADOPARENT, for a parent
  bool kinshipGiven = false;
  // The person of the registry this one is: by tax code, by names and birth date, or the candidate the user took.
  int matched = 0;
  QString matchedBy;
  // A person with a similar surname, the same name and birth date, for the user to decide about.
  int candidate = 0;
  QString candidateText;
  bool takeCandidate = false;
  // The same person earlier in the file (line index, role), -1 when none.
  int twinRow = -1, twinRole = -1;
  // What the import would add to a matched person.
  QStringList additions;
};

// One line of the file.
struct TqpaImportRow {
  int line = 0;
  QString family;
  int category = 1;   // of the line's person (TCAG_ANACATEG); its parents are parents and guardians
  QString className;  // the class of the current year, for the pupil
  int clsPst = 0;     // its current composition (TCLSPST)
  TqpaImportPerson persons[qpaImportRoles];
  QString refusal;  // why the line is not imported (empty: it is)
  // What the writing did, for the report.
  QStringList done;
  // The rows of the same family (shared parents, family key): the address they share is one address.
  int group = 0;
};

// What one import wrote.
struct TqpaImportReport {
  int created = 0;
  int linked = 0;
  int skipped = 0;
  QString reportPath;  // the CSV of the outcome beside the source
  QStringList lines;   // the same, as text
};

// A person of an earlier line of the file.
struct TqpaFileTwin {
  int row = -1;
  int role = -1;
};

// A period of a place (TSRPC) of a birth-place text.
struct TqpaPlacePeriod {
  int id = 0;
  bool municipality = false;
  QString code;
  QDate start, end;
};

// The import of pupils and their parents from a spreadsheet. Analyse reads every line, refuses the bad ones with
// the reason and matches each person against the live registry (valid tax code first, then surname, name and birth
// date by the registry's search keys, then similar surnames for the user to decide) and against the earlier lines
// (siblings share their parents, a family shares its address). Write does the same again under the import lock, in
// one transaction, and writes every person, category, address, telephone, e-mail, citizenship, relation and class
// placement through the registry's save rules as its windows do; a cancel or an error leaves nothing.
class TqpaAnaImport {
 public:
  TqpaAnaImport(TZfSQLConnection *connection, TqpaImportFile file, TqpaImportMapping mapping);

  // Reads and matches every line (nothing is written).
  void Analyse();
  const std::vector<TqpaImportRow> &Rows() const { return rows; }
  std::vector<TqpaImportRow> &Rows() { return rows; }
  const TqpaImportFile &File() const { return file; }
  // One line of the preview for a person: "nuovo", "corrisponde a ..." or the refusal.
  static QString Outcome(const TqpaImportRow &row, int role);
  // The plural name of a category ("Genitori / Tutori").
  static QString CategoryName(int category);
  // "alunno", "genitore 1", "genitore 2"; "persona" for the person of a line of another category.
  static QString RoleName(const TqpaImportRow &row, int role);

  // Analyses again under the import lock and writes, in one transaction. progress hears of every line passed (done,
  // total) and cancels by answering false: then nothing is written and EAbort is raised; any other failure rolls
  // everything back and raises EZfError naming the line. The decisions on candidates (takeCandidate) taken on the
  // analysed rows are kept. The outcome is written as a CSV beside the source (NAME-esito.csv).
  TqpaImportReport Write(const std::function<bool(int done, int total)> &progress = {});
  // What Write would report, from the analysis, without writing.
  TqpaImportReport Preview() const;

 private:
  void readRow(size_t index, TqpaImportRow &row);
  void readPerson(const QStringList &values, int role, TqpaImportRow &row);
  void match(TqpaImportRow &row, size_t index);
  const TqpaPlacePeriod *birthPlace(const QString &text, const QDate &date);
  void groupFamilies();
  void planAdditions(TqpaImportRow &row);
  QString value(const QStringList &values, const QString &field) const;
  void writeReport(TqpaImportReport &report) const;

  TZfSQLConnection *connection;
  TqpaImportFile file;
  TqpaImportMapping mapping;
  std::vector<TqpaImportRow> rows;
  QHash<QString, int> headerIndex;
  // The persons of the lines read so far, by tax code and by names with birth date (or family).
  QHash<QString, TqpaFileTwin> twinsByCode, twinsByData;
  QHash<QString, std::vector<TqpaPlacePeriod>> places;  // birth-place text → its periods
  QHash<QString, int> homePlaces;                       // municipality of an address → its place today (0: none)
  QHash<QString, std::pair<QString, int>> classes;      // class name → why it is refused, its composition
  QHash<QString, int> categories;                       // a category's names and number → its key
  bool onlyLetters = false;                             // the school admits letters only in names
};
