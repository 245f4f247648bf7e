#include "app/admin/DemoSchool.h"

#include "app/admin/DemoNames.h"
#include "app/admin/DemoRandom.h"
#include "host/db/ZfError.h"
#include "host/support/ZfFilterString.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

namespace {

constexpr quint64 demoSeed = 0x5345475245544552ULL;
constexpr int classSize = 28;             // most pupils a class takes
constexpr int pupilsPerInstitute = 1100;  // a bigger demo school gets more institutes
constexpr int pupilsPerTrack = 110;       // an institute opens another track for every ~one class per year
constexpr int classesPerBuilding = 20;    // a school with more classes has a second building
constexpr int teachersPercent = 78;       // the rest of the staff is administrative, technical and auxiliary
constexpr int fullTimetable = 18;         // weekly lessons of a full-time teacher
constexpr int outsidersPerMille = 10;     // payees, and as many others: experts, suppliers, contacts

// Keys of shipped reference rows.
constexpr int tncHome = 2;
constexpr int tncMobile = 3;
constexpr int gptFather = 1;
constexpr int gptMother = 2;
constexpr int gptTutor = 3;
constexpr int gptTutrix = 4;
constexpr int yes = 1;  // parental authority and guardianship
constexpr int no = 2;
constexpr int dctTeacher = 1;
constexpr int dctAta = 2;
constexpr int useNotices = 1;
constexpr int useAbsences = 2;
constexpr int useDocuments = 3;
constexpr int useCirculars = 4;
constexpr int useEmergencies = 5;
constexpr int useSms = 6;
constexpr int useSubstitutions = 7;

// Civil statuses of TSTCSEX as pairs for the two sexes.
struct CivilStatus {
  int male;
  int female;
};
constexpr CivilStatus unmarried{1, 2};
constexpr CivilStatus married{3, 4};
constexpr CivilStatus widowed{5, 6};
constexpr CivilStatus separated{7, 8};
constexpr CivilStatus divorced{9, 10};

enum FamilyKind { BothParents, OneParent, Guardian };

// A town name of the place lists ("CASALECCHIO DI RENO") as a school's name shows it.
QString displayName(const QString &upper) {
  static const QSet<QString> small = {QStringLiteral("di"),  QStringLiteral("del"),   QStringLiteral("della"),
                                      QStringLiteral("dei"), QStringLiteral("delle"), QStringLiteral("in"),
                                      QStringLiteral("sul"), QStringLiteral("e"),     QStringLiteral("dell'")};
  QStringList words = upper.toLower().split(QLatin1Char(' '));
  for (qsizetype w = 0; w < words.size(); ++w) {
    QString &word = words[w];
    const qsizetype apostrophe = word.indexOf(QLatin1Char('\''));
    const bool particle =
        w > 0 && (small.contains(word) || (apostrophe > 0 && small.contains(word.left(apostrophe + 1))));
    if (!particle && !word.isEmpty()) word[0] = word[0].toUpper();
    if (apostrophe >= 0 && apostrophe + 1 < word.size()) word[apostrophe + 1] = word[apostrophe + 1].toUpper();
  }
  return words.join(QLatin1Char(' '));
}

QString mailName(const QString &text) {
  QString out;
  for (const QChar c : ZfRemoveAccents(text).toLower())
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) out += c;
  return out;
}

// A pupil's school career: where and what the pupil attends this year.
struct Enrolment {
  int person;
  int institute;
  int track;
  int course;
  int school = 0;
  int section = 0;
};

class Generator {
 public:
  Generator(const TDemoReference &reference, int persons, int schoolYear, TDemoSchool &out)
      : reference(reference), wanted(persons), schoolYear(schoolYear), out(out), rng(demoSeed) {}

