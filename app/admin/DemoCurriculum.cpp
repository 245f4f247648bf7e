#include "app/admin/DemoCurriculum.h"

#include <algorithm>

namespace {

// Positions in the subject list, so that the plans below read like the ministry's tables.
enum Subject {
  Italiano, Latino, Greco, Inglese, Francese, Spagnolo, StoriaGeografia, Storia, Filosofia, Matematica, Fisica,
  ScienzeNaturali, DisegnoArte, StoriaArte, ScienzeMotorie, Religione, DirittoEconomia, ScienzeTerra, ScienzeFisica,
  ScienzeChimica, Grafica, TecnologieInformatiche, TecnologieApplicate, Geografia, ComplementiMatematica, SistemiReti,
  Tpsit, GestioneProgetto, Informatica, Telecomunicazioni, EconomiaAziendale, Diritto, EconomiaPolitica
};

TDemoSubject subject(const char *name, const char *shortName, const char *code, const char *group,
                     const char *language = "", bool inAverage = true) {
  return {QString::fromUtf8(name), QString::fromUtf8(shortName), QString::fromUtf8(code),
          QString::fromUtf8(language), QString::fromUtf8(group), inAverage};
}

}  // namespace

const std::vector<TDemoSubject> &DemoSubjects() {
  static const std::vector<TDemoSubject> subjects = {
      subject("Lingua e letteratura italiana", "Italiano", "ITA", "A011"),
      subject("Lingua e cultura latina", "Latino", "LAT", "A011"),
      subject("Lingua e cultura greca", "Greco", "GRE", "A013"),
      subject("Lingua e cultura straniera (inglese)", "Inglese", "ING", "AB24", "INGLESE"),
      subject("Lingua e cultura straniera (francese)", "Francese", "FRA", "AA24", "FRANCESE"),
      subject("Lingua e cultura straniera (spagnolo)", "Spagnolo", "SPA", "AC24", "SPAGNOLO"),
      subject("Storia e geografia", "Storia e geografia", "STG", "A011"),
      subject("Storia", "Storia", "STO", "A019"),
      subject("Filosofia", "Filosofia", "FIL", "A019"),
      subject("Matematica", "Matematica", "MAT", "A027"),
      subject("Fisica", "Fisica", "FIS", "A027"),
      subject("Scienze naturali", "Scienze", "SCI", "A050"),
      subject("Disegno e storia dell'arte", "Disegno e arte", "DIS", "A017"),
      subject("Storia dell'arte", "Storia dell'arte", "ART", "A054"),
      subject("Scienze motorie e sportive", "Scienze motorie", "MOT", "A048"),
      subject("Religione cattolica o attività alternative", "Religione", "IRC", "IRC", "", false),
      subject("Diritto ed economia", "Diritto ed economia", "DEC", "A046"),
      subject("Scienze integrate (Scienze della Terra e Biologia)", "Scienze della Terra", "STB", "A050"),
      subject("Scienze integrate (Fisica)", "Fisica (sc. integrate)", "SIF", "A020"),
      subject("Scienze integrate (Chimica)", "Chimica (sc. integrate)", "SIC", "A034"),
      subject("Tecnologie e tecniche di rappresentazione grafica", "Tecnologie grafiche", "TTG", "A037"),
      subject("Tecnologie informatiche", "Tecnologie informatiche", "TIN", "A041"),
      subject("Scienze e tecnologie applicate", "Tecnologie applicate", "STA", "A041"),
      subject("Geografia", "Geografia", "GEO", "A021"),
      subject("Complementi di matematica", "Complementi di matematica", "CMA", "A026"),
      subject("Sistemi e reti", "Sistemi e reti", "SIR", "A041"),
      subject("Tecnologie e progettazione di sistemi informatici e di telecomunicazioni", "TPSIT", "TPS", "A041"),
      subject("Gestione progetto, organizzazione d'impresa", "Gestione progetto", "GPO", "A041"),
      subject("Informatica", "Informatica", "INF", "A041"),
      subject("Telecomunicazioni", "Telecomunicazioni", "TEL", "A040"),
      subject("Economia aziendale", "Economia aziendale", "ECA", "A045"),
      subject("Diritto", "Diritto", "DIR", "A046"),
      subject("Economia politica", "Economia politica", "ECP", "A046"),
  };
  return subjects;
}

