#pragma once

// The first-start guide "Nuova scuola": the institute (with its main institute, a new one or none; or one that is
// there already), its first site with ministry code and municipality, the current school year and financial year,
// and the base tables of its type of school, written in one transaction; afterwards they are the user's current institute, school year and financial year.

#include "host/forms/ZfWizard.h"
#include "school/data/qpsDNewSchool.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TZfSQLConnection;

class TfmqpsNuovaScuola : public TfmZfWizard {
  Q_OBJECT

 public:
  explicit TfmqpsNuovaScuola(QWidget *owner = nullptr);

  void SetConnection(TZfSQLConnection *value);
  TZfSQLConnection *Connection() const;
  /// What the pages hold now.
  TQpsNewSchool School() const;
  /// What the guide created (after it closed with Fine).
  TQpsCreatedSchool Created() const { return created; }
  /// Shows the municipality of a TCOMCAP row as chosen.
  void SetMunicipality(int comCapId);
  /// Opens the municipality search; a row chosen becomes the site's municipality.
  void SearchMunicipality(const QString &typed = {});

  QWidget *tsBenvenuto;
  QWidget *tsIstituto;
  QWidget *tsSede;
  QWidget *tsAnni;
  QWidget *tsTabelle;
  QWidget *tsRiepilogo;
  QComboBox *cbIstituto;
  QLineEdit *edIstituto;
  QLineEdit *edIstitutoBreve;
  QComboBox *cbIstitutoPrincipale;
  QLineEdit *edIstitutoPrincipale;
  QLineEdit *edSedeCodice;
  QLineEdit *edSedeNome;
  QLineEdit *edComune;
  QPushButton *buComune;
  QSpinBox *seAnnoScolastico;
  QLabel *laPeriodo;
  QSpinBox *seAnnoFinanziario;
  QComboBox *cbTipoScuola;
  QLabel *laTabelle;
  QLabel *laRiepilogo;

 protected:
  void FormShow() override;
  void FormCloseQuery(bool &canClose) override;
  bool PageComplete(int page) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void fillMainInstitutes();
  void fillInstitutes();
  void showInstituteChoice();
  void showPeriod();
  void showSummary();
  void showBaseTables();
  // Shows why a field cannot be left as it is and puts the focus on it.
  bool refuse(QWidget *field, const QString &message);

  TZfSQLConnection *connection = nullptr;
  int comCapId = 0;
  TQpsCreatedSchool created;
};