  // staff: persons of the staff; 0 for an estimate from the persons count.
  void Run(int staff) {
    makeYears();
    const int pupilsEstimate = wanted * 2 / 5;
    const int instituteCount = std::max(1, (pupilsEstimate + pupilsPerInstitute / 2) / pupilsPerInstitute);
    trackCount = std::clamp((pupilsEstimate / instituteCount + pupilsPerTrack / 2) / pupilsPerTrack, 1,
                            int(DemoTracks().size()));
    // At least a teacher for every qualification and a few others in every institute.
    const int fewestStaff = instituteCount * (int(DemoGroupsOfTracks(trackCount).size()) + 3);
    makeInstitutes(instituteCount);
    const int outsiders = wanted * outsidersPerMille / 1000;
    makeFamilies(wanted - 2 * outsiders -
                 std::max(fewestStaff, std::min(staff > 0 ? staff : wanted * 4 / 100, wanted / 3)));
    makeClasses();
    makeStaff(wanted - 2 * outsiders - int(out.persons.size()));
    makeAssignments();
    for (int o = 0; o < outsiders; ++o) {
      makeOutsider(TDemoRole::Payee);
      makeOutsider(TDemoRole::Other);
    }
    if (int(out.persons.size()) != wanted)
      throw EZfInternalError(
          QStringLiteral("Scuola dimostrativa di %1 persone invece di %2.").arg(out.persons.size()).arg(wanted));
  }

  // The staff that this year's classes need: teachers for every qualification at a full timetable, and the
  // administrative staff besides them.
  int StaffNeeded() const {
    int teachers = 0;
    for (size_t i = 0; i < out.institutes.size(); ++i)
      for (const auto &[group, hours] : teachingOf(int(i)).hours)
        teachers += (hours + fullTimetable - 1) / fullTimetable;
    return teachers * 100 / teachersPercent;
  }

 private:
  void makeYears() {
    for (int back = 2; back >= 0; --back) {
      TDemoYear y;
      y.value = schoolYear - back;
      y.start = QDate(y.value, 9, 1);
      y.end = QDate(y.value + 1, 8, 31);
      // Lessons start on the Monday after mid-September and end on the first Saturday of June.
      y.lessonsStart = QDate(y.value, 9, 13);
      while (y.lessonsStart.dayOfWeek() != Qt::Monday) y.lessonsStart = y.lessonsStart.addDays(1);
      y.lessonsEnd = QDate(y.value + 1, 6, 3);
      while (y.lessonsEnd.dayOfWeek() != Qt::Saturday) y.lessonsEnd = y.lessonsEnd.addDays(1);
      out.years.push_back(y);
    }
    for (int year = schoolYear - 2; year <= schoolYear + 1; ++year) out.financialYears.push_back(year);
  }

  void makeInstitutes(int count) {
    const std::vector<TDemoNamesake> &namesakes = DemoNamesakes();
    bool liceo = false;
    bool tecnico = false;
    for (int t = 0; t < trackCount; ++t)
      (DemoTracks()[size_t(t)].school == TDemoSchoolKind::Liceo ? liceo : tecnico) = true;
    const int otherTowns = std::max(0, reference.schoolTowns - 1);
    for (int i = 0; i < count; ++i) {
      const TDemoNamesake &n = namesakes[size_t(i) % namesakes.size()];
      const QString suffix =
          i < int(namesakes.size()) ? QString() : QStringLiteral(" n. %1").arg(i / int(namesakes.size()) + 1);
      TDemoInstitute institute;
      // Half of the institutes are in the capital, the others in the province's main towns.
      institute.town = (i % 2 == 0 || otherTowns == 0) ? 0 : 1 + (i / 2) % otherTowns;
      institute.name = QStringLiteral("Istituto di Istruzione Superiore \"%1\"%2").arg(n.fullName, suffix);
      institute.shortName = QStringLiteral("IIS %1%2").arg(n.shortName, suffix);
      out.institutes.push_back(institute);
      std::array<int, 2> units{-1, -1};
      if (liceo) {
        units[0] = int(out.schools.size());
        out.schools.push_back({i,
                               TDemoSchoolKind::Liceo,
                               QStringLiteral("Liceo \"%1\"%2").arg(n.fullName, suffix),
                               QStringLiteral("Liceo %1%2").arg(n.shortName, suffix),
                               {}});
      }
      if (tecnico) {
        units[1] = int(out.schools.size());
        out.schools.push_back({i,
                               TDemoSchoolKind::Tecnico,
                               QStringLiteral("Istituto Tecnico \"%1\"%2").arg(n.fullName, suffix),
                               QStringLiteral("IT %1%2").arg(n.shortName, suffix),
                               {}});
      }
      schoolOf.push_back(units);
    }
  }

  // Families of pupils and their parents until the budget of persons is used.
  void makeFamilies(int budget) {
    int family = 0;
    while (budget >= 2) {
      int children = 1 + rng.Weighted({65, 29, 6});
      FamilyKind kind = FamilyKind(rng.Weighted({87, 11, 2}));
      int adults = kind == BothParents ? 2 : 1;
      if (children + adults > budget) {
        adults = std::min(adults, budget - 1);
        children = budget - adults;
        if (adults == 1 && kind == BothParents) kind = OneParent;
      }
      budget -= children + adults;
      makeFamily(family % int(out.institutes.size()), children, kind);
      ++family;
    }
  }

