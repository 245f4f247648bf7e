#pragma once

#include "app/admin/DemoCurriculum.h"

#include <QDate>
#include <QString>
#include <vector>

/// A place of the loaded place lists where persons are born or live.
struct TDemoPlace {
  int srpcId = 0;
  int comCapId = 0;  ///< the place's bare postal link (no postal code, no hamlet)
  int staId = 1;     ///< its state: 1 for an Italian municipality
  QString name;
  QString cadastral;
};

/// A contact use as the database defines it.
struct TDemoContactUse {
  int tetId = 0;
  int scope = 0;  ///< 0 telephones and e-mails, 1 e-mails only, 2 telephones only
  int cagId = 0;  ///< the only category it serves; 0: every category
};

/// What the demo school is built from: places and contact uses of the new database.
struct TDemoReference {
  QString provinceSign;  ///< "BO": starts the ministry codes of the sites
  QString areaCode;      ///< telephone prefix of the province's landlines
  /// Municipalities of the school's province, capital first, then the towns that have schools.
  std::vector<TDemoPlace> province;
  int schoolTowns = 1;             ///< how many of the first province entries have an institute
  std::vector<TDemoPlace> italy;   ///< municipalities of the rest of Italy
  std::vector<TDemoPlace> abroad;  ///< foreign states where Italians emigrate
  std::vector<TDemoContactUse> uses;
};

struct TDemoYear {
  int value = 0;                   ///< first calendar year
  QDate start, end;                ///< 1 September to 31 August
  QDate lessonsStart, lessonsEnd;  ///< first and last day of lessons
};

struct TDemoInstitute {
  QString name;
  QString shortName;
  int town = 0;  ///< index into the province's municipalities
};

struct TDemoSite {
  QString mecCode;
  QString name;
  QString shortName;
  int comCapId = 0;
};

/// A school of an institute (a liceo or a technical institute) with its buildings.
struct TDemoSchoolUnit {
  int institute = 0;
  TDemoSchoolKind kind = TDemoSchoolKind::Liceo;
  QString name;
  QString shortName;
  std::vector<TDemoSite> sites;
};

struct TDemoClass {
  int year = 0;     ///< index into years
  int school = 0;   ///< index into schools
  int site = 0;     ///< index into the school's sites
  int track = 0;    ///< index into DemoTracks()
  int course = 1;   ///< year of course, 1 to 5
  int section = 0;  ///< 0 is section A
  int order = 0;    ///< position among the classes of its school and year, from 1
};

struct TDemoAddress {
  QString street;
  int comCapId = 0;
};

struct TDemoPhone {
  QString number;
  int tncId = 0;
  std::vector<int> uses;
};

struct TDemoEmail {
  QString address;
  std::vector<int> uses;
};

enum class TDemoRole { Pupil = 1, Parent = 2, Staff = 3, Payee = 4, Other = 5 };

struct TDemoPerson {
  TDemoRole role = TDemoRole::Pupil;
  QString surname;  ///< as the user would type it, before the person frame puts it in upper case
  QString name;
  QDate birth;
  int sex = 1;
  TDemoPlace birthPlace;
  int citizenship = 1;  ///< iStaId
  int stcSexId = 0;
  bool privacy = true;
  int address = 0;  ///< index into addresses
  std::vector<TDemoPhone> phones;
  std::vector<TDemoEmail> emails;
  int institute = 0;  ///< staff: the institute whose personnel it belongs to
  int dctId = 0;      ///< staff: 1 teacher, 2 administrative, technical or auxiliary
};

/// Person child has relative (parent or guardian).
struct TDemoRelation {
  int child = 0;
  int relative = 0;
  int gptId = 0;
  int ptaId = 1;
  int tutId = 1;
};

struct TDemoPlacement {
  int pupil = 0;
  int schoolClass = 0;
};

struct TDemoAssignment {
  int schoolClass = 0;
  int subject = 0;
  int teacher = 0;  ///< index into persons
  int hours = 0;
  bool coordinator = false;
};

/// A whole demo school in memory: the same persons count and school year always give the same school.
class TDemoSchool {
 public:
  /// schoolYear: the first calendar year of the current school year; the two before it are built too.
  static TDemoSchool Build(const TDemoReference &reference, int persons, int schoolYear);
  /// The oldest person is born after this date: birth places must exist since then.
  static QDate EarliestBirth(int schoolYear) { return QDate(schoolYear - 80, 1, 1); }
  static QString SectionName(int section);

  std::vector<TDemoYear> years;  ///< oldest first; the last is the current one
  std::vector<int> financialYears;
  std::vector<TDemoInstitute> institutes;
  std::vector<TDemoSchoolUnit> schools;
  int sections = 0;
  std::vector<TDemoClass> classes;
  std::vector<TDemoAddress> addresses;
  std::vector<TDemoPerson> persons;
  std::vector<TDemoRelation> relations;
  std::vector<TDemoPlacement> placements;
  std::vector<TDemoAssignment> assignments;
};
