#include "host/db/ZfPlacesLoader.h"

#include "host/db/ZfCsv.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"

#include <QDate>
#include <QMap>

namespace {

constexpr int homeState = 1;
constexpr int foreignProvince = 20000;

QVariant integerOrNull(const QString &text) {
  return text.isEmpty() ? ZfNullOf(TZfFieldType::Integer) : QVariant(text.toInt());
}

QVariant textOrNull(const QString &text) { return text.isEmpty() ? ZfNullOf(TZfFieldType::String) : QVariant(text); }

QVariant dateOrNull(const QString &text) {
  return text.isEmpty() ? ZfNullOf(TZfFieldType::Date) : QVariant(QDate::fromString(text, Qt::ISODate));
}

// One prepared INSERT, its values set column by column from a row.
class Inserter {
 public:
  Inserter(TZfSQLConnection *connection, const QString &table, const QStringList &columns) : query(connection) {
    QStringList markers;
    for (const QString &c : columns) markers << QLatin1Char(':') + c;
    query.SetSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(table, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))));
  }
  Inserter &set(const QString &column, const QVariant &value) {
    query.ParamByName(column).SetValue(value);
    return *this;
  }
  void run() { query.ExecSQL(); }

 private:
  TZfQuery query;
};

struct Municipality {
  QString name;
  QString start;
  QString end;  // empty: still valid
};

}  // namespace

