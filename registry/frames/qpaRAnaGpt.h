#pragma once

#include "registry/frames/qpaRAnaDetail.h"
#include "registry/data/qpaDAuxGpt.h"

class QAction;
class QLabel;
class IZfSearchDialog;
class TZfDBCheckBox;
class TZfDBDateEdit;
class TZfDBEdit;
class TZfDBLookupEdit;

// The parents and guardians of the current person: the degree of relation, guardianship and parental authority of
// each, with the relative's identity typed into the row (F8 in the surname picks an existing parent or guardian).
// "Dati anagrafici del tutore" opens the relative's own record.
class TfrAnaGpt : public TfrAnaDetail {
  Q_OBJECT

 public:
  explicit TfrAnaGpt(QWidget *owner = nullptr);

  // The parent or guardian the user picks, starting from person; false when none is picked.
  bool SelectTutore(int person, TDatiTutore &chosen);
  // Switches the window to the relative of the current row (added to the parents and guardians when missing).
  void EditTutore();
  // Titles the search form of a lookup after its label (the label by the lookup's field when title is empty).
  void ShowSearchFormCaption(TZfDBLookupEdit *sender, IZfSearchDialog *form, const QString &title);

  TZfDBEdit *xdeParCognome;
  TZfDBEdit *xdeParNome;
  TZfDBDateEdit *xdeParDataNascita;
  TZfDBLookupEdit *xdlGpt;
  TZfDBLookupEdit *xdlTut;
  TZfDBLookupEdit *xdlPta;
  TZfDBLookupEdit *xdlVivo;
  TZfDBCheckBox *xdcPrivacy;
  QAction *acEditTutore;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  TdmAuxGpt *rules() const;
  void pickTutore();
  TZfDBLookupEdit *lookup(const QString &name, const QString &caption, const QString &sql, const QString &key,
                          const QString &list, const QString &field);
};

// The pupils the current person is a parent or guardian of. Only the relation itself can be removed here.
class TfrQpaAnaFigliRO : public TfrAnaDetail {
  Q_OBJECT

 public:
  explicit TfrQpaAnaFigliRO(QWidget *owner = nullptr);
};
