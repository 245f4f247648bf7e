#pragma once

#include <QString>
#include <array>
#include <vector>

/// What the demo school teaches: the subjects, the study tracks of an upper secondary school and the weekly
/// hours of each subject in each year of course of each track.

/// The two schools of a demo institute.
enum class TDemoSchoolKind { Liceo, Tecnico };

struct TDemoSubject {
  QString name;
  QString shortName;
  QString code;
  QString language;  ///< the foreign language a language subject teaches, upper case; empty otherwise
  QString group;     ///< the teachers' qualification that teaches it
  bool inAverage = true;
};

struct TDemoPlanRow {
  int subject = 0;             ///< index into DemoSubjects()
  std::array<int, 5> hours{};  ///< weekly hours in years of course 1 to 5; 0: not taught that year
};

struct TDemoTrack {
  QString name;
  QString shortName;
  QString ministryCode;
  QString code;
  TDemoSchoolKind school = TDemoSchoolKind::Liceo;
  int weight = 1;  ///< share of the pupils who choose it
  std::vector<TDemoPlanRow> plan;
};

const std::vector<TDemoSubject> &DemoSubjects();
/// In the order an institute opens them as it grows.
const std::vector<TDemoTrack> &DemoTracks();
/// The teachers' qualifications needed to teach the first count tracks.
std::vector<QString> DemoGroupsOfTracks(int count);
