#pragma once

// Pupils placed in classes: choose a class by school year and site, then add pupils through the person search,
// move one to another class of the same year, or take one out of the class.

#include "host/forms/ZfChildDB.h"

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class TZfDBGrid;
class TZfDataSource;
class TZfQueryCollection;
class TZfSQLConnection;

class TfmqpsSituazioni : public TfmZfChildDB {
  Q_OBJECT

 public:
  explicit TfmqpsSituazioni(QWidget *owner = nullptr);

  void SetConnection(TZfSQLConnection *value);
  TZfSQLConnection *Connection() const;
  /// Reads the school years, sites and classes again.
  void Reload();
  /// Reads everything again (F5), staying on the class and pupil shown while they are still there.
  void Refresh();
  /// The class shown (0: none).
  int CurrentClass() const;
  /// Shows the class: its school year, site and pupils.
  void SelectClass(int clsId);

  /// What the buttons do once the user has chosen: places a pupil (a pupil placed in another class of the year
  /// is moved there after a question), moves the current pupil, takes the current pupil out.
  void AddPupil(int anaId);
  void MoveCurrentPupil(int toClsId);
  void RemoveCurrentPupil();
  /// The buttons: the search of pupils, the choice of the class, the question.
  void SearchPupil();
  void ChooseMove();
  void ConfirmRemove();

  QComboBox *cbAnnoScolastico;
  QComboBox *cbSede;
  QComboBox *cbClasse;
  TZfQueryCollection *xqcAlunni;
  TZfDataSource *xdsAlunni;
  TZfDBGrid *grAlunni;
  QPushButton *buAggiungi;
  QPushButton *buSposta;
  QPushButton *buTogli;
  QPushButton *buAggiorna;
  QLabel *laConteggio;

 private:
  /// Runs a change of the placements; when it is refused, shows what the database holds before telling why.
  void refreshAfter(const std::function<void()> &change);
  void fillYears();
  void fillSites();
  void fillClasses();
  void showPupils();
  void updateButtons();
  QString yearBounds() const;
  int chooseClass(const QString &title, const QString &where);

  TZfSQLConnection *connection = nullptr;
  bool filling = false;
};
