#include "app/admin/DemoWriter.h"

#include "app/admin/DemoSchool.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"
#include "host/db/ZfWallClock.h"
#include "host/support/ZfAnaIoccGen.h"
#include "host/support/ZfCodiceFiscale.h"
#include "host/support/ZfFilterString.h"
#include "host/support/ZfFormat.h"
#include "host/support/ZfNormalizeString.h"

#include <QDateTime>
#include <array>
#include <set>

namespace {

constexpr int rowsPerCommit = 20000;
constexpr int locResidence = 1;
constexpr int vomLiving = 1;
constexpr int stabilityPersonnel = 1;      // iStabPerId and iStabVegaId of every staff row
constexpr int compensationStability = 1;   // iStabId of a staff member's compensation row
constexpr int usersTracksAbove = 1000000;  // lower track keys are reserved for shipped tracks

const QVariant nullInteger = ZfNullOf(TZfFieldType::Integer);

// One read-write transaction, committed and renewed every rowsPerCommit rows; keys are reserved inside it.
class Batch {
 public:
  explicit Batch(TZfSQLConnection *connection) : connection(connection), transaction(connection) {
    transaction.StartTransaction();
  }

  // The first of count new keys of the table: its counter is raised past them in one statement.
  int Reserve(const QString &table, int count) {
    if (count == 0) return 0;
    TZfQuery raise(connection);
    raise.SetSQL(QStringLiteral(
        "UPDATE TCNT_CONTATORI SET ICNTVALUE = ICNTVALUE + :n WHERE SCNTTABLENAME = :t RETURNING ICNTVALUE"));
    raise.ParamByName(QStringLiteral("n")).SetAsInteger(count);
    raise.ParamByName(QStringLiteral("t")).SetAsString(table);
    raise.ExecSQL();
    if (raise.FieldCount() > 0 && !raise.Fields(0).IsNull()) return raise.Fields(0).AsInteger() - count + 1;
    TZfQuery first(connection);
    first.SetSQL(QStringLiteral("INSERT INTO TCNT_CONTATORI (SCNTTABLENAME, ICNTVALUE) VALUES (:t, :n)"));
    first.ParamByName(QStringLiteral("t")).SetAsString(table);
    first.ParamByName(QStringLiteral("n")).SetAsInteger(count);
    first.ExecSQL();
    return 1;
  }

  // For a table whose keys are another table's: its counter must not stay below them either.
  void RaiseTo(const QString &table, int key) {
    TZfQuery raise(connection);
    raise.SetSQL(
        QStringLiteral("UPDATE OR INSERT INTO TCNT_CONTATORI (SCNTTABLENAME, ICNTVALUE) VALUES (:t, "
                       "MAXVALUE(COALESCE((SELECT ICNTVALUE FROM TCNT_CONTATORI WHERE SCNTTABLENAME = :t), 0), :v)) "
                       "MATCHING (SCNTTABLENAME)"));
    raise.ParamByName(QStringLiteral("t")).SetAsString(table);
    raise.ParamByName(QStringLiteral("v")).SetAsInteger(key);
    raise.ExecSQL();
  }

  void Row() {
    if (++pending < rowsPerCommit) return;
    transaction.Commit();
    transaction.StartTransaction();
    pending = 0;
  }

  void Finish() { transaction.Commit(); }

  TZfSQLConnection *Connection() const { return connection; }
  std::vector<std::pair<QString, int>> counts;

 private:
  TZfSQLConnection *connection;
  TZfTransaction transaction;
  int pending = 0;
};

// A prepared INSERT whose values are given in column order.
class Inserter {
 public:
  Inserter(Batch &batch, const QString &table, const QStringList &columns)
      : batch(batch), query(batch.Connection()), slot(batch.counts.size()) {
    QStringList markers;
    for (const QString &c : columns) markers << QLatin1Char(':') + c;
    query.SetSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(table, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))));
    for (const QString &c : columns) params.push_back(&query.ParamByName(c));
    batch.counts.push_back({table, 0});
  }

  void Add(std::initializer_list<QVariant> values) {
    auto value = values.begin();
    for (TZfParam *p : params) (p)->SetValue(*value++);
    query.ExecSQL();
    ++batch.counts[slot].second;
    batch.Row();
  }

 private:
  Batch &batch;
  TZfQuery query;
  size_t slot;
  std::vector<TZfParam *> params;
};