  void makeFamily(int institute, int children, FamilyKind kind) {
    const bool emigrants = rng.Percent(6);
    const TDemoPlace emigrantState = emigrants ? rng.Pick(reference.abroad) : TDemoPlace();
    const int town =
        rng.Percent(55) ? out.institutes[size_t(institute)].town : rng.Below(int(reference.province.size()));
    const int address = makeAddress(town);
    const QString surname = rng.Pick(DemoSurnames());

    // Siblings attend different years of course, except twins.
    std::array<int, 5> courses{1, 2, 3, 4, 5};
    for (int c = 0; c < children; ++c) std::swap(courses[size_t(c)], courses[size_t(c + rng.Below(5 - c))]);
    const bool twins = children >= 2 && rng.Percent(4);
    if (twins) courses[1] = courses[0];

    std::vector<int> kids;
    QSet<QString> names;
    QDate eldest;
    for (int c = 0; c < children; ++c) {
      TDemoPerson p;
      p.role = TDemoRole::Pupil;
      p.surname = surname;
      p.sex = rng.Percent(51) ? 1 : 2;
      p.name = firstName(p.sex);
      for (int tries = 0; names.contains(p.name) && tries < 10; ++tries) p.name = firstName(p.sex);
      names.insert(p.name);
      const int course = courses[size_t(c)];
      p.birth = twins && c == 1 ? out.persons[size_t(kids[0])].birth : dayOf(schoolYear - 13 - course);
      p.birthPlace = emigrants && rng.Percent(40) ? emigrantState : bornIn(88, 9);
      setCommon(p, unmarried, address);
      if (course >= 2 && rng.Percent(55)) p.phones.push_back({mobile(), tncMobile, uses(p, 2, {useNotices})});
      if (course >= 3 && rng.Percent(25)) p.emails.push_back({personalMail(p), uses(p, 1, {useNotices})});
      if (!eldest.isValid() || p.birth < eldest) eldest = p.birth;
      kids.push_back(int(out.persons.size()));
      enrolments.push_back({int(out.persons.size()), institute, pickTrack(), course});
      out.persons.push_back(p);
    }

    auto adult = [&](int sex, const QString &adultSurname, const QDate &birth, CivilStatus status) {
      TDemoPerson p;
      p.role = TDemoRole::Parent;
      p.surname = adultSurname;
      p.sex = sex;
      p.name = firstName(sex);
      p.birth = birth;
      p.birthPlace = emigrants ? emigrantState : bornIn(58, 38);
      setCommon(p, status, address);
      out.persons.push_back(p);
      return int(out.persons.size()) - 1;
    };
    auto relate = [&](int relative, int gptId, int ptaId, int tutId) {
      for (int kid : kids) out.relations.push_back({kid, relative, gptId, ptaId, tutId});
    };
    const QDate motherBirth = eldest.addYears(-rng.Between(23, 41)).addDays(-rng.Below(365));
    if (kind == BothParents) {
      const CivilStatus status = rng.Percent(90) ? married : unmarried;
      const QDate fatherBirth = motherBirth.addYears(-rng.Between(-2, 7)).addDays(-rng.Below(365));
      const int father = adult(1, surname, fatherBirth, status);
      const int mother = adult(2, otherSurname(surname), motherBirth, status);
      relate(father, gptFather, yes, yes);
      relate(mother, gptMother, yes, yes);
      const bool motherFirst = rng.Percent(60);
      addParentContacts(motherFirst ? mother : father, true);
      addParentContacts(motherFirst ? father : mother, false);
    } else if (kind == OneParent) {
      const int s = rng.Weighted({40, 30, 20, 10});
      const CivilStatus status = s == 0 ? separated : s == 1 ? divorced : s == 2 ? unmarried : widowed;
      const bool mother = rng.Percent(75);
      const int parent = mother ? adult(2, rng.Percent(70) ? otherSurname(surname) : surname, motherBirth, status)
                                : adult(1, surname, motherBirth.addYears(-rng.Between(0, 6)), status);
      relate(parent, mother ? gptMother : gptFather, yes, yes);
      addParentContacts(parent, true);
    } else {
      const int s = rng.Weighted({60, 20, 20});
      const CivilStatus status = s == 0 ? married : s == 1 ? widowed : unmarried;
      const int sex = rng.Percent(55) ? 2 : 1;
      const QString guardianSurname = otherSurname(surname);
      const int guardian =
          adult(sex, guardianSurname, eldest.addYears(-rng.Between(30, 55)).addDays(-rng.Below(365)), status);
      // A guardian appointed by the court: guardianship without parental authority.
      relate(guardian, sex == 1 ? gptTutor : gptTutrix, no, yes);
      addParentContacts(guardian, true);
    }
  }

