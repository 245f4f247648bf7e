#pragma once

// The registry of the small school on a list of one category, for the tests of the detail rules: the pupil Luca
// D'Angelo (2002) lives with his mother Maria (2001, a parent and member of staff) and his father Paolo (2003), all
// three at "Via Roma 1" in Rome, postal code 00184 (a link of its own beside the municipality's link without postal
// code that the place list brings).

#include "../support/ZfTestDatabase.h"
#include "../support/ZfTestQueries.h"
#include "samples/registry/qpaTestFilters.h"

#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfSchema.h"
#include "registry/data/qpaDDB.h"

#include <memory>

namespace qpaTestDetails {

constexpr int luca = 2002;
constexpr int maria = 2001;
constexpr int paolo = 2003;
constexpr int sharedAddress = 2701;
constexpr int romeLink = 990101;

inline void addFamily(TZfSQLConnection *c) {
  using ZfTest::exec;
  exec(c, "INSERT INTO TANA_ANAGRAFICHE (iAnaId, sAnaCognome, sAnaNome, dAnaNascita, iSexId, sAnaCognomeNomeIdx) "
          "VALUES (2003, 'D''ANGELO', 'PAOLO', '1975-04-02', 1, 'DANGELO PAOLO')");
  exec(c, "INSERT INTO TANACAG (iAnaCagId, iAnaId, iCagId, sAnaCagCode) VALUES (2504, 2003, 2, '0000000002')");
  exec(c, "INSERT INTO TANAABT (iAnaAbtId, iAnaId, iAbtId, dStart) VALUES (2803, 2003, 2701, '0001-01-01')");
  exec(c, "INSERT INTO TABTLOC (iAbtLocId, iAnaAbtId, iLocId, dStart) VALUES (2903, 2803, 1, '0001-01-01')");
  exec(c, "INSERT INTO TCAP (iCapId, sCapValue) VALUES (990001, '00184')");
  exec(c, "INSERT INTO TCOMCAP (iComCapId, iSrpcId, iCapId, dStart) SELECT FIRST 1 990101, iSrpcId, 990001, dStart "
          "FROM TSRPC WHERE sSrpcCodCata = 'H501' ORDER BY dStart DESC");
  exec(c, "UPDATE TABT_ABITAZ SET iComCapId = 990101 WHERE iAbtId = 2701");
  TZfSchema::SeedCounters(c);
}

inline int placeOf(TZfSQLConnection *c, const QString &cadastralCode) {
  return ZfTest::scalar(c, QStringLiteral("SELECT FIRST 1 iSrpcId FROM TSRPC WHERE sSrpcCodCata = '%1' ORDER BY dStart "
                                          "DESC")
                               .arg(cadastralCode))
      .toInt();
}

struct Registry {
  ZfTestDatabase db;
  std::unique_ptr<TZfSQLConnection> c;
  std::unique_ptr<TdmModAnaDB> dm;

  explicit Registry(TAnaFilterCAG category = afi_CAG_Alunni,
                    const QString &select = qpaTestFilters::PersonSelect()) {
    db.Load(QStringLiteral("small_school.sql"));
    c = db.Connect();
    addFamily(c.get());
    dm = std::make_unique<TdmModAnaDB>();
    dm->SetConnessione(c.get());
    dm->AnaFilterPush(qpaTestFilters::CategoryFilter(category, select));
    dm->xqcAnaBase->Open();
  }

  // Moves the person list to the person and opens the detail list on them.
  bool showDetail(TZfQueryCollection *detail, int person) {
    if (dm->SyncDatasetIndex(detail) < 0) dm->SyncDatasetAdd(detail);
    if (!dm->xqcAnaBase->Locate(QStringLiteral("iAnaId"), person)) return false;
    dm->SyncDatasets();
    return detail->Active();
  }
  QVariant scalar(const QString &sql) const { return ZfTest::scalar(c.get(), sql); }
  QString rows(const QString &sql) const { return ZfTest::rows(c.get(), sql); }
};

}  // namespace qpaTestDetails