// The weekly hours follow the national timetables of the licei and of the technical institutes.
const std::vector<TDemoTrack> &DemoTracks() {
  static const std::vector<TDemoTrack> tracks = {
      {QStringLiteral("Liceo scientifico"),
       QStringLiteral("LS"),
       QStringLiteral("LI02"),
       QStringLiteral("SCI"),
       TDemoSchoolKind::Liceo,
       32,
       {{Italiano, {4, 4, 4, 4, 4}},
        {Latino, {3, 3, 3, 3, 3}},
        {Inglese, {3, 3, 3, 3, 3}},
        {StoriaGeografia, {3, 3, 0, 0, 0}},
        {Storia, {0, 0, 2, 2, 2}},
        {Filosofia, {0, 0, 3, 3, 3}},
        {Matematica, {5, 5, 4, 4, 4}},
        {Fisica, {2, 2, 3, 3, 3}},
        {ScienzeNaturali, {2, 2, 3, 3, 3}},
        {DisegnoArte, {2, 2, 2, 2, 2}},
        {ScienzeMotorie, {2, 2, 2, 2, 2}},
        {Religione, {1, 1, 1, 1, 1}}}},
      {QStringLiteral("Amministrazione, finanza e marketing"),
       QStringLiteral("AFM"),
       QStringLiteral("ITAF"),
       QStringLiteral("AFM"),
       TDemoSchoolKind::Tecnico,
       20,
       {{Italiano, {4, 4, 4, 4, 4}},
        {Inglese, {3, 3, 3, 3, 3}},
        {Storia, {2, 2, 2, 2, 2}},
        {Matematica, {4, 4, 3, 3, 3}},
        {DirittoEconomia, {2, 2, 0, 0, 0}},
        {ScienzeTerra, {2, 2, 0, 0, 0}},
        {ScienzeFisica, {2, 0, 0, 0, 0}},
        {ScienzeChimica, {0, 2, 0, 0, 0}},
        {Geografia, {3, 3, 0, 0, 0}},
        {Informatica, {2, 2, 2, 2, 0}},
        {Francese, {3, 3, 3, 3, 3}},
        {EconomiaAziendale, {2, 2, 6, 7, 8}},
        {Diritto, {0, 0, 3, 3, 3}},
        {EconomiaPolitica, {0, 0, 3, 2, 3}},
        {ScienzeMotorie, {2, 2, 2, 2, 2}},
        {Religione, {1, 1, 1, 1, 1}}}},
      {QStringLiteral("Informatica e telecomunicazioni"),
       QStringLiteral("IT"),
       QStringLiteral("ITIA"),
       QStringLiteral("INF"),
       TDemoSchoolKind::Tecnico,
       20,
       {{Italiano, {4, 4, 4, 4, 4}},
        {Inglese, {3, 3, 3, 3, 3}},
        {Storia, {2, 2, 2, 2, 2}},
        {Matematica, {4, 4, 3, 3, 3}},
        {ComplementiMatematica, {0, 0, 1, 1, 0}},
        {DirittoEconomia, {2, 2, 0, 0, 0}},
        {ScienzeTerra, {2, 2, 0, 0, 0}},
        {ScienzeFisica, {3, 3, 0, 0, 0}},
        {ScienzeChimica, {3, 3, 0, 0, 0}},
        {Grafica, {3, 3, 0, 0, 0}},
        {TecnologieInformatiche, {3, 0, 0, 0, 0}},
        {TecnologieApplicate, {0, 3, 0, 0, 0}},
        {Geografia, {1, 0, 0, 0, 0}},
        {SistemiReti, {0, 0, 4, 4, 4}},
        {Tpsit, {0, 0, 3, 3, 4}},
        {GestioneProgetto, {0, 0, 0, 0, 3}},
        {Informatica, {0, 0, 6, 6, 6}},
        {Telecomunicazioni, {0, 0, 3, 3, 0}},
        {ScienzeMotorie, {2, 2, 2, 2, 2}},
        {Religione, {1, 1, 1, 1, 1}}}},
      {QStringLiteral("Liceo linguistico"),
       QStringLiteral("LL"),
       QStringLiteral("LI04"),
       QStringLiteral("LIN"),
       TDemoSchoolKind::Liceo,
       16,
       {{Italiano, {4, 4, 4, 4, 4}},
        {Latino, {2, 2, 0, 0, 0}},
        {Inglese, {4, 4, 3, 3, 3}},
        {Francese, {3, 3, 4, 4, 4}},
        {Spagnolo, {3, 3, 4, 4, 4}},
        {StoriaGeografia, {3, 3, 0, 0, 0}},
        {Storia, {0, 0, 2, 2, 2}},
        {Filosofia, {0, 0, 2, 2, 2}},
        {Matematica, {3, 3, 2, 2, 2}},
        {Fisica, {0, 0, 2, 2, 2}},
        {ScienzeNaturali, {2, 2, 2, 2, 2}},
        {StoriaArte, {0, 0, 2, 2, 2}},
        {ScienzeMotorie, {2, 2, 2, 2, 2}},
        {Religione, {1, 1, 1, 1, 1}}}},
      {QStringLiteral("Liceo classico"),
       QStringLiteral("LC"),
       QStringLiteral("LI01"),
       QStringLiteral("CLA"),
       TDemoSchoolKind::Liceo,
       12,
       {{Italiano, {4, 4, 4, 4, 4}},
        {Latino, {5, 5, 4, 4, 4}},
        {Greco, {4, 4, 3, 3, 3}},
        {Inglese, {3, 3, 3, 3, 3}},
        {StoriaGeografia, {3, 3, 0, 0, 0}},
        {Storia, {0, 0, 3, 3, 3}},
        {Filosofia, {0, 0, 3, 3, 3}},
        {Matematica, {3, 3, 2, 2, 2}},
        {Fisica, {0, 0, 2, 2, 2}},
        {ScienzeNaturali, {2, 2, 2, 2, 2}},
        {StoriaArte, {0, 0, 2, 2, 2}},
        {ScienzeMotorie, {2, 2, 2, 2, 2}},
        {Religione, {1, 1, 1, 1, 1}}}},
  };
  return tracks;
}

std::vector<QString> DemoGroupsOfTracks(int count) {
  std::vector<QString> groups;
  const std::vector<TDemoTrack> &tracks = DemoTracks();
  for (int t = 0; t < count && t < int(tracks.size()); ++t)
    for (const TDemoPlanRow &row : tracks[size_t(t)].plan) {
      const QString &group = DemoSubjects()[size_t(row.subject)].group;
      if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
    }
  return groups;
}