void TZfPlacesLoader::Load(TZfSQLConnection *connection) {
  const TZfCsv regions = TZfCsv::Load(QStringLiteral(":/db/data/regions.csv"));
  const TZfCsv provinces = TZfCsv::Load(QStringLiteral(":/db/data/provinces.csv"));
  const TZfCsv states = TZfCsv::Load(QStringLiteral(":/db/data/states.csv"));
  const TZfCsv places = TZfCsv::Load(QStringLiteral(":/db/data/municipalities.csv"));

  TZfTransaction transaction(connection);
  transaction.StartTransaction();

  Inserter region(connection, QStringLiteral("TREG_REGIONI"), {QStringLiteral("IREGID"), QStringLiteral("SREGDESC")});
  for (qsizetype r = 0; r < regions.RowCount(); ++r)
    region.set(QStringLiteral("IREGID"), regions.Value(r, QStringLiteral("iRegId")).toInt())
        .set(QStringLiteral("SREGDESC"), regions.Value(r, QStringLiteral("sRegDesc")))
        .run();

  Inserter province(connection, QStringLiteral("TPRO_PROVINCE"),
                    {QStringLiteral("IPROID"), QStringLiteral("SPRODESC"), QStringLiteral("SPROSIGLA"),
                     QStringLiteral("SPROISTAT"), QStringLiteral("ILOCKED")});
  for (qsizetype r = 0; r < provinces.RowCount(); ++r)
    province.set(QStringLiteral("IPROID"), provinces.Value(r, QStringLiteral("iProId")).toInt())
        .set(QStringLiteral("SPRODESC"), provinces.Value(r, QStringLiteral("sProDesc")))
        .set(QStringLiteral("SPROSIGLA"), textOrNull(provinces.Value(r, QStringLiteral("sProSigla"))))
        .set(QStringLiteral("SPROISTAT"), textOrNull(provinces.Value(r, QStringLiteral("sProIstat"))))
        .set(QStringLiteral("ILOCKED"), 1)
        .run();

  const QStringList placeColumns = {QStringLiteral("ISRPCID"),       QStringLiteral("ISTAID"),
                                    QStringLiteral("IREGID"),        QStringLiteral("IPROID"),
                                    QStringLiteral("ICOMID"),        QStringLiteral("SSRPCCODCATA"),
                                    QStringLiteral("SSRPCCOMRISTAT"), QStringLiteral("SSRPCFLAG"),
                                    QStringLiteral("DSTART"),        QStringLiteral("DEND"),
                                    QStringLiteral("ILOCKED")};
  Inserter place(connection, QStringLiteral("TSRPC"), placeColumns);
  Inserter bare(connection, QStringLiteral("TCOMCAP"),
                {QStringLiteral("ICOMCAPID"), QStringLiteral("ISRPCID"), QStringLiteral("ICAPID"),
                 QStringLiteral("IFRAQUAID"), QStringLiteral("DSTART"), QStringLiteral("DEND"),
                 QStringLiteral("ILOCKED")});
  auto addPlace = [&](int srpcId, int staId, const QVariant &regId, const QVariant &proId, const QVariant &comId,
                      const QString &cadastral, const QString &istat, const QString &start, const QString &end) {
    place.set(QStringLiteral("ISRPCID"), srpcId)
        .set(QStringLiteral("ISTAID"), staId)
        .set(QStringLiteral("IREGID"), regId)
        .set(QStringLiteral("IPROID"), proId)
        .set(QStringLiteral("ICOMID"), comId)
        .set(QStringLiteral("SSRPCCODCATA"), textOrNull(cadastral))
        .set(QStringLiteral("SSRPCCOMRISTAT"), textOrNull(istat))
        .set(QStringLiteral("SSRPCFLAG"), QString())
        .set(QStringLiteral("DSTART"), dateOrNull(start))
        .set(QStringLiteral("DEND"), dateOrNull(end))
        .set(QStringLiteral("ILOCKED"), 1)
        .run();
    // Every place has its bare postal link: no postal code, no hamlet.
    bare.set(QStringLiteral("ICOMCAPID"), srpcId)
        .set(QStringLiteral("ISRPCID"), srpcId)
        .set(QStringLiteral("ICAPID"), ZfNullOf(TZfFieldType::Integer))
        .set(QStringLiteral("IFRAQUAID"), ZfNullOf(TZfFieldType::Integer))
        .set(QStringLiteral("DSTART"), dateOrNull(start))
        .set(QStringLiteral("DEND"), dateOrNull(end))
        .set(QStringLiteral("ILOCKED"), 1)
        .run();
  };

  Inserter state(connection, QStringLiteral("TSTA_STATI"),
                 {QStringLiteral("ISTAID"), QStringLiteral("SSTALDESC"), QStringLiteral("SSTACODICE"),
                  QStringLiteral("SSTAISTAT"), QStringLiteral("SSTACITTLDESC"), QStringLiteral("SSTACITTSDESC")});
  for (qsizetype r = 0; r < states.RowCount(); ++r) {
    const int staId = states.Value(r, QStringLiteral("iStaId")).toInt();
    state.set(QStringLiteral("ISTAID"), staId)
        .set(QStringLiteral("SSTALDESC"), states.Value(r, QStringLiteral("sStaLDesc")))
        .set(QStringLiteral("SSTACODICE"), textOrNull(states.Value(r, QStringLiteral("sStaCodice"))))
        .set(QStringLiteral("SSTAISTAT"), textOrNull(states.Value(r, QStringLiteral("sStaIstat"))))
        .set(QStringLiteral("SSTACITTLDESC"), textOrNull(states.Value(r, QStringLiteral("sStaCittLDesc"))))
        .set(QStringLiteral("SSTACITTSDESC"), textOrNull(states.Value(r, QStringLiteral("sStaCittSDesc"))))
        .run();
    const QVariant province = staId == homeState ? ZfNullOf(TZfFieldType::Integer) : QVariant(foreignProvince);
    addPlace(states.Value(r, QStringLiteral("iSrpcId")).toInt(), staId, ZfNullOf(TZfFieldType::Integer), province,
             ZfNullOf(TZfFieldType::Integer), states.Value(r, QStringLiteral("sStaCodice")),
             states.Value(r, QStringLiteral("sStaIstat")), states.Value(r, QStringLiteral("dStart")),
             states.Value(r, QStringLiteral("dEnd")));
  }

  // A municipality's name row spans all its periods.
  QMap<int, Municipality> municipalities;
  for (qsizetype r = 0; r < places.RowCount(); ++r) {
    const int comId = places.Value(r, QStringLiteral("iComId")).toInt();
    const QString start = places.Value(r, QStringLiteral("dStart"));
    const QString end = places.Value(r, QStringLiteral("dEnd"));
    auto it = municipalities.find(comId);
    if (it == municipalities.end()) {
      municipalities.insert(comId, {places.Value(r, QStringLiteral("sComDesc")), start, end});
      continue;
    }
    if (start < it->start) it->start = start;
    if (it->end.isEmpty() || end.isEmpty()) it->end.clear();
    else if (end > it->end) it->end = end;
  }
  Inserter name(connection, QStringLiteral("TCOM_COMUNI"),
                {QStringLiteral("ICOMID"), QStringLiteral("SCOMDESC"), QStringLiteral("DSTART"), QStringLiteral("DEND"),
                 QStringLiteral("ILOCKED")});
  for (auto it = municipalities.constBegin(); it != municipalities.constEnd(); ++it)
    name.set(QStringLiteral("ICOMID"), it.key())
        .set(QStringLiteral("SCOMDESC"), it->name)
        .set(QStringLiteral("DSTART"), dateOrNull(it->start))
        .set(QStringLiteral("DEND"), dateOrNull(it->end))
        .set(QStringLiteral("ILOCKED"), 1)
        .run();

  for (qsizetype r = 0; r < places.RowCount(); ++r)
    addPlace(places.Value(r, QStringLiteral("iSrpcId")).toInt(), homeState,
             integerOrNull(places.Value(r, QStringLiteral("iRegId"))),
             integerOrNull(places.Value(r, QStringLiteral("iProId"))),
             places.Value(r, QStringLiteral("iComId")).toInt(), places.Value(r, QStringLiteral("sSrpcCodCata")),
             places.Value(r, QStringLiteral("sSrpcComrIstat")), places.Value(r, QStringLiteral("dStart")),
             places.Value(r, QStringLiteral("dEnd")));

  transaction.Commit();
}