  void addParentContacts(int index, bool primary) {
    TDemoPerson &p = out.persons[size_t(index)];
    if (primary) {
      if (rng.Percent(96)) p.phones.push_back({mobile(), tncMobile, uses(p, 2, {useAbsences, useSms, useEmergencies})});
      if (rng.Percent(30)) p.phones.push_back({landline(), tncHome, uses(p, 2, {useNotices})});
      if (rng.Percent(80)) p.emails.push_back({personalMail(p), uses(p, 1, {useNotices, useDocuments, useAbsences})});
      return;
    }
    if (rng.Percent(90)) {
      std::vector<int> wantedUses{useEmergencies};
      if (rng.Percent(40)) wantedUses.push_back(useAbsences);
      p.phones.push_back({mobile(), tncMobile, uses(p, 2, wantedUses)});
    }
    if (rng.Percent(50)) p.emails.push_back({personalMail(p), uses(p, 1, {useDocuments})});
  }

  // Classes of the three years: this year's pupils fill the sections of their track and year of course; the
  // classes of the years before are those where they were then (pupils who have left are not kept).
  void makeClasses() {
    std::map<std::tuple<int, int, int>, std::vector<int>> groups;  // (school, track, course) → enrolments
    for (size_t e = 0; e < enrolments.size(); ++e) {
      Enrolment &en = enrolments[e];
      en.school =
          schoolOf[size_t(en.institute)][DemoTracks()[size_t(en.track)].school == TDemoSchoolKind::Liceo ? 0 : 1];
      groups[{en.school, en.track, en.course}].push_back(int(e));
    }
    std::map<std::pair<int, int>, int> sectionsOfTrack;  // (school, track) → sections of its largest year
    for (const auto &[key, members] : groups) {
      int &sections = sectionsOfTrack[{std::get<0>(key), std::get<1>(key)}];
      sections = std::max(sections, (int(members.size()) + classSize - 1) / classSize);
    }
    std::vector<int> sectionsOfSchool(out.schools.size(), 0);
    std::map<std::pair<int, int>, int> firstSection;
    for (const auto &[key, sections] : sectionsOfTrack) {
      firstSection[key] = sectionsOfSchool[size_t(key.first)];
      sectionsOfSchool[size_t(key.first)] += sections;
    }
    for (int s : sectionsOfSchool) out.sections = std::max(out.sections, s);

    using Key = std::tuple<int, int, int, int, int>;  // year, school, course, section, track: the order of a list
    std::set<Key> keys;
    const int current = int(out.years.size()) - 1;
    for (const auto &[key, members] : groups) {
      const auto [school, track, course] = key;
      const int need = (int(members.size()) + classSize - 1) / classSize;
      for (size_t m = 0; m < members.size(); ++m) {
        Enrolment &en = enrolments[size_t(members[m])];
        en.section = firstSection[{school, track}] + int(m) % need;
        keys.insert({current, school, course, en.section, track});
      }
    }
    std::vector<int> classesThisYear(out.schools.size(), 0);
    for (const Key &k : keys) ++classesThisYear[size_t(std::get<1>(k))];
    for (int back = 1; back <= current; ++back)
      for (const Enrolment &en : enrolments)
        if (en.course - back >= 1) keys.insert({current - back, en.school, en.course - back, en.section, en.track});

    for (size_t s = 0; s < out.schools.size(); ++s)
      makeSites(int(s), classesThisYear[s] > classesPerBuilding && sectionsOfSchool[s] > 1 ? 2 : 1);

    std::map<Key, int> index;
    std::map<std::pair<int, int>, int> order;  // (year, school) → classes so far
    for (const Key &k : keys) {
      const auto [year, school, course, section, track] = k;
      const int sections = sectionsOfSchool[size_t(school)];
      // A second building takes the later sections, whole courses at a time.
      const int site = out.schools[size_t(school)].sites.size() > 1 && section >= (sections + 1) / 2 ? 1 : 0;
      index[k] = int(out.classes.size());
      out.classes.push_back({year, school, site, track, course, section, ++order[{year, school}]});
    }
    for (const Enrolment &en : enrolments)
      for (int back = current; back >= 0; --back)
        if (en.course - back >= 1)
          out.placements.push_back(
              {en.person, index[{current - back, en.school, en.course - back, en.section, en.track}]});
  }

