#pragma once

#include <QStringList>
#include <QTextStream>

// The "cf" command of segreteria-admin; args are the words after "cf":
//   compute SURNAME NAME SEX BIRTHDATE PLACECODE  prints the tax code (exit 0; bad input: message on err, exit 2)
//   check CODE                                    prints "valido" (exit 0) or "non valido: " and why (exit 1)
// BIRTHDATE is yyyy-mm-dd or dd/mm/yyyy.
// What is wrong with a tax code (length, characters, month, day, check character); empty when nothing is.
QString TaxCodeProblem(const QString &code);

int runTaxCodeCommand(const QStringList &args, QTextStream &out, QTextStream &err);
