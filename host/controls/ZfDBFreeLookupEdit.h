#pragma once

#include "host/ZfHostGlobal.h"
#include "host/controls/ZfDBEdit.h"

#include <functional>

class TZfSQLConnection;
class IZfSearchDialog;

/// Data-aware free-text edit with a search on F8: the user may type any text or pick one from a list. By default
/// F8 opens the search form over ListSQL ("##WHERE##" is "1=1") starting from the text typed, and the chosen row's
/// ResultField becomes the text; an owner that runs a search of its own sets OnSearch instead.
class ZFHOST_EXPORT TZfDBFreeLookupEdit : public TZfDBEdit {
  Q_OBJECT

 public:
  explicit TZfDBFreeLookupEdit(QWidget *parent = nullptr);

  /// The connection of the list: by default the bound data set's, else the program's.
  void SetConnection(TZfSQLConnection *connection) { ownConnection = connection; }
  TZfSQLConnection *Connection() const;
  void SetListSQL(const QString &sql) { listSQL = sql; }
  QString ListSQL() const { return listSQL; }
  /// The column whose value a choice writes; the first one when empty.
  void SetResultField(const QString &name) { resultField = name; }
  QString ResultField() const { return resultField; }
  void SetSearchFormClass(const QString &name) { searchFormClass = name; }
  QString SearchFormClass() const { return searchFormClass; }

  /// What F8 does: OnSearch when set, otherwise the search form over the list.
  void ShowSearchForm();

  std::function<void(TZfDBFreeLookupEdit *sender)> OnSearch;
  std::function<void(TZfDBFreeLookupEdit *sender, IZfSearchDialog *form)> OnShowSearchForm;
  std::function<void(TZfDBFreeLookupEdit *sender, IZfSearchDialog *form, QString &query)> OnSetSearchQuery;

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  TZfSQLConnection *ownConnection = nullptr;
  QString listSQL;
  QString resultField;
  QString searchFormClass = QStringLiteral("TfmZfSearch");
};
