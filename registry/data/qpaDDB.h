#pragma once

#include "registry/data/qpaDAux.h"
#include "registry/data/qpaMAttTypes.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TAnaFilterStruct;
class TdmAuxAbt;
class TdmAuxAna;
class TdmAuxCag;
class TdmAuxGeo;
class TdmAuxGpt;

// The current school year.
struct TAnaStructAnnoScol {
  int iAnsValore = 0;
  QDate dAnsInizio;
  QDate dAnsFine;
  QDate dAnsZefroInizio;
  QDate dAnsZefroFine;
  QString sAnsNote;
};

// A person found by EsisteSoggetto: iAnaId -1 when there is none (0: the key exists with other data).
struct TDatiBaseSoggetto {
  int iAnaId = 0;
  QString sAnaCognome;
  QString sAnaNome;
  QDate dAnaNascita;
  int iSrpcId = 0;
  QString sComDesc;      // birth municipality
  QString sSrpcCodCata;  // its cadastral code
};

// The data module behind one registry window: the person list and the detail lists of the current person with
// their statement lists, the filter stack that gives the person list its statement, the re-query of the details
// on screen when the current person changes, the current school year, and the five rule modules that the
// collections' save hooks go to. Each window owns its own.
class TdmModAnaDB : public TdmAux {
  Q_OBJECT

 public:
  explicit TdmModAnaDB(QObject *owner = nullptr);
  ~TdmModAnaDB() override;

  // Binds the rule modules and loads the school year of the server date.
  void InitComponents() override;

  // ---- Filter stack (the top entry is the current filter) ----
  // Remembers the current person in the current top entry, pushes the filter and rebuilds the SQL.
  void AnaFilterPush(const TAnaFilter &filter);
  // Drops the top entry and rebuilds the SQL; the index of the new top, -1 when the stack is (or was) empty.
  int AnaFilterPull();
  // Empties the stack without rebuilding the SQL.
  void AnaFilterClear();
  int AnaFilterCount() const { return int(filterStack.size()); }
  // The top entry with its stack index refreshed; nullptr when the stack is empty.
  TAnaFilterStruct *GetAnaFilter();
  // A copy of the top entry's record (an empty record when the stack is empty).
  TAnaFilter GetAnaFilter_Filtro() const;
  // Overwrites the top entry's record; the SQL is not rebuilt.
  void SetAnaFilter_Filtro(const TAnaFilter &filter);
  void AnaFilter_SaveDetailActivePage(int page);
  // Runs the filter wizard and pushes the filter the user applied; a cancelled wizard, or no usable connection,
  // ends with the silent abort and leaves the stack alone.
  void AnaFilterDlgShow(TAnaFilterCAGs categories, const TAnaFilterSpecList *specifics);
  // Gives the person list the top filter's statement and every collection its command text and statements
  // (none for a filter without category or of payees), keeps the list open if it was, and returns it to the
  // person that was current when this filter was left.
  void AssegnaVariableSql();
  // The help context of the filter wizard for a category (the command module's); none set means 0.
  std::function<int(TAnaFilterCAG)> FilterDialogHelpContext;
  // The help file of the filter wizard (the command module's); empty: the program's own help.
  QString FilterDialogHelpFile;

  // ---- School year ----
  // Loads the school year whose first calendar year is year (all zero when there is none).
  void InitAnnoScolastico(int year);
  const TAnaStructAnnoScol &AnnoScolastico() const { return annoScolastico; }

  // ---- Current person and detail synchronisation ----
  // Makes the key the current person and re-queries the registered details.
  void SetValueIAnaId(int key);
  int GetValueIAnaId() const;
  // Registers a detail dataset under its upper-case name (duplicates are the caller's to avoid).
  void SyncDatasetAdd(TZfQueryCollection *dataSet);
  void SyncDatasetRemove(const QString &name);
  // Position of the dataset among the registered ones, or -1.
  int SyncDatasetIndex(TZfQueryCollection *dataSet) const;
  // Forgets the registered datasets and the values they were opened with.
  void SyncDatasetClear();
  // While the switch is on, re-queries each registered dataset whose iAnaId differs from the current person.
  void SyncDatasets();
  // Reopens the dataset with the parameter set to value when value differs from the one it was last opened
  // with here, and the dataset is registered or forced is set.
  void SyncDataset(TZfQueryCollection *dataSet, const QString &paramName, const QVariant &value, bool forced);
  // Synchronisation runs while the switch is not 0 (it starts at 1).
  void SetSyncSwitch(int value) { syncSwitch = value; }
  int SyncSwitch() const { return syncSwitch; }

