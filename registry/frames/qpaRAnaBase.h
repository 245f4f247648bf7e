#pragma once

#include "host/frames/ZfFrameDBRWGrid.h"
#include "registry/data/qpaMAttTypes.h"

#include <QStringList>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class TdmModAnaDB;
class IAnaBaseForm;
class TZfActionList;
class TZfDBCheckBox;
class TZfDBDateEdit;
class TZfDBEdit;
class TZfDBLookupEdit;
class TZfDataSource;
class TZfQueryCollection;

// The subject frame of a registry window: the filtered person list (list page) and the current person's identity
// data (detail page), the filter commands (new, previous, direct), the subject finder, the registry-code numbering
// commands, the single and batch tax-code computation and the panel naming the current filter. It works only
// inside a TfmAnaBase, whose data module holds its data.
class TfrAnaBase : public TfrZfDBRWGrid {
  Q_OBJECT

 public:
  explicit TfrAnaBase(QWidget *owner = nullptr);

  // Refreshes the filter panel, its hint and the actions' states from the current filter.
  void ImpostaControlli();
  void SetFilterLocked(bool locked);
  bool FilterLocked() const { return filterLocked; }
  void SetMainDataSet(TZfQueryCollection *dataSet);
  void SetShowStc(bool show);
  void SetShowVom(bool show);
  void SetShowTsd(bool show);
  void SetShowPrf(bool show);
  void SetShowPrivacyCk(bool show);
  bool ShowStc() const { return showStc; }
  bool ShowVom() const { return showVom; }
  bool ShowTsd() const { return showTsd; }
  bool ShowPrf() const { return showPrf; }
  bool ShowPrivacyCk() const { return showPrivacyCk; }
  void SetNextDirectFilter(const TAnaFilter &filter) { nextDirectFilter = filter; }
  void SetOnAfterFilterApply(std::function<void(QObject *sender)> handler) { onAfterFilterApply = std::move(handler); }
  void SetBaseFilterCaption();
  // Raises the silent abort when another frame of the form has unsaved edits.
  void CanExitFrame();
  bool GetOwnerFramesInEdit();
  // Lets the user pick a person of the current list: its iAnaId, or -1.
  int RicercaSoggetto();
  void EseguiOnIdle();
  void DisplayInfoReset();
  int FilterDepth() const { return filterDepth; }
  QString CategoryLabel() const { return categoryLabel; }
  QString FilterDescription() const { return filterDescription; }

  // The filter steps and the frame's own handlers of its actions; the main form calls them from its handlers.
  void acSmartFilterExecute(QObject *sender);
  void acFilterBackExecute(QObject *sender);
  void DirectFilterExecute(QObject *sender);
  void acFindExecute();
  void acFrameChangeExecute();
  /// Puts the focus on the list, or on the first field of the detail, unless the user is in the frame already.
  void FocusControls();
  void acCFComputeExecute();
  void acCagcodeResetExecute();
  void acCagcodeSetExecute();
  void acCagcodeGetExecute();
  void buCFRecalcClick();
  // The controls follow the current row and settings.
  void xdsMainDataChange(const QString &field) override;

  // What runs when the actions are triggered: the frame's own handlers until the main form puts its own.
  std::function<void()> OnSmartFilter;
  std::function<void()> OnFilterBack;
  std::function<void()> OnFind;
  std::function<void()> OnFrameChange;
  // Runs at every idle moment while the frame is shown (the main form's idle hook).
  std::function<void()> OnIdle;

  TZfDataSource *xdsPrf;
  TZfDataSource *xdsTsd;
  TZfActionList *alPlus;
  QAction *acSmartFilter;
  QAction *acFilterBack;
  QAction *acFind;
  QAction *acFrameChange;
  QAction *acCFCompute;
  QAction *acCagcodeReset;
  QAction *acCagcodeSet;
  QAction *acCagcodeGet;
  QAction *acOnIdle;
  QAction *acSaveAsTxt;
  QWidget *xoaMain;
  QToolButton *obSmartFilter;
  QToolButton *obFilterBack;
  QToolButton *obIdle;
  QMenu *puAnaCagCode;