  void makeSites(int school, int count) {
    TDemoSchoolUnit &unit = out.schools[size_t(school)];
    const TDemoInstitute &institute = out.institutes[size_t(unit.institute)];
    const QString type = unit.kind == TDemoSchoolKind::Liceo ? QStringLiteral("PS") : QStringLiteral("TF");
    for (int s = 0; s < count; ++s) {
      int town = institute.town;
      if (s > 0 && reference.province.size() > 1)
        while (town == institute.town) town = rng.Below(int(reference.province.size()));
      const TDemoPlace &place = reference.province[size_t(town)];
      QString code = reference.provinceSign + type +
                     QStringLiteral("%1").arg((unit.institute + 1) % 1000, 3, 10, QLatin1Char('0')) + QLatin1Char('0') +
                     QString::number(s);
      int check = 0;
      for (qsizetype c = 0; c < code.size(); ++c) check += int(c + 1) * code[c].unicode();
      code += QChar(QLatin1Char('A').unicode() + check % 26);
      const QString where =
          s == 0 ? QStringLiteral("sede centrale") : QStringLiteral("succursale di %1").arg(displayName(place.name));
      unit.sites.push_back({code, QStringLiteral("%1 - %2").arg(unit.name, where),
                            s == 0 ? QStringLiteral("Sede centrale") : QStringLiteral("Succursale"), place.comCapId});
    }
  }

  // The staff of each institute in proportion to its pupils; teachers are shared among the subjects' teaching
  // qualifications by the weekly hours of this year's classes.
  void makeStaff(int count) {
    const size_t institutes = out.institutes.size();
    std::vector<int> pupils(institutes, 0);
    for (const Enrolment &en : enrolments) ++pupils[size_t(en.institute)];
    const int allPupils = std::max(1, int(enrolments.size()));
    std::vector<int> staff(institutes);
    std::vector<std::pair<int, int>> remainders;
    int given = 0;
    for (size_t i = 0; i < institutes; ++i) {
      staff[i] = int(qint64(count) * pupils[i] / allPupils);
      given += staff[i];
      remainders.push_back({-int(qint64(count) * pupils[i] % allPupils), int(i)});
    }
    std::sort(remainders.begin(), remainders.end());
    for (int r = 0; given < count; ++r, ++given) ++staff[size_t(remainders[size_t(r) % institutes].second)];

    teachersOf.assign(institutes, {});
    for (size_t i = 0; i < institutes; ++i) {
      auto [groups, hours] = teachingOf(int(i));
      const int teachers =
          groups.empty() ? 0 : std::min(staff[i], std::max(int(groups.size()), staff[i] * teachersPercent / 100));
      std::vector<int> perGroup(groups.size(), 0);
      for (int t = 0; t < teachers; ++t) {
        size_t best = 0;
        for (size_t g = 0; g < groups.size(); ++g) {
          if (perGroup[g] == 0) {
            best = g;
            break;
          }
          if (qint64(hours[groups[g]]) * perGroup[best] > qint64(hours[groups[best]]) * perGroup[g]) best = g;
        }
        ++perGroup[best];
      }
      for (size_t g = 0; g < groups.size(); ++g)
        for (int t = 0; t < perGroup[g]; ++t) teachersOf[i][groups[g]].push_back(makeStaffMember(int(i), dctTeacher));
      for (int a = teachers; a < staff[i]; ++a) makeStaffMember(int(i), dctAta);
    }
  }

  // The teaching qualifications this year's classes of the institute need, in order of first need, with their
  // weekly hours.
  struct Teaching {
    std::vector<QString> groups;
    std::map<QString, int> hours;
  };
  Teaching teachingOf(int institute) const {
    Teaching teaching;
    const int current = int(out.years.size()) - 1;
    for (const TDemoClass &c : out.classes) {
      if (c.year != current || out.schools[size_t(c.school)].institute != institute) continue;
      for (const TDemoPlanRow &row : DemoTracks()[size_t(c.track)].plan) {
        const int h = row.hours[size_t(c.course - 1)];
        if (h == 0) continue;
        const QString &group = DemoSubjects()[size_t(row.subject)].group;
        if (!teaching.hours.count(group)) teaching.groups.push_back(group);
        teaching.hours[group] += h;
      }
    }
    return teaching;
  }

