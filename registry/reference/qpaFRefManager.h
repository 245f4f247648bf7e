#pragma once

#include "host/forms/ZfDialog.h"

#include <QStringList>

class IZfSearchDialog;
class TZfQueryCollection;
class TZfQueryProp;
class TfrQpaRefManager;

// What the professions and study-titles editors differ in.
struct TQpaRefManagerDef {
  QString Caption;
  QString FormName;
  QString FrameName;
  QString CollectionName;
  QString Tag;        // "Prf" or "Tst": names the edits
  QString MainTable;  // the entries
  QString LinkTable;  // the entry in its category
  QString CategTable;
  QString MainKey;
  QString LinkKey;
  QString CategKey;
  QString CategShown;
  QString ShortDesc;
  QString LongDesc;
  QString Heading;       // heading of the detail and title of grid column 1
  QString CategCaption;  // caption of column 1 of the category search
  QString CategQuery;
  int Width = 0;  // 0 keeps the designed width
  bool OkOnEscape = false;
};

// An editor of entries kept in a category: each entry is a row of the main table plus the row of the link
// table that puts it in its category; one save writes both, the hooks carry the main key from one statement to
// the next. Closing with unsaved changes asks to save, discard or stay.
class TfmQpaRefManager : public TfmZfDialog {
  Q_OBJECT

 public:
  TfmQpaRefManager(QWidget *owner, const TQpaRefManagerDef &def);

  TfrQpaRefManager *Frame() const { return frame; }
  TZfQueryCollection *Collection() const { return collection; }

 protected:
  void FormShow() override;
  void FormCloseQuery(bool &canClose) override;
  void FormKeyDown(QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

  void ZfBeforeExec(TZfQueryProp &prop, bool first, bool &execute);
  void ZfAfterExec(TZfQueryProp &prop);
  void xelCategShowSearchForm(IZfSearchDialog *form);
  void xedLongEnter();

 private:
  int drawKey(const QString &table) const;
  int otherLinks(int mainKey, int linkKey) const;

  TQpaRefManagerDef def;
  TfrQpaRefManager *frame;
  TZfQueryCollection *collection;
  int mainKey = 0;     // the entry being inserted or deleted
  int newLinkKey = 0;  // the link row of the entry being inserted
  int deletedLink = 0;
};
