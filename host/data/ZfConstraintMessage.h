#pragma once

#include "host/ZfHostGlobal.h"
#include "host/db/ZfError.h"

#include <QString>

class TZfQueryCollection;

/// A constraint the database refused during a save, told with the field in the words of the list that saved it
/// ("Indicare Indirizzo.") instead of the database's generic message; any other error comes back as it was. The
/// database's own text stays in the details.
ZFHOST_EXPORT EZfError ZfConstraintInWords(const EZfError &error, const TZfQueryCollection *dataSet);

/// The name a table goes by in messages ("le classi"), given by the module that owns it; empty when none is given.
ZFHOST_EXPORT void ZfSetTableCaption(const QString &table, const QString &caption);
ZFHOST_EXPORT void ZfClearTableCaption(const QString &table);
ZFHOST_EXPORT QString ZfTableCaption(const QString &table);
