#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

class QObject;
class QWidget;
class TZfSQLConnection;

// Lets the user pick one row of a SELECT in a modal search dialog (by default the registry's "TfmQpaSearch") and
// hands the choice back. The caller fills in the connection, the statement, the key column and the width, calls
// ExecLookup and reads ModalResult, KeyValue and, where needed, SelectedRow.
class TExtraLookup {
 public:
  TExtraLookup();

  TZfSQLConnection *Connection = nullptr;
  int InitialKey = 0;
  QString Caption;
  int Width = 0;
  int ModalResult = 0;  // of the last dialog shown; 1 (OK) when a row was chosen
  // May hold "##WHERE##" placeholders and an ORDER BY clause.
  QString SQL;
  QString KeyField;
  QString SearchFormClass;
  // After a confirmed choice: every column of the chosen row.
  QVariantList SelectedRow;
  // After a confirmed choice: the KeyField column of the chosen row; after any other close: an empty string.
  QVariant KeyValue;
  QString SearchString;  // the dialog opens on the first row whose start column begins with it
  std::function<void(QWidget *form)> OnMaintenance;
  QString MaintenanceFormClass;

  // Shows the dialog with one title per column (an empty title hides the column). Nothing happens without a
  // connection, a statement or a registered dialog class. owner is not used: the dialog belongs to the application.
  void ExecLookup(QObject *owner, int startColumn, const QString &caption, const QStringList &titles);
  // Element index of SelectedRow, an empty string outside it.
  QVariant GetSelectedRowField(int index) const;
  void SetSearchString(const QString &text) { SearchString = text; }

  // The statement as the dialog receives it: placeholders "##WHERE##" replaced by "1=1" and its own ordering
  // list replaced by "##ORDERBY##" (appended with " ORDER BY " when it has none).
  static QString DialogCommandText(const QString &sql);

 private:
  void InternalExcecLookup(QObject *owner, const QStringList &titles, int startColumn);
};

// Offers the persons of the statement (iAnaID, surname, first name, birth date, birth place, then any further
// columns) and answers the chosen person's iAnaID, or 0.
int ChooseSoggetto(TZfSQLConnection *connection, const QString &sql, const QString &title);