  // A person the school pays or keeps in touch with, outside its pupils, families and staff.
  void makeOutsider(TDemoRole role) {
    TDemoPerson p;
    p.role = role;
    p.sex = rng.Percent(50) ? 1 : 2;
    p.surname = rng.Pick(DemoSurnames());
    p.name = firstName(p.sex);
    p.birth = dayOf(schoolYear - rng.Between(25, 70));
    p.birthPlace = bornIn(45, 50);
    const CivilStatus statuses[] = {married, unmarried, separated, divorced, widowed};
    setCommon(p, statuses[rng.Weighted({55, 30, 7, 6, 2})], makeAddress(rng.Below(int(reference.province.size()))));
    p.phones.push_back({mobile(), tncMobile, uses(p, 2, {useEmergencies})});
    out.persons.push_back(p);
  }

  int makeStaffMember(int institute, int dctId) {
    TDemoPerson p;
    p.role = TDemoRole::Staff;
    p.sex = rng.Percent(dctId == dctTeacher ? 70 : 60) ? 2 : 1;
    p.surname = rng.Pick(DemoSurnames());
    p.name = firstName(p.sex);
    p.birth = dayOf(schoolYear - (dctId == dctTeacher ? rng.Between(26, 64) : rng.Between(22, 63)));
    p.birthPlace = bornIn(45, 50);
    const CivilStatus statuses[] = {married, unmarried, separated, divorced, widowed};
    const CivilStatus status = statuses[rng.Weighted({58, 27, 7, 6, 2})];
    setCommon(p, status,
              makeAddress(rng.Percent(50) ? out.institutes[size_t(institute)].town
                                          : rng.Below(int(reference.province.size()))));
    p.institute = institute;
    p.dctId = dctId;
    p.phones.push_back({mobile(), tncMobile,
                        uses(p, 2,
                             dctId == dctTeacher ? std::vector<int>{useSubstitutions, useEmergencies}
                                                 : std::vector<int>{useEmergencies})});
    QString mail = mailName(p.name) + QLatin1Char('.') + mailName(p.surname);
    for (int n = 2; staffMails.contains(mail); ++n)
      mail = mailName(p.name) + QLatin1Char('.') + mailName(p.surname) + QString::number(n);
    staffMails.insert(mail);
    p.emails.push_back({mail + QStringLiteral("@istruzione.it"), uses(p, 1, {useCirculars, useDocuments})});
    out.persons.push_back(p);
    return int(out.persons.size()) - 1;
  }

  // Every subject of every class of the three years gets the teacher of its qualification with the fewest hours
  // that year; the teacher of the first subject coordinates the class.
  void makeAssignments() {
    std::vector<std::array<int, 3>> load(out.persons.size(), {0, 0, 0});
    for (size_t k = 0; k < out.classes.size(); ++k) {
      const TDemoClass &c = out.classes[k];
      const int institute = out.schools[size_t(c.school)].institute;
      bool first = true;
      for (const TDemoPlanRow &row : DemoTracks()[size_t(c.track)].plan) {
        const int h = row.hours[size_t(c.course - 1)];
        if (h == 0) continue;
        const std::vector<int> &candidates = teachersOf[size_t(institute)][DemoSubjects()[size_t(row.subject)].group];
        if (candidates.empty()) continue;
        int teacher = candidates.front();
        for (int t : candidates)
          if (load[size_t(t)][size_t(c.year)] < load[size_t(teacher)][size_t(c.year)]) teacher = t;
        load[size_t(teacher)][size_t(c.year)] += h;
        out.assignments.push_back({int(k), row.subject, teacher, h, first});
        first = false;
      }
    }
  }

  void setCommon(TDemoPerson &p, CivilStatus status, int address) {
    p.citizenship = p.birthPlace.staId == 1 || !rng.Percent(30) ? 1 : p.birthPlace.staId;
    p.stcSexId = p.sex == 1 ? status.male : status.female;
    p.privacy = rng.Percent(97);
    p.address = address;
  }

