#pragma once

#include "host/db/ZfQuery.h"  // the order query of the ordered grid
#include "host/frames/ZfFrameOrdGrid.h"

class IZfSearchDialog;
class TZfDBEdit;
class TZfDBLookupEdit;

/// The classes of one institute in one school year, kept in an order of their own, with the detail of a class:
/// year of course, section, track, site valid in the year and experimental programme.
class TfrqpcClassi : public TfrZfOrdGrid {
  Q_OBJECT

 public:
  explicit TfrqpcClassi(QWidget *owner = nullptr);

  /// Gives the site and programme lookups the institute and the school year they choose from.
  void SetSediDataOwnerAnnoScol(int ansId, int dwgId);

  void xdliAcsIdShowSearchForm(TZfDBLookupEdit *sender, IZfSearchDialog *form);
  void GenericShowSearchForm(TZfDBLookupEdit *sender, IZfSearchDialog *form);
  void xdliDwgSedIdShowSearchForm(TZfDBLookupEdit *sender, IZfSearchDialog *form);
  void xdliSpzIdShowSearchForm(TZfDBLookupEdit *sender, IZfSearchDialog *form);
  void xdliAcsIdChangeFKValue(TZfDBLookupEdit *sender);
  void xdliSpzIdChangeFKValue(TZfDBLookupEdit *sender);
  void xdliSpzIdSetSearchQuery(TZfDBLookupEdit *sender, IZfSearchDialog *form, QString &query);

  TZfDBLookupEdit *xdliAcsId;
  TZfDBLookupEdit *xdliAcsId1;
  TZfDBLookupEdit *xdliSezId;
  TZfDBLookupEdit *xdliIndId;
  TZfDBLookupEdit *xdliDwgSedId;
  TZfDBLookupEdit *xdliSpzId;
  TZfDBEdit *xdesSpzSperim;
  TZfDBEdit *xdesSpzSpecial;

 protected:
  void xdsMainDataChange(const QString &field) override;

 private:
  int dataOwner = 0;
  TZfDBLookupEdit *lookup(const char *name, const char *field, const char *sql, const char *key, const char *shown,
                          const char *searchForm);
};

/// Master-detail: the detail dataset shows the rows of the master's current key (parameter named as the key);
/// it is read again only when that key changes.
class TZfQueryCollection;
void qpcSyncDetail(TZfQueryCollection *master, const char *keyField, TZfQueryCollection *detail);
