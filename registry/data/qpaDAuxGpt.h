#pragma once

#include "registry/data/qpaDAux.h"

#include <QDate>
#include <QString>

class TdmModAnaDB;

// What the save of a relation row is to do with the related person.
enum TDatiTutoreAction { dtaNone, dtaDiscard, dtaUpdate, dtaInsert, dtaInsertCAG };
// What the user already decided about the related person in this save.
enum TDatiTutoreStatus { dtsNone, dtsDiscarded, dtsAccepted, dtsUpdated, dtsInserted };

// A related person while a relation row is saved: person -1 for none or new, 0 not yet set.
struct TDatiTutore {
  int iAnaId = -1;
  QString sAnaCognome;
  QString sAnaNome;
  int reserved = 0;
  QDate dAnaNascita;
  TDatiTutoreAction action = dtaNone;
  TDatiTutoreStatus status = dtsNone;
};

// The rules of a person's relations (parents, guardians, parental authority). The relative typed into a relation
// row is an existing person (picked, or recognised by surname, name and birth date) or a new one, written with the
// person rules; it always ends up among the parents and guardians. It has no connection of its own: it works
// through the registry data module that owns it.
class TdmAuxGpt : public TdmAux {
  Q_OBJECT

 public:
  explicit TdmAuxGpt(QObject *owner = nullptr);

  // Hooks of the relation list's statements; execute false skips a statement.
  void AnaGptBeforeExec(TZfQueryProp &prop, bool &first, bool &execute);
  void AnaGptAfterExec(TZfQueryProp &prop);

  // A relative given by key: update it (same data, or new data the user accepts), leave it (data refused), link
  // another existing person the new data belong to, create a new person instead of rewriting one who appears
  // elsewhere too, or stop the save when it no longer exists. The result's person is the one to link.
  void SoggettoControlla(const TDatiTutore &data, TDatiTutore &result);
  // A relative given by data only: an existing person of the same data the user recognises, else a new person.
  void SoggettoVerifica(const TDatiTutore &data, TDatiTutore &result);
  // dtaInsertCAG when the person is not yet among the parents and guardians, dtaDiscard otherwise.
  void CAGControlla(const TDatiTutore &data, TDatiTutore &result);

  void New_iAnaID_P_reset();
  void SetNew_iAnaID_P(const TDatiTutore &data) { newPerson = data; }
  void SetChoosed_iAnaID_P(const TDatiTutore &data) { chosen = data; }
  const TDatiTutore &Choosed_iAnaID_P() const { return chosen; }
  const TDatiTutore &New_iAnaID_P() const { return newPerson; }

 private:
  TdmModAnaDB *dataModule() const;
  void personRow(TZfQueryProp &prop, bool &first, bool &execute);
  // What this save does with the relative, decided (and asked) once at its first person statement.
  TDatiTutore decide(const TZfQueryProp &prop);
  void relationRow(TZfQueryProp &prop);
  // Relations or categories of the person other than the relation being saved.
  int otherUses(int person, int relation);
  void relationListStateChanged();

  TDatiTutore chosen;
  TDatiTutore newPerson;
  TDatiTutore plan;
  bool planned = false;
  int savedRelation = -1;
  int lastRelation = 0;
  int insertedPta = 0;
  int insertedTut = 0;
};