QString courseName(int course) {
  static const std::array<QString, 5> names = {QStringLiteral("Prima"), QStringLiteral("Seconda"),
                                               QStringLiteral("Terza"), QStringLiteral("Quarta"),
                                               QStringLiteral("Quinta")};
  return names[size_t(course - 1)];
}

// "primo anno", "secondo anno": the year of a plan, as the school says it.
QString planYearName(int course) {
  static const std::array<QString, 5> names = {QStringLiteral("primo"), QStringLiteral("secondo"),
                                               QStringLiteral("terzo"), QStringLiteral("quarto"),
                                               QStringLiteral("quinto")};
  return names[size_t(course - 1)];
}

// The search key exactly as the person save rules build it: each name reduced to its letters, then in upper
// case without accents, blanks and apostrophes; surname and name joined by one blank.
QString searchKey(const QString &surname, const QString &name) {
  const QString apostrophe(QLatin1Char('\''));
  return TJQRFilterString(TJQRNormalizeString(surname), apostrophe) + QLatin1Char(' ') +
         TJQRFilterString(TJQRNormalizeString(name), apostrophe);
}

QString registryCode(int number) { return PadL(QString::number(number), 10, QLatin1Char('0')); }

// The rows of a demo school, table after table; later rows refer to the keys kept here.
class SchoolRows {
 public:
  SchoolRows(Batch &batch, const TDemoSchool &school)
      : batch(batch),
        school(school),
        stamp(QDate(school.years.back().value, 7, 1), QTime(9, 0)),
        institutes(int(school.institutes.size())) {}

  void Write() {
    writeInstitutes();
    writeYears();
    writeCurriculum();
    writeClasses();
    writePersons();
    writeContacts();
    writeRelations();
    writeStaff();
    writeCareers();
    writeRegistryCodes();
  }

 private:
  const TDemoYear &yearOf(int year) const { return school.years[size_t(year)]; }
  // Classes are entered in the summer before their school year.
  QDateTime enrolled(int year) const { return QDateTime(yearOf(year).start.addDays(-62), QTime(9, 0)); }
  int planKey(int track, int course) const { return pstKey + track * 5 + course - 1; }
  int schoolDwgKey(int school) const { return dwgKey + institutes + school; }

  // A group row for each institute as a whole and one for each of its schools, whose buildings are its sites.
  void writeInstitutes() {
    const int units = int(school.schools.size());
    const int dowKey = batch.Reserve(QStringLiteral("TDOW_DATAOWNER"), institutes + units);
    dwgKey = batch.Reserve(QStringLiteral("TDWG_DATAOWNERGRP"), institutes + units);
    Inserter dow(batch, QStringLiteral("TDOW_DATAOWNER"), {"IDOWID", "SDOWLDESC", "SDOWSDESC", "DSTART"});
    for (int i = 0; i < institutes; ++i)
      dow.Add({dowKey + i, school.institutes[size_t(i)].name, school.institutes[size_t(i)].shortName, founded});
    for (int s = 0; s < units; ++s)
      dow.Add({dowKey + institutes + s, school.schools[size_t(s)].name, school.schools[size_t(s)].shortName, founded});
    Inserter dwg(batch, QStringLiteral("TDWG_DATAOWNERGRP"), {"IDWGID", "IDOWID", "IDOWID_P", "DSTART"});
    for (int i = 0; i < institutes; ++i) dwg.Add({dwgKey + i, nullInteger, dowKey + i, founded});
    for (int s = 0; s < units; ++s)
      dwg.Add({schoolDwgKey(s), dowKey + institutes + s, dowKey + school.schools[size_t(s)].institute, founded});

    int sites = 0;
    for (const TDemoSchoolUnit &u : school.schools) sites += int(u.sites.size());
    const int sedKey = batch.Reserve(QStringLiteral("TSED_SEDI"), sites);
    const int dwgSedKey = batch.Reserve(QStringLiteral("TDWGSED"), sites);
    Inserter sed(batch, QStringLiteral("TSED_SEDI"),
                 {"ISEDID", "SSEDMECCOD", "SSEDNOMLDESC", "SSEDNOMSDESC", "ICOMCAPID", "DSTART"});
    Inserter dwgSed(batch, QStringLiteral("TDWGSED"), {"IDWGSEDID", "IDWGID", "ISEDID", "DSTART"});
    int n = 0;
    for (int s = 0; s < units; ++s) {
      firstSiteKey.push_back(dwgSedKey + n);
      for (const TDemoSite &site : school.schools[size_t(s)].sites) {
        sed.Add({sedKey + n, site.mecCode, site.name, site.shortName, site.comCapId, founded});
        dwgSed.Add({dwgSedKey + n, schoolDwgKey(s), sedKey + n, founded});
        ++n;
      }
    }
  }