  TZfDBEdit *xdeCognome;
  TZfDBEdit *xdeNome;
  TZfDBDateEdit *xdeDataNascita;
  TZfDBLookupEdit *xdcLocoNas;
  TZfDBLookupEdit *xdlSex;
  TZfDBLookupEdit *xdlStatoCivile;
  TZfDBEdit *xdeCodFiscale;
  QPushButton *buCFRecalc;
  TZfDBEdit *xdeAnaCagCode;
  TZfDBLookupEdit *xdlVivo;
  TZfDBCheckBox *xdcPrivacy;
  TZfDBEdit *xdePerturba;
  TZfDBLookupEdit *xdlTsd;
  TZfDBLookupEdit *xdlPrf;
  QLabel *laCognome;
  QLabel *laNome;
  QLabel *laDataNascita;
  QLabel *laLocoNas;
  QLabel *laSex;
  QLabel *laCodFisc;
  QLabel *laErrCodFisc;
  QLabel *laAnaCagCode;
  QLabel *laVivo;
  QLabel *laTsd;
  QLabel *laPrf;
  QLabel *laPrivacy;
  QLabel *laPerturba;
  QLabel *laQpaVersion;
  QWidget *paTsdPrf;
  QLabel *paBaseFilter;
  QWidget *paEnd;

 protected:
  void xdsMainStateChange() override;
  void xacPostExecute() override;
  void xacCancelExecute() override;
  void xacInsertExecute() override;
  QString DeleteQuestion() const override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void buildDetailPage();
  void buildActions();
  void setupLookups();
  IAnaBaseForm *ownerForm() const;
  TdmModAnaDB *dataModule() const;
  TAnaFilterCAG filterCategory() const;
  // The page of pcMain a click on its tabs or a tab's Alt and letter asks for, -1 for another event.
  int pageAsked(QEvent *event) const;
  void afterFilterStep(bool focusSurname);
  void reopenDetail(TZfDataSource *source, int person);
  // While the save of a new person runs: its details are known to be empty.
  bool savingNewPerson = false;
  void detailSourceStateChange(TZfDataSource *source);
  void xdeCodFiscaleChange();
  void validateNotEmpty(TZfDBEdit *edit, const QString &message, bool &valid, QString &text);
  void validateCagCode(bool &valid, QString &text);
  void validateBirthDate(bool &valid, QString &text);
  // The birth date typed (null when none): the date the birth place must be valid on.
  QVariant birthDate() const;
  void checkBeforePost();
  bool savedRowLacksKeys();
  void showSearchForm(TZfDBLookupEdit *lookup, class IZfSearchDialog *form);
  void showTsdPrfSearchForm(TZfDBLookupEdit *lookup, class IZfSearchDialog *form);
  bool searchGrid(const QString &field, const QString &text);
  void focusCagCode();
  // Shows why nothing is written when the list is read-only; true then.
  bool refuseReadOnly();
  // The commands that write are offered only on a list that may be changed.
  void updateWritingCommands();
  // Asks before the category's counter moves; false (the focus back on the code) when the user says no.
  bool confirmNumbering(const QString &change);
  void idleUpdate();
  void paBaseFilterDoubleClick();

  int filterDepth = 0;
  bool filterLocked = false;
  bool showStc = true;
  bool showVom = true;
  bool showTsd = true;
  bool showPrf = true;
  bool showPrivacyCk = true;
  bool settled = false;
  int lastMainState = 0;
  TZfQueryCollection *mainDataSet = nullptr;
  TAnaFilter nextDirectFilter;
  QString categoryLabel;
  QString filterDescription;
  std::function<void(QObject *sender)> onAfterFilterApply;
};
