#include "registry/data/qpaDAuxGeo.h"

#include "host/db/ZfField.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfInteraction.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaUQrySupport.h"

#include <QCoreApplication>

namespace {

// Every place with its label: sComProv names the province, sComune does not.
const QString placeQuery = QStringLiteral(
    "SELECT TSRPC.isrpcid, TSRPC.istaid, TSRPC.dstart, TSRPC.dend, TCOM_COMUNI.scomdesc, TPRO_PROVINCE.sprosigla, "
    "stacom.scomstadesc sComProv, nullcom.scomstadesc sComune "
    "FROM TSRPC "
    "LEFT JOIN TPRO_PROVINCE ON TPRO_PROVINCE.iproid = TSRPC.iproid "
    "LEFT JOIN TSTA_STATI ON TSTA_STATI.istaid = TSRPC.istaid "
    "LEFT JOIN TCOM_COMUNI ON TCOM_COMUNI.icomid = TSRPC.icomid, "
    "pzfl_comsta(TSTA_STATI.sstaldesc, TPRO_PROVINCE.sprosigla, TCOM_COMUNI.scomdesc) stacom, "
    "pzfl_comsta(TSTA_STATI.sstaldesc, null, TCOM_COMUNI.scomdesc) nullcom");

// The places of a name valid on a date, lowest key first. The name and the date are bound, so a name with an
// apostrophe needs no quoting.
const QString sameNameValidOn = QStringLiteral(
    " WHERE (tsrpc.ddelete IS NULL) AND (tcom_comuni.scomdesc = :scomdesc) AND "
    "((tsrpc.dstart <= :d AND tsrpc.dend IS NULL) OR (tsrpc.dstart <= :d AND tsrpc.dend >= :d)) "
    "ORDER BY TSRPC.isrpcid");

bool validOn(const QDate &start, const QDate &end, const QDate &date) {
  return (start.isNull() || start <= date) && (end.isNull() || end >= date);
}

QString shortDate(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

QString replaceQuestion() {
  return QCoreApplication::translate(
      "TdmAuxGeo",
      "%s risulta incompatibile con la data %s\ne dovrebbe essere sostituito con %s\nche in tale data risulta "
      "essere valido.\n\nCONFERMI LA SOSTITUZIONE ?");
}

QString keepQuestion() {
  return QCoreApplication::translate(
      "TdmAuxGeo",
      "%s risulta incompatibile con la data %s\ne dovrebbe essere sostituito.\n\nVUOI MANTENERE "
      "COMUNQUE IL DATO ?");
}

TZfQuery *newStatement(QObject *owner, const char *name, const QString &sql,
                       std::initializer_list<std::pair<const char *, TZfFieldType>> params) {
  auto *query = new TZfQuery(nullptr, owner);
  query->setObjectName(QLatin1String(name));
  query->SetSQL(sql);
  for (const auto &[param, type] : params) query->ParamByName(QLatin1String(param)).SetDataType(type);
  return query;
}

}  // namespace

TdmAuxGeo::TdmAuxGeo(QObject *owner) : TdmAux(owner) {
  setObjectName(QStringLiteral("dmAuxGeo"));
  using T = TZfFieldType;
  qquSrpcSelect = newStatement(this, "qquSrpcSelect", QStringLiteral("SELECT * FROM TSrpc WHERE (iSrpcID = :iSrpcID)"),
                               {{"iSrpcID", T::Integer}});
  qquCAPInsert = newStatement(this, "qquCAPInsert",
                              QStringLiteral("INSERT INTO TCap (iCapID, sCapValue ) VALUES ( :iCapID, :sCapValue)"),
                              {{"iCapID", T::Integer}, {"sCapValue", T::String}});
  qquFraInsert =
      newStatement(this, "qquFraInsert",
                   QStringLiteral("INSERT INTO TFraQua (iFraQuaID, sFraQuaDesc ) VALUES ( :iFraQuaID, :sFraQuaDesc )"),
                   {{"iFraQuaID", T::Integer}, {"sFraQuaDesc", T::String}});
  qquComCapInsert = newStatement(
      this, "qquComCapInsert",
      QStringLiteral("INSERT INTO TComCap ( iComCapID, iCapID, iFraQuaID, iSrpcID, dStart ) VALUES ( :iComCapID, "
                     ":iCapID, :iFraQuaID, :iSrpcID, :dStart )"),
      {{"iComCapID", T::Integer},
       {"iCapID", T::Integer},
       {"iFraQuaID", T::Integer},
       {"iSrpcID", T::Integer},
       {"dStart", T::Date}});
}

int TdmAuxGeo::ControllaComune(int iSrpcId, const QDate &date, bool ask) {
  QDate start, end;
  QString label, name;
  {
    TZfQuery place(Connessione());
    // The key is bound, so the text is the same for every place and the statement is prepared once.
    place.SetSQL(LoadQueryStr(placeQuery + QStringLiteral(" WHERE (tsrpc.ddelete IS NULL) AND (tsrpc.isrpcid = :isrpcid)")));
    place.ParamByName(QStringLiteral("isrpcid")).SetAsInteger(iSrpcId);
    place.Open();
    if (!place.Eof()) {
      start = place.FieldByName(QStringLiteral("dStart")).AsDate();
      end = place.FieldByName(QStringLiteral("dEnd")).AsDate();
      label = place.FieldByName(QStringLiteral("sComProv")).AsString();
      name = place.FieldByName(QStringLiteral("scomdesc")).AsString();
    }
  }
  if (!date.isValid() || validOn(start, end, date)) return iSrpcId;
  const QString searchName = name.isEmpty() ? label : name;

  try {
    TZfQuery search(Connessione());
    search.SetSQL(LoadQueryStr(placeQuery + sameNameValidOn));
    search.ParamByName(QStringLiteral("scomdesc")).SetAsString(searchName);
    search.ParamByName(QStringLiteral("d")).SetAsDate(date);
    // Among several places of the name (other provinces), the one that still carries the same label comes first.
    int candidate = 0;
    QString candidateLabel;
    for (search.Open(); !search.Eof(); search.Next()) {
      const int id = search.FieldByName(QStringLiteral("isrpcid")).AsInteger();
      const QString rowLabel = search.FieldByName(QStringLiteral("sComProv")).AsString();
      const bool sameLabel = rowLabel == label && search.FieldByName(QStringLiteral("scomdesc")).AsString() == name;
      if (sameLabel) return id;
      if (candidate == 0) {
        candidate = id;
        candidateLabel = rowLabel;
      }
    }
    if (!ask) return candidate;
    if (candidate > 0) {
      const int answer =
          ZfMessageBox(Format(replaceQuestion(), {label, shortDate(date), candidateLabel}), MB_YESNO | MB_ICONQUESTION);
      return answer == IDYES ? candidate : iSrpcId;
    }
    const int answer =
        ZfMessageBox(Format(keepQuestion(), {label, shortDate(date)}), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    return answer == IDYES ? iSrpcId : 0;
  } catch (...) {
    return 0;
  }
}

int TdmAuxGeo::insertWithNewKey(TZfQuery *insert, const QString &table, const QString &keyParam) {
  const int key = SP_SetGetID(table);
  if (key <= 0) return -1;
  insert->ParamByName(keyParam).SetValue(key);
  insert->ExecSQL();
  return insert->RowsAffected() == 1 ? key : -1;
}

int TdmAuxGeo::Insert_TCAP(const QString &value) {
  qquCAPInsert->ParamByName(QStringLiteral("sCapValue")).SetValue(value);
  return insertWithNewKey(qquCAPInsert, QStringLiteral("TCap"), QStringLiteral("iCapID"));
}

int TdmAuxGeo::Insert_TFraQua(const QString &description) {
  qquFraInsert->ParamByName(QStringLiteral("sFraQuaDesc")).SetValue(description);
  return insertWithNewKey(qquFraInsert, QStringLiteral("TFraQua"), QStringLiteral("iFraQuaID"));
}

int TdmAuxGeo::Insert_TComCap(int iCapId, int iFraQuaId, int iSrpcId, const QDate &start) {
  const auto keyOrNull = [](int key) { return key == 0 ? ZfNullOf(TZfFieldType::Integer) : QVariant(key); };
  qquComCapInsert->ParamByName(QStringLiteral("iCapID")).SetValue(keyOrNull(iCapId));
  qquComCapInsert->ParamByName(QStringLiteral("iFraQuaID")).SetValue(keyOrNull(iFraQuaId));
  qquComCapInsert->ParamByName(QStringLiteral("iSrpcID")).SetValue(iSrpcId);
  qquComCapInsert->ParamByName(QStringLiteral("dStart")).SetValue(start);
  return insertWithNewKey(qquComCapInsert, QStringLiteral("TComCap"), QStringLiteral("iComCapID"));
}

TZfQuery *TdmAuxGeo::SelectOne_TSrpc(int iSrpcId) {
  qquSrpcSelect->Close();
  qquSrpcSelect->ParamByName(QStringLiteral("iSrpcID")).SetValue(iSrpcId);
  qquSrpcSelect->Open();
  return qquSrpcSelect;
}