  // ---- Identity checks and tax codes ----
  // The person with exactly this surname, first name and birth date (the server's LIKE for the names).
  TDatiBaseSoggetto EsisteSoggetto(const QString &cognome, const QString &nome, const QDate &nascita);
  // Whether person key still has exactly these data: the key, 0 when its data differ, -1 when it is gone.
  TDatiBaseSoggetto EsisteSoggetto(int iAnaId, const QString &cognome, const QString &nome, const QDate &nascita);
  // Whether another person (any person when iAnaId < 1) of the category holds the registry code.
  bool EsisteCagCode(const QString &code, int iCagId, int iAnaId);
  // Rows of table meeting condition (every row when it is empty); both are put into the SQL as they are.
  int ContaRecord(const QString &table, const QString &condition);
  // The tax code of a person (empty when it cannot be computed); sesso is read by its first character.
  QString CalcolaCodiceFiscaleSoggetto(const QString &cognome, const QString &nome, const QString &sesso,
                                       int iSrpcId, const QDate &nascita);
  // Writes the missing tax codes of every person of the list, one report line per person written. progress, when
  // given, hears of every person passed (done, total) and stops the walk by answering false; the codes written
  // until then stay written and reported.
  void CalcolaCodiceFiscaleGruppo(QStringList *report, const std::function<bool(int done, int total)> &progress = {});

  // Adds a person to a category outside any collection; nothing is written when no key can be drawn.
  void INSERTINTO_TAnaCAG(int iAnaId, int iCagId, const QString &code);
  // With Shift, Alt, Ctrl and the right mouse button: shows the values of the current record and the command
  // text of the dataset.
  void GetCurrentRecordInfo(TZfQueryCollection *dataSet, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
  // The transaction identifier the address rules open their own transaction with.
  int GetTransactionID() const { return 74; }
  void PrepareQuery();

  TZfQuery *qquAnsCurrent;
  TZfQueryCollection *xqcAnaBase;  // the person list
  TZfQueryCollection *xqcAnaAbt;
  TZfQueryCollection *xqcAnaGpt;
  TZfQueryCollection *xqcAnaCA;
  TZfQueryCollection *xqcAnaTel;
  TZfQueryCollection *xqcAnaEMail;
  TZfQueryCollection *xqcAnaCAg;
  TZfQueryCollection *xqcAnaPrf;
  TZfQueryCollection *xqcAnaCitt;
  TZfQueryCollection *xqcAnaTsd;
  TZfQueryCollection *xqcAnaSons;
  TZfQueryCollection *xqcAnaPer;  // the staff data of a member of staff

  TdmAuxAna *dmAuxAna;
  TdmAuxGeo *dmAuxGeo;
  TdmAuxAbt *dmAuxAbt;
  TdmAuxGpt *dmAuxGpt;
  TdmAuxCag *dmAuxCag;

 private:
  TZfQueryCollection *newCollection(const QString &name, int packetRecords);
  void connectHooks();
  void xqcAnaBaseBeforeOpen(TZfQueryCollection *dataSet);
  void xqcAnaBaseAfterOpen(TZfQueryCollection *dataSet);
  void xqcAnaBaseAfterScroll(TZfQueryCollection *dataSet);
  void xqcAnaBaseZfAfterExec(TZfQueryProp &prop);
  void xqcAnaBaseAfterSave(TZfQueryCollection *dataSet);
  void restoreSavedCursor();
  // iAnaId of the person list's current row, 0 when there is none.
  int currentListPerson() const;
  void assignStatements();

  std::vector<std::unique_ptr<TAnaFilterStruct>> filterStack;
  TAnaStructAnnoScol annoScolastico;
  bool cursorSaved = false;
  QList<QPair<QString, QPointer<TZfQueryCollection>>> syncDatasets;
  QHash<QString, QString> syncValues;  // upper-case dataset name → text of the value it was opened with
  int syncSwitch = 1;
  int savedPerson = 0;  // the person a save in progress has written
};