  void writeYears() {
    const int ansKey = batch.Reserve(QStringLiteral("TANS_ANNISCOLAST"), int(school.years.size()));
    Inserter ans(batch, QStringLiteral("TANS_ANNISCOLAST"),
                 {"IANSID", "IANSVALORE", "DANSZEFROINIZIO", "DANSZEFROFINE", "DANSINIZIO", "DANSFINE"});
    for (size_t y = 0; y < school.years.size(); ++y) {
      const TDemoYear &year = school.years[y];
      ans.Add({ansKey + int(y), year.value, year.start, year.end, year.lessonsStart, year.lessonsEnd});
    }
    const int anfKey = batch.Reserve(QStringLiteral("TANF_ANNIFINANZ"), int(school.financialYears.size()));
    Inserter anf(batch, QStringLiteral("TANF_ANNIFINANZ"), {"IANFID", "IANFVALORE"});
    for (size_t y = 0; y < school.financialYears.size(); ++y) {
      anf.Add({anfKey + int(y), school.financialYears[y]});
      // The financial year the program chooses first: today's.
      if (school.financialYears[y] == ZfWallClockNow().date().year()) currentAnfKey = anfKey + int(y);
    }
  }

  // Years of course, sections, tracks, hours, subjects and the study plan of every track and year of course.
  void writeCurriculum() {
    acsKey = batch.Reserve(QStringLiteral("TACS_ANNICORSO"), 5);
    Inserter acs(batch, QStringLiteral("TACS_ANNICORSO"), {"IACSID", "SACSLDESC", "SACSSDESC", "IACSANNOCORSO"});
    for (int c = 1; c <= 5; ++c) acs.Add({acsKey + c - 1, courseName(c), QString::number(c), c});
    sezKey = batch.Reserve(QStringLiteral("TSEZ_SEZIONI"), school.sections);
    Inserter sez(batch, QStringLiteral("TSEZ_SEZIONI"), {"ISEZID", "SSEZLDESC", "SSEZSDESC"});
    for (int s = 0; s < school.sections; ++s)
      sez.Add({sezKey + s, QStringLiteral("Sezione %1").arg(TDemoSchool::SectionName(s)), TDemoSchool::SectionName(s)});

    const std::vector<TDemoTrack> &tracks = DemoTracks();
    batch.RaiseTo(QStringLiteral("TIND_INDIRIZZO"), usersTracksAbove);
    indKey = batch.Reserve(QStringLiteral("TIND_INDIRIZZO"), int(tracks.size()));
    Inserter ind(batch, QStringLiteral("TIND_INDIRIZZO"),
                 {"IINDID", "SINDLDESC", "SINDSDESC", "SINDCODMIN", "SINDCOD", "DINSERT"});
    for (size_t t = 0; t < tracks.size(); ++t)
      ind.Add({indKey + int(t), tracks[t].name, tracks[t].shortName, tracks[t].ministryCode, tracks[t].code, stamp});

    std::set<int> weeklyHours;
    for (const TDemoTrack &t : tracks)
      for (const TDemoPlanRow &row : t.plan)
        for (int h : row.hours)
          if (h > 0) weeklyHours.insert(h);
    const int oanKey = batch.Reserve(QStringLiteral("TOAN_OREAN"), int(weeklyHours.size()));
    std::array<int, 64> oanOf{};
    Inserter oan(batch, QStringLiteral("TOAN_OREAN"),
                 {"IOANID", "SOANLDESC", "SOANSDESC", "IOANSETTIMANALI", "IOANANNUALI"});
    int n = 0;
    for (int h : weeklyHours) {
      oanOf[size_t(h)] = oanKey + n;
      // A school year has 33 weeks of lessons.
      oan.Add({oanKey + n++, h == 1 ? QStringLiteral("1 ora settimanale") : QStringLiteral("%1 ore settimanali").arg(h),
               QStringLiteral("%1 h").arg(h), h, h * 33});
    }

    const std::vector<TDemoSubject> &subjects = DemoSubjects();
    matKey = batch.Reserve(QStringLiteral("TMAT_MATERIE"), int(subjects.size()));
    const int matRmaKey = batch.Reserve(QStringLiteral("TMATRMA"), int(subjects.size()));
    Inserter mat(batch, QStringLiteral("TMAT_MATERIE"),
                 {"IMATID", "SMATLDESC", "SMATSDESC", "SMATCODUSER", "SMATLINGUASTRA"});
    for (size_t m = 0; m < subjects.size(); ++m)
      mat.Add({matKey + int(m), subjects[m].name, subjects[m].shortName, subjects[m].code,
               subjects[m].language.isEmpty() ? ZfNullOf(TZfFieldType::String) : QVariant(subjects[m].language)});
    // Every subject is its own main subject.
    Inserter rma(batch, QStringLiteral("TMATRMA"), {"IMATRMAID", "IMATID", "IMATID_P"});
    for (size_t m = 0; m < subjects.size(); ++m) rma.Add({matRmaKey + int(m), matKey + int(m), matKey + int(m)});

    pstKey = batch.Reserve(QStringLiteral("TPST_PIANISTUDIO"), int(tracks.size()) * 5);
    Inserter pst(batch, QStringLiteral("TPST_PIANISTUDIO"), {"IPSTID", "SPSTLDESC", "SPSTSDESC", "IINDID"});
    int rows = 0;
    for (size_t t = 0; t < tracks.size(); ++t)
      for (int c = 1; c <= 5; ++c) {
        pst.Add({planKey(int(t), c), QStringLiteral("%1 - %2 anno").arg(tracks[t].name, planYearName(c)),
                 tracks[t].shortName + QString::number(c), indKey + int(t)});
        for (const TDemoPlanRow &row : tracks[t].plan) rows += row.hours[size_t(c - 1)] > 0 ? 1 : 0;
      }
    const int rowKey = batch.Reserve(QStringLiteral("TMATRMAPST"), rows);
    Inserter planRows(batch, QStringLiteral("TMATRMAPST"),
                      {"IMATRMAPSTID", "IPSTID", "IMATRMAID", "IMATRMAPSTORDINE", "IOANID", "IMATRMAPSTINMEDIA"});
    n = 0;
    for (size_t t = 0; t < tracks.size(); ++t)
      for (int c = 1; c <= 5; ++c) {
        int position = 0;
        for (const TDemoPlanRow &row : tracks[t].plan) {
          const int h = row.hours[size_t(c - 1)];
          if (h == 0) continue;
          planRows.Add({rowKey + n++, planKey(int(t), c), matRmaKey + row.subject, ++position, oanOf[size_t(h)],
                        subjects[size_t(row.subject)].inAverage ? 1 : 0});
        }
      }
  }

