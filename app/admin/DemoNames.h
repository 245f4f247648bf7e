#pragma once

#include <QString>
#include <vector>

/// Word lists of the demo school: persons' names as a user would type them, streets, and the people
/// Italian schools are named after.

struct TDemoNamesake {
  QString fullName;   ///< "Galileo Galilei"
  QString shortName;  ///< "Galilei"
};

const std::vector<QString> &DemoSurnames();
const std::vector<QString> &DemoMaleNames();
const std::vector<QString> &DemoFemaleNames();
const std::vector<QString> &DemoStreets();
const std::vector<TDemoNamesake> &DemoNamesakes();
const std::vector<QString> &DemoMailDomains();
const std::vector<QString> &DemoMobilePrefixes();
