#pragma once

#include "registry/data/qpaDAux.h"
#include "registry/data/qpaUAnaAbt.h"

#include <QHash>
#include <functional>
#include <memory>

class TdmAuxAbt;
class TdmModAnaDB;

// The address a change or a deletion of a shared address is about.
struct TAbtSharedInfo {
  int iAnaId = 0;
  int iAbtId = 0;
  QString sAbtIndirizzo;
  QString sComDesc;
  QString sCapValue;
  QString sFraQuaDesc;
};

// What the address rules need of the dialog that asks whether a change of a shared address reaches everybody who
// shares it (the form registered as "TfmAbtSharedDialog"): IDYES to extend the change, anything else not to.
class IAbtSharedDialog {
 public:
  virtual ~IAbtSharedDialog();
  virtual int EseguiDialogScelta(TdmAuxAbt *rules, const TAbtSharedInfo &address) = 0;
};

// The rules of a person's addresses, telephones, e-mail addresses and the other person-owned detail lists. One
// physical address (TAbt_Abitaz) may serve several persons (TAnaAbt), each under one or more location types
// (TAbtLoc); a person has at most one current address per location type. Owned by the registry data module.
class TdmAuxAbt : public TdmAux {
  Q_OBJECT

 public:
  explicit TdmAuxAbt(QObject *owner = nullptr);
  ~TdmAuxAbt() override;

  void InitComponents() override;

  // Hooks of the address list's statements.
  void AbtBeforeExec(TZfQueryProp &prop, bool &first, bool &execute);
  void AbtAfterExec(TZfQueryProp &prop);
  // Hooks of the telephone list; TelAfterExec serves the e-mail list too.
  void TelBeforeExec(TZfQueryProp &prop, bool &first, bool &execute);
  void TelAfterExec(TZfQueryProp &prop);
  // Before the statements of the e-mail, citizenship, profession, study-title and children lists; an empty address
  // or citizenship and a citizenship given twice are refused.
  void EmlBeforeExec(TZfQueryProp &prop, bool &first, bool &execute);

  // Whether a live person other than iAnaId lives at the address now (current link and location type) under a
  // location type matching the pattern ("%": any); leaves qcdAbtShared open on them.
  bool ISAbtCondivisa(int iAnaId, int iAbtId, const QString &iLocId);
  // Whether the person has a current address of the location type; when so and message is not empty, shows it.
  bool ISAbtTypeExists(int iAnaId, int iLocId, const QString &message);

  // The address commands; each runs in a transaction of its own (or the one already active), which an error rolls
  // back before it goes on to the caller. A refusal shows its warning and ends with the silent abort.
  // Adds a location type to the current address row's person-address link.
  void AbtShareSelfInsert(int iLocId);
  // Links another person to the current row's address under the current row's location type.
  void AbtShareInsert(int iAnaId);
  // Links the current person to the other person's address of the location type.
  void AbtShareGet(int iLocId, int iAnaId);

  // The shared-address question: the dialog registered as "TfmAbtSharedDialog", or a plain question without it.
  // With askAgain false the last answer for the same person and address is reused.
  int AskShared(const TAbtSharedInfo &address, bool askAgain);

  // A place whose end of validity the user has accepted for this window: the save does not ask about it again.
  void SetAcceptedPlace(int iSrpcId) { acceptedPlace = iSrpcId; }

  TComuneOfAbt *ComuneOfAbt() const { return resolver.get(); }
  TdmModAnaDB *DataModule() const;
  // The address copy made by the update in progress (0: none).
  int DuplicatedAbt() const { return duplicatedAbt; }

  TZfQueryCollection *qcdCAPElenco;
  TZfQueryCollection *qcdFraQuaElenco;
  TZfQueryCollection *qcdAbtShared;
  TZfQuery *qquAbtLocTest;
  TZfQuery *qquAbtPastLinks;
  TZfQuery *qquAbtMoveSharers;

 private:
  void citizenshipRow(const TZfQueryProp &prop);
  void insertRow(TZfQueryProp &prop, const QString &table);
  void updateRow(TZfQueryProp &prop, const QString &table);
  void deleteRow(TZfQueryProp &prop, const QString &table);
  // The municipality link of the row being saved, from its own place, postal code and hamlet; a row without a
  // valid link stops the save with a message.
  int linkOfSavedRow(TZfQueryProp &prop);
  // Writes a person-address link and its location type; keys of the new rows.
  int insertAnaAbt(int iAbtId, int iAnaId);
  void insertAbtLoc(int iLocId, int iAnaAbtId);
  int newKey(const QString &table);
  void inOwnTransaction(const std::function<void()> &work);
  int currentRowInt(const QString &field) const;
  // Whether the address is in the history of another person (a link ended or removed, or a removed person).
  bool hasPastLinks(int iAnaId, int iAbtId);

  std::unique_ptr<TComuneOfAbt> resolver;
  int duplicatedAbt = 0;
  int deletingRow = 0;
  int deleteAnswer = 0;
  int acceptedPlace = 0;
  QHash<QString, int> generated;  // table (upper case) → key its last insert was given
  struct {
    int iAnaId = 0;
    int iAbtId = 0;
    int answer = 0;
  } lastShared;
};
