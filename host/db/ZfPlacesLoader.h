#pragma once

#include "host/ZfHostGlobal.h"

class TZfSQLConnection;

/// Loads the shipped place lists (regions, provinces, states, municipalities with their validity periods and one
/// bare postal link each) into a new database.
class ZFHOST_EXPORT TZfPlacesLoader {
 public:
  static void Load(TZfSQLConnection *connection);
};
