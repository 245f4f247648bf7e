#pragma once

#include <QString>
#include <QStringList>

// The SQL of the registry data module: the command texts of its collections and their statement lists, in the
// order the save runs them. Every text goes through LoadQueryStr before use.
namespace qpaDDBQueries {

// The school year whose first calendar year is :iAnsValore.
extern const QString AnsCurrent;

// Command texts of the detail collections; each selects the rows of one person.
extern const QString AnaCA;
extern const QString AnaAbt;
extern const QString AnaCAg;
extern const QString AnaEMail;
extern const QString AnaGpt;
extern const QString AnaTel;
extern const QString AnaCitt;
extern const QString AnaPrf;
extern const QString AnaTsd;
extern const QString AnaSons;

// One category row of a person (key :ZFGENID).
extern const QString InsertAnaCag;

// Person list: the person with category, civil status and, for staff, personnel and compensation rows; the
// update; the delete cascade, which removes the person's links to shared addresses and relatives but never the
// shared rows themselves.
extern const QStringList AnaBaseInsert;
extern const QStringList AnaBaseUpdate;
extern const QStringList AnaBaseDelete;
extern const QStringList AnaAbtInsert;
extern const QStringList AnaAbtUpdate;
extern const QStringList AnaAbtDelete;
extern const QStringList AnaCAgInsert;
extern const QStringList AnaCAgDelete;
extern const QStringList AnaEMailInsert;
extern const QStringList AnaEMailUpdate;
extern const QStringList AnaEMailDelete;
extern const QStringList AnaGptInsert;
extern const QStringList AnaGptUpdate;
extern const QStringList AnaGptDelete;
extern const QStringList AnaTelInsert;
extern const QStringList AnaTelUpdate;
extern const QStringList AnaTelDelete;
extern const QStringList AnaCittInsert;
extern const QStringList AnaCittUpdate;
extern const QStringList AnaCittDelete;
extern const QStringList AnaSonsDelete;
extern const QStringList AnaPrfInsert;
extern const QStringList AnaPrfUpdate;
extern const QStringList AnaTsdInsert;
extern const QStringList AnaTsdUpdate;

// The person with its birth place, restricted by PersonByData (:sAnaCognome, :sAnaNome compared exactly: % and _
// in a name are letters like any other; :dAnaNascita) or PersonByKey (:iAnaId).
QString PersonLookup(const QString &condition);
extern const QString PersonByData;
extern const QString PersonByKey;
// Registry code :sAnaCagCode used in category :iCagID; with OtherPerson, by a person other than :iAnaID.
extern const QString CountCagCode;
extern const QString OtherPerson;
// The tax code of one person, written by the batch.
extern const QString UpdateCodFiscale;

}  // namespace qpaDDBQueries