  int makeAddress(int town) {
    // One draw per statement: the order of operands is not fixed, and the same seed must give the same school.
    QString street = rng.Pick(DemoStreets());
    street += QLatin1Char(' ') + QString::number(rng.Between(1, 180));
    if (rng.Percent(10)) street += QLatin1Char('/') + QChar(QLatin1Char('A').unicode() + rng.Below(3));
    out.addresses.push_back({street, reference.province[size_t(town)].comCapId});
    return int(out.addresses.size()) - 1;
  }

  // Born in the province (a good part in its capital), elsewhere in Italy, or abroad.
  TDemoPlace bornIn(int provincePercent, int italyPercent) {
    const int where = rng.Weighted({provincePercent, italyPercent, 100 - provincePercent - italyPercent});
    if (where == 0) return rng.Percent(45) ? reference.province.front() : rng.Pick(reference.province);
    if (where == 1) return rng.Pick(reference.italy);
    return rng.Pick(reference.abroad);
  }

  int pickTrack() {
    int total = 0;
    for (int t = 0; t < trackCount; ++t) total += DemoTracks()[size_t(t)].weight;
    int drawn = rng.Below(total);
    for (int t = 0; t < trackCount; ++t) {
      drawn -= DemoTracks()[size_t(t)].weight;
      if (drawn < 0) return t;
    }
    return 0;
  }

  QDate dayOf(int year) { return QDate(year, 1, 1).addDays(rng.Below(QDate(year, 1, 1).daysInYear())); }
  const QString &firstName(int sex) { return rng.Pick(sex == 1 ? DemoMaleNames() : DemoFemaleNames()); }
  QString otherSurname(const QString &surname) {
    QString other = rng.Pick(DemoSurnames());
    while (other == surname) other = rng.Pick(DemoSurnames());
    return other;
  }
  QString mobile() {
    const QString prefix = rng.Pick(DemoMobilePrefixes());
    return prefix + QLatin1Char(' ') + QString::number(rng.Between(1000000, 9999999));
  }
  QString landline() { return reference.areaCode + QLatin1Char(' ') + QString::number(rng.Between(2000000, 6999999)); }
  QString personalMail(const TDemoPerson &p) {
    QString local = mailName(p.name) + (rng.Percent(50) ? QStringLiteral(".") : QString()) + mailName(p.surname);
    if (rng.Percent(45)) local += QString::number(rng.Between(1, 99));
    return local + QLatin1Char('@') + rng.Pick(DemoMailDomains());
  }

  // The wanted uses that the database offers for this kind of contact (scope 1 e-mail, 2 telephone) and
  // the person's category.
  std::vector<int> uses(const TDemoPerson &p, int scope, const std::vector<int> &wantedUses) const {
    std::vector<int> result;
    for (int tetId : wantedUses)
      for (const TDemoContactUse &u : reference.uses)
        if (u.tetId == tetId && (u.scope == 0 || u.scope == scope) && (u.cagId == 0 || u.cagId == int(p.role)))
          result.push_back(tetId);
    return result;
  }

  const TDemoReference &reference;
  const int wanted;
  const int schoolYear;
  TDemoSchool &out;
  TDemoRandom rng;
  int trackCount = 1;
  std::vector<std::array<int, 2>> schoolOf;  // institute → its liceo and technical school, -1 for none
  std::vector<Enrolment> enrolments;
  std::vector<std::map<QString, std::vector<int>>> teachersOf;  // institute → qualification → staff persons
  QSet<QString> staffMails;
};

}  // namespace

TDemoSchool TDemoSchool::Build(const TDemoReference &reference, int persons, int schoolYear) {
  if (reference.province.empty() || reference.italy.empty() || reference.abroad.empty())
    throw EZfError(QStringLiteral("Le liste dei luoghi della base dati sono vuote."));
  // The staff follows from the classes, which follow from the pupils: a first draft with an estimated staff
  // gives the classes, and the school is drawn again with the staff they need.
  TDemoSchool draft;
  Generator first(reference, persons, schoolYear, draft);
  first.Run(0);
  TDemoSchool school;
  Generator(reference, persons, schoolYear, school).Run(first.StaffNeeded());
  return school;
}

QString TDemoSchool::SectionName(int section) {
  const QChar letter(QLatin1Char('A').unicode() + section % 26);
  return section < 26 ? QString(letter) : SectionName(section / 26 - 1) + letter;
}
