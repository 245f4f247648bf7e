#pragma once

#include <QString>

class QObject;
class TdmModAnaDB;
class TZfSQLConnection;

// Check only, or check and create the municipality link when it is missing.
enum TCtrEsistenzaType { cetCtrSolo, cetCtrInsert };
// The parts of an address's place.
enum TAbtCoordinateElement { aceComune, aceCap, aceFrazione };

// Turns the place of an address (municipality, postal code, hamlet) into a municipality–postal-code link
// (TComCap), creating the postal code, the hamlet and the link when the database does not know them yet.
// Owned by the registry data module, whose place rules it uses for the inserts.
class TComuneOfAbt {
 public:
  // Raises an internal error when owner is not a TdmModAnaDB.
  explicit TComuneOfAbt(QObject *owner);

  void SetConnection(TZfSQLConnection *c) { connection = c; }
  TZfSQLConnection *Connection() const { return connection; }

  // New coordinates: the resolved link goes back to 0.
  void Fissa(int iSrpcId, const QString &cap, const QString &frazione, const QString &comune);

  // The link of the coordinates: -2 without municipality (the link is left alone), -3 when reading or writing
  // failed; otherwise the link found (the lowest key of the municipality with that postal code — any when none is
  // given — and that hamlet — none when none is given), the one created in mode cetCtrInsert, or -1 in mode
  // cetCtrSolo when there is none.
  int CtrEsistenza_2(TCtrEsistenzaType mode);
  // Creates the link of the coordinates from the municipality's own start; its key, or 0 when a part is missing.
  int InsertComCap();
  // The key of the postal code (created when missing), 0 for an empty one, -1 when it could not be created.
  int TestInsertCap();
  int TestInsertFraQua();

  int ResolvedLink() const { return resolved; }
  int Locality() const { return locality; }
  QString Cap() const { return cap; }
  QString Frazione() const { return frazione; }
  QString ComuneName() const { return comuneName; }

 private:
  TdmModAnaDB *dataModule;
  TZfSQLConnection *connection = nullptr;
  int resolved = 0;
  int locality = 0;
  QString cap;
  QString frazione;
  QString comuneName;
};
