#pragma once

#include "registry/data/qpaDAux.h"

#include <QDate>

class TZfQuery;

// The registry's rules about places: whether a place was valid on a date, and the inserts of new postal codes,
// hamlets and place combinations. Owned by the registry data module.
class TdmAuxGeo : public TdmAux {
  Q_OBJECT

 public:
  explicit TdmAuxGeo(QObject *owner = nullptr);

  // The place to store for a place given for a date: the place itself when it was valid on that date (or when
  // it names no live row, or there is no date), otherwise a valid place of the same name — asked for when ask is
  // set and its label differs —, the place itself when the user keeps it, or 0 when it is dropped. Errors while
  // reading the place reach the caller; errors while looking for a replacement give 0.
  int ControllaComune(int iSrpcId, const QDate &date, bool ask);
  // The key of the new row, or -1 when no key could be drawn or the insert did not write exactly one row.
  int Insert_TCAP(const QString &value);
  int Insert_TFraQua(const QString &description);
  // A 0 postal code or hamlet is stored as NULL.
  int Insert_TComCap(int iCapId, int iFraQuaId, int iSrpcId, const QDate &start);
  // qquSrpcSelect opened on the place's row (empty when there is none); it stays open until the next call.
  TZfQuery *SelectOne_TSrpc(int iSrpcId);

  TZfQuery *qquSrpcSelect;
  TZfQuery *qquCAPInsert;
  TZfQuery *qquFraInsert;
  TZfQuery *qquComCapInsert;

 private:
  // Runs an insert whose key parameter is keyParam with a new key of table; the key, or -1.
  int insertWithNewKey(TZfQuery *insert, const QString &table, const QString &keyParam);
};
