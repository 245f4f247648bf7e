#pragma once

#include <QString>

// The statements of the registry's report datasets. Each says which rows it takes: live persons (dDelete empty),
// live relations (neither ended nor removed, to a live relative), of the addresses the current one of each type,
// of the placements the current one (iSitOrdine = 1) in a class of the school year chosen. A detail reads once
// for the whole master set: its rows carry the master's key, and the report shows those of the master's row.
namespace qpaURptQueryText {
// "a.iAnaId IN (:iAnaId0, :iAnaId1, ...)": the persons a report of a person is for, as bound parameters.
QString PersonsIn(const QString &field, int count);

// Certificates: the pupils among the persons, with their current class and its institute and site.
QString Certificati(const QString &persons);
// The person card: identity, and its details by person.
QString Scheda(const QString &persons);
QString SchedaCategorie(const QString &persons);
QString SchedaIndirizzi(const QString &persons);
QString SchedaParenti(const QString &persons);
QString SchedaTelefoni(const QString &persons);
QString SchedaEmail(const QString &persons);
QString SchedaCittadinanze(const QString &persons);
// Classes of the institute (:iDwgId) and school year (:iAnsId), their pupils, the pupils' parents and guardians
// with the telephones and e-mails marked for the school's communications.
QString Classi();
QString AlunniClassi();
QString GenitoriAlunni();
// The institute's staff (its own, and those kept under its main institute as a whole), with type and contacts.
QString Personale();
// The pupils of the institute's classes of the year lacking a tax code, a birth place, a current address or a
// parent or guardian (a live relation with parental authority or guardianship).
QString DatiMancanti();
}  // namespace qpaURptQueryText