  // Classes, each with the plan of its track and year of course.
  void writeClasses() {
    const int classes = int(school.classes.size());
    clsKey = batch.Reserve(QStringLiteral("TCLS_CLASSI"), classes);
    clsPstKey = batch.Reserve(QStringLiteral("TCLSPST"), classes);
    Inserter cls(
        batch, QStringLiteral("TCLS_CLASSI"),
        {"ICLSID", "IACSID", "ISEZID", "IINDID", "IDWGSEDID", "ICLSORDINE", "IDWGID", "DSTART", "DEND", "DINSERT"});
    Inserter clsPst(batch, QStringLiteral("TCLSPST"), {"ICLSPSTID", "IPSTID", "ICLSID", "DSTART", "DEND", "DINSERT"});
    for (int k = 0; k < classes; ++k) {
      const TDemoClass &c = school.classes[size_t(k)];
      const TDemoYear &year = yearOf(c.year);
      cls.Add({clsKey + k, acsKey + c.course - 1, sezKey + c.section, indKey + c.track,
               firstSiteKey[size_t(c.school)] + c.site, c.order, schoolDwgKey(c.school), year.start, year.end,
               enrolled(c.year)});
      clsPst.Add({clsPstKey + k, planKey(c.track, c.course), clsKey + k, year.start, year.end, enrolled(c.year)});
    }
  }

