#pragma once

#include "host/ZfHostGlobal.h"

#include <QDate>
#include <QString>

/// A person's control code: a number in 0 … 2^31−1 derived from the normalised surname and name (upper case,
/// accents removed, letters only, single blanks) and the birth date. The same data always give the same code,
/// on every run and platform, however the names were spelt in case, accents and punctuation.
ZFHOST_EXPORT qint32 TJQRAnaIoccGen(const QString &surname, const QString &name, const QDate &birthDate);
