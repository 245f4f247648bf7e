#pragma once

#include "host/ZfHostGlobal.h"

#include <QChar>
#include <QDate>
#include <QString>

/// The Italian personal tax code ("codice fiscale") of a person, by the published rules. Accented letters count
/// as their base letter; blanks, apostrophes and other non-letters are ignored. cadastralCode is the birth
/// municipality's or foreign state's code (a letter and three digits, any case); sex is M or F, any case.
/// Raises EZfError for another sex, a malformed place code, an invalid date or a name without letters.
ZFHOST_EXPORT QString MakeCodiceFiscale(const QString &surname, const QString &name, const QString &cadastralCode,
                                        QChar sex, const QDate &birthDate);

/// True for a well-formed tax code with the right check character, omocodic forms included
/// (digits replaced by L M N P Q R S T U V); lower case and blanks around the code are accepted.
ZFHOST_EXPORT bool ControlCodiceFiscale(const QString &code);