  // Persons with their category and registry code, civil status, citizenship and address.
  void writePersons() {
    const int persons = int(school.persons.size());
    const int abtKey = batch.Reserve(QStringLiteral("TABT_ABITAZ"), int(school.addresses.size()));
    Inserter abt(batch, QStringLiteral("TABT_ABITAZ"), {"IABTID", "SABTINDIRIZZO", "ICOMCAPID", "DSTART"});
    for (size_t a = 0; a < school.addresses.size(); ++a)
      abt.Add({abtKey + int(a), school.addresses[a].street, school.addresses[a].comCapId, always});

    anaKey = batch.Reserve(QStringLiteral("TANA_ANAGRAFICHE"), persons);
    Inserter ana(batch, QStringLiteral("TANA_ANAGRAFICHE"),
                 {"IANAID", "SANACOGNOME", "SANANOME", "DANANASCITA", "ISRPCID", "SANACODFISCALE", "IVOMID",
                  "IIOCTRLCODE", "SANACOGNOMENOMEIDX", "ISEXID", "LANACONSPRIVACY", "DMODIFIED"});
    for (int i = 0; i < persons; ++i) {
      const TDemoPerson &p = school.persons[size_t(i)];
      // The person frame keeps names in upper case.
      const QString surname = p.surname.toUpper();
      const QString name = p.name.toUpper();
      const QChar sex = p.sex == 1 ? QLatin1Char('M') : QLatin1Char('F');
      ana.Add({anaKey + i, surname, name, p.birth, p.birthPlace.srpcId,
               MakeCodiceFiscale(surname, name, p.birthPlace.cadastral, sex, p.birth), vomLiving,
               TJQRAnaIoccGen(surname, name, p.birth), searchKey(surname, name), p.sex, p.privacy ? 1 : 0,
               stamp.addSecs(qint64(i) * 7919 % (60 * 86400))});
    }

    anaCagKey = batch.Reserve(QStringLiteral("TANACAG"), persons);
    Inserter anaCag(batch, QStringLiteral("TANACAG"), {"IANACAGID", "IANAID", "ICAGID", "SANACAGCODE"});
    for (int i = 0; i < persons; ++i) {
      const int category = int(school.persons[size_t(i)].role);
      anaCag.Add({anaCagKey + i, anaKey + i, category, registryCode(++lastCode[size_t(category)])});
    }
    const int anaStcKey = batch.Reserve(QStringLiteral("TANASTC"), persons);
    Inserter stc(batch, QStringLiteral("TANASTC"), {"IANASTCID", "IANAID", "ISTCSEXID"});
    for (int i = 0; i < persons; ++i) stc.Add({anaStcKey + i, anaKey + i, school.persons[size_t(i)].stcSexId});
    const int anaCittKey = batch.Reserve(QStringLiteral("TANACITT"), persons);
    Inserter citt(batch, QStringLiteral("TANACITT"), {"IANACITTID", "IANAID", "ISTAID", "DSTART"});
    for (int i = 0; i < persons; ++i)
      citt.Add({anaCittKey + i, anaKey + i, school.persons[size_t(i)].citizenship, always});
    const int anaAbtKey = batch.Reserve(QStringLiteral("TANAABT"), persons);
    Inserter anaAbt(batch, QStringLiteral("TANAABT"), {"IANAABTID", "IANAID", "IABTID", "DSTART"});
    for (int i = 0; i < persons; ++i)
      anaAbt.Add({anaAbtKey + i, anaKey + i, abtKey + school.persons[size_t(i)].address, always});
    const int abtLocKey = batch.Reserve(QStringLiteral("TABTLOC"), persons);
    Inserter abtLoc(batch, QStringLiteral("TABTLOC"), {"IABTLOCID", "IANAABTID", "ILOCID", "DSTART"});
    for (int i = 0; i < persons; ++i) abtLoc.Add({abtLocKey + i, anaAbtKey + i, locResidence, always});
  }

