#pragma once

#include "registry/data/qpaDAux.h"
#include "registry/data/qpaMAttTypes.h"

#include <QDate>
#include <QVariant>
#include <vector>

class TdmModAnaDB;

// The search and sort key of a surname or a first name (sAnaCognomeNomeIdx holds the surname's, a blank and the
// first name's): its letters, upper case, without accents, blanks or apostrophes.
QString AnaNameSearchKey(const QString &name);

// The person rules of a registry window: what the save of the person list does statement by statement, the
// registry codes of the categories, and the key of the person now selected. Owned by the registry data module,
// whose filter, person list and place rules it reads. Every rule runs inside the save's transaction, so a refusal
// leaves nothing of the save behind.
class TdmAuxAna : public TdmAux {
  Q_OBJECT

 public:
  explicit TdmAuxAna(QObject *owner = nullptr);

  // Before each statement of the person list's save: completes the values the statement binds, asks where needed,
  // skips statements that do not apply (execute false) and refuses invalid data (an exception stops the save).
  void AnaBaseBeforeExec(TZfQueryProp &prop, bool &first, bool &execute);
  // After each statement: the person the person row was saved for, 0 for the other statements.
  int AnaBaseAfterExec(TZfQueryProp &prop);

  void SetCurrentIAnaId(int key) { currentIAnaId = key; }
  int CurrentIAnaId() const { return currentIAnaId; }

  // Registry codes: ten digits from the generator "GANACAG_" + category of the categories that have one.
  bool NuovaMatricolaGenAbilitata(TAnaFilterCAG category) const;
  // The category's next code; ten zeros for a category without generator or when the generator fails.
  QString NuovaMatricolaGet(TAnaFilterCAG category);
  // Sets the category's generator to the number in text (a text that is no integer is refused with a message and
  // the silent abort) and answers the number as a code. A generator that cannot be set raises the error.
  QString NuovaMatricolaSet(TAnaFilterCAG category, const QString &text);
  QString NuovaMatricolaReset(TAnaFilterCAG category);

  // The categories the filter wizard offers.
  TZfQueryCollection *qcdAnaFilter;
  // What still refers to a person who is to be deleted.
  TZfQuery *qquTest;
  // The cadastral code of a birth place (parameter isrpcid).
  TZfQuery *qquCodCata;
  // PYSETGETGENID: the next value of a named generator. A generator's step changes no table: outside a save it runs
  // in the connection's shared read-only transaction (one round trip), inside a save it joins the save.
  TZfQuery *qsoSetGetGen;
  // PYSETGENID: sets a named generator.
  TZfStoredProc *qsoSetGen;

 private:
  TdmModAnaDB *dataModule() const;
  TAnaFilterCAG filterCategory() const;

  void personRow(TZfQueryProp &prop);
  void askSamePerson(TZfQueryProp &prop);
  QVariant birthPlace(TZfQueryProp &prop, const QDate &birthDate);
  void categoryRow(TZfQueryProp &prop);
  void staffRow(TZfQueryProp &prop, bool &execute);
  void compensationRow(TZfQueryProp &prop, bool &execute);
  void civilStatusRow(TZfQueryProp &prop, bool &execute);
  // The civil status of the sex that is the same status as iStcSexId or its counterpart, 0 when there is none.
  int civilStatusForSex(int iStcSexId, int sex);

  // The civil statuses (TSTCSEX, a small reference table), read once per connection and again when a save
  // changes them, so that a save asks the server nothing for them.
  struct CivilStatus {
    int id;
    QVariant sex, status;
  };
  const std::vector<CivilStatus> &civilStatuses();
  std::vector<CivilStatus> heldCivilStatuses;
  const QObject *civilStatusesOf = nullptr;

  // Deletion (qpaDAuxAnaDelete.cpp).
  void refuseBlockedDeletion(int person);
  void staffRowOfDeletedPerson(TZfQueryProp &prop, int person, bool &execute);

  int currentIAnaId = 0;
};