  // Telephones and e-mail addresses with the uses they serve.
  void writeContacts() {
    int phones = 0, phoneUses = 0, mails = 0, mailUses = 0;
    for (const TDemoPerson &p : school.persons) {
      phones += int(p.phones.size());
      mails += int(p.emails.size());
      for (const TDemoPhone &t : p.phones) phoneUses += int(t.uses.size());
      for (const TDemoEmail &e : p.emails) mailUses += int(e.uses.size());
    }
    const int telKey = batch.Reserve(QStringLiteral("TTEL_TELEFONO"), phones);
    const int tetTelKey = batch.Reserve(QStringLiteral("TTETTEL"), phoneUses);
    Inserter tel(batch, QStringLiteral("TTEL_TELEFONO"), {"ITELID", "IANAID", "STELTELEFONO", "ITNCID"});
    Inserter tetTel(batch, QStringLiteral("TTETTEL"), {"ITETTELID", "ITELID", "ITETID"});
    int t = 0, u = 0;
    for (size_t i = 0; i < school.persons.size(); ++i)
      for (const TDemoPhone &phone : school.persons[i].phones) {
        tel.Add({telKey + t, anaKey + int(i), phone.number, phone.tncId});
        for (int use : phone.uses) tetTel.Add({tetTelKey + u++, telKey + t, use});
        ++t;
      }
    const int emlKey = batch.Reserve(QStringLiteral("TEML_EMAIL"), mails);
    const int tetEmlKey = batch.Reserve(QStringLiteral("TTETEML"), mailUses);
    Inserter eml(batch, QStringLiteral("TEML_EMAIL"), {"IEMLID", "IANAID", "SEMLEMAIL"});
    Inserter tetEml(batch, QStringLiteral("TTETEML"), {"ITETEMLID", "IEMLID", "ITETID"});
    int e = 0;
    u = 0;
    for (size_t i = 0; i < school.persons.size(); ++i)
      for (const TDemoEmail &mail : school.persons[i].emails) {
        eml.Add({emlKey + e, anaKey + int(i), mail.address});
        for (int use : mail.uses) tetEml.Add({tetEmlKey + u++, emlKey + e, use});
        ++e;
      }
  }

  // Relations with parental authority and guardianship.
  void writeRelations() {
    const int relations = int(school.relations.size());
    const int gptKey = batch.Reserve(QStringLiteral("TANAGPT"), relations);
    Inserter gpt(batch, QStringLiteral("TANAGPT"), {"IANAGPTID", "IANAID", "IANAID_P", "IGPTID"});
    for (int r = 0; r < relations; ++r) {
      const TDemoRelation &rel = school.relations[size_t(r)];
      gpt.Add({gptKey + r, anaKey + rel.child, anaKey + rel.relative, rel.gptId});
    }
    const int ptaKey = batch.Reserve(QStringLiteral("TANAPTA"), relations);
    Inserter pta(batch, QStringLiteral("TANAPTA"), {"IANAPTAID", "IANAGPTID", "IPTAID"});
    for (int r = 0; r < relations; ++r) pta.Add({ptaKey + r, gptKey + r, school.relations[size_t(r)].ptaId});
    const int tutKey = batch.Reserve(QStringLiteral("TANATUT"), relations);
    Inserter tut(batch, QStringLiteral("TANATUT"), {"IANATUTID", "IANAGPTID", "ITUTID"});
    for (int r = 0; r < relations; ++r) tut.Add({tutKey + r, gptKey + r, school.relations[size_t(r)].tutId});
  }

  // Staff rows: the personnel of an institute is kept under the institute as a whole. As the registry's rules
  // write a member of staff typed in with the financial year of today chosen: in service, and enabled for the
  // compensation management in that year.
  void writeStaff() {
    int staff = 0;
    for (const TDemoPerson &p : school.persons) staff += p.role == TDemoRole::Staff ? 1 : 0;
    const int perKey = batch.Reserve(QStringLiteral("TANAPER_PERSONALE"), staff);
    const int acomKey = currentAnfKey > 0 ? batch.Reserve(QStringLiteral("TACOM_COMPENSI"), staff) : 0;
    Inserter per(batch, QStringLiteral("TANAPER_PERSONALE"),
                 {"IANAPERID", "IANACAGID", "IDWGID", "ISTABPERID", "ISTABVEGAID", "IDCTID"});
    Inserter acom(batch, QStringLiteral("TACOM_COMPENSI"), {"IACOMID", "IANAPERID", "IANFID", "ISTABID"});
    int n = 0;
    for (size_t i = 0; i < school.persons.size(); ++i) {
      const TDemoPerson &p = school.persons[i];
      if (p.role != TDemoRole::Staff) continue;
      per.Add({perKey + n, anaCagKey + int(i), dwgKey + p.institute, stabilityPersonnel, stabilityPersonnel, p.dctId});
      if (acomKey > 0) acom.Add({acomKey + n, perKey + n, currentAnfKey, compensationStability});
      ++n;
    }
  }

  // Pupils' curriculum and teachers' assignments.
  void writeCareers() {
    const int sitKey = batch.Reserve(QStringLiteral("TSIT_SITUAZIONI"), int(school.placements.size()));
    Inserter sit(batch, QStringLiteral("TSIT_SITUAZIONI"), {"ISITID", "IANAID", "ICLSPSTID", "DSTART", "ISITORDINE"});
    for (size_t s = 0; s < school.placements.size(); ++s) {
      const TDemoPlacement &placement = school.placements[s];
      sit.Add({sitKey + int(s), anaKey + placement.pupil, clsPstKey + placement.schoolClass,
               yearOf(school.classes[size_t(placement.schoolClass)].year).start, 1});
    }
    const int assignments = int(school.assignments.size());
    const int clsMatAnaKey = batch.Reserve(QStringLiteral("TCLSMATANA"), assignments);
    Inserter clsMatAna(batch, QStringLiteral("TCLSMATANA"),
                       {"ICLSMATANAID", "ICLSID", "IMATID", "IANAID", "DSTART", "DEND", "ICLSMATANAORE",
                        "LCLSMATANACOORD", "LCLSMATANACOMP", "IMATID_I"});
    for (int a = 0; a < assignments; ++a) {
      const TDemoAssignment &as = school.assignments[size_t(a)];
      const TDemoYear &year = yearOf(school.classes[size_t(as.schoolClass)].year);
      clsMatAna.Add({clsMatAnaKey + a, clsKey + as.schoolClass, matKey + as.subject, anaKey + as.teacher, year.start,
                     year.end, as.hours, as.coordinator ? 1 : 0, 0, 0});
    }
  }

  // The next registry code of each category follows the last one given here.
  void writeRegistryCodes() {
    TZfQuery generator(batch.Connection());
    generator.SetSQL(QStringLiteral("EXECUTE PROCEDURE PYSETGENID(:name, :value)"));
    // Payees are not numbered by the program: their category has no counter.
    for (const int category : {1, 2, 3, 5}) {
      generator.ParamByName(QStringLiteral("name")).SetAsString(QStringLiteral("GANACAG_%1").arg(category));
      generator.ParamByName(QStringLiteral("value")).SetAsInteger(lastCode[size_t(category)]);
      generator.ExecSQL();
    }
  }

  Batch &batch;
  const TDemoSchool &school;
  const QDate always{1, 1, 1};
  const QDate founded{2000, 9, 1};
  const QDateTime stamp;
  const int institutes;
  int dwgKey = 0;
  int currentAnfKey = 0;  // the financial year of today, 0 when the school has none
  std::vector<int> firstSiteKey;  // school → key of its first site
  int acsKey = 0;
  int sezKey = 0;
  int indKey = 0;
  int matKey = 0;
  int pstKey = 0;
  int clsKey = 0;
  int clsPstKey = 0;
  int anaKey = 0;
  int anaCagKey = 0;
  std::array<int, 6> lastCode{};  // category → last registry code given
};

}  // namespace

std::vector<std::pair<QString, int>> TDemoWriter::Write(const TDemoSchool &school) {
  Batch batch(connection);
  SchoolRows(batch, school).Write();
  batch.Finish();
  return batch.counts;
}
