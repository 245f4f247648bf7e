#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class TZfAttBase;
class TZfAttForm;
class TZfAttReport;
class TfrZfSimpleTabEdit;

/// The small tables that the one simple-table window edits, one kind per command.
enum TqpcTabType { ttOreSett, ttAreeDisc, ttAnniCorso, ttSezioni, ttSperim, ttDiplomi, ttClasDebiti };

/// The commands of the classes module: thirteen windows and the module's reports. Creating it creates the
/// classes data module (dmqpcDataSets); freeing it frees that.
class TdmqpcActivations : public QObject {
  Q_OBJECT

 public:
  explicit TdmqpcActivations(QObject *owner = nullptr);
  ~TdmqpcActivations() override;

  /// The commands in the order of the command table, the report command last.
  QList<TZfAttBase *> Commands() const;

  TZfAttForm *xafClassi;
  TZfAttForm *xafPianiStudio;
  TZfAttForm *xafCMD;
  TZfAttForm *xafMaterie;
  TZfAttForm *xafIndirizzi;
  TZfAttForm *xafSperimentazioni;
  TZfAttForm *xafDiplomi;
  TZfAttForm *xafAnniCorso;
  TZfAttForm *xafSezioni;
  TZfAttForm *xafAreeDisciplinari;
  TZfAttForm *xafOreSettimanali;
  TZfAttForm *xafAnniScol;
  TZfAttForm *xafClasDebiti;
  TZfAttReport *xarReport;

  void xafClassiInizializedForm(QWidget *form, TZfAttForm *command);
  void xafCMDInizializedForm(QWidget *form, TZfAttForm *command);
  void xafPianiStudioInizializedForm(QWidget *form, TZfAttForm *command);
  void xafAnniScolInizializedForm(QWidget *form, TZfAttForm *command);
  void xafTabsBeforeExecute(TZfAttForm *command, bool &execute);
  void xafTabsInizializedForm(QWidget *form, TZfAttForm *command);
  /// Configures the simple-table frame for one table and opens it.
  static void ExecSimpleTable(TfrZfSimpleTabEdit *frame, int kind);
  /// Control-creation handler of the section columns: they keep the case the user types.
  static void TabsCtrlCreate(QWidget *control);

  /// The kind of a simple-table command, or -1.
  int TabType(const TZfAttForm *command) const;
  /// Gives the lookups of a window opened by a command the editor of their table, the window of another command
  /// of the module (the sections' lookup the "Sezioni" window), offered when their list is empty.
  void OfferTableEditors(QWidget *form, const TZfAttForm *opener) const;

 private:
  TZfAttForm *makeCommand(const char *name, const QString &caption, const char *classeForm, int order, int image,
                          bool multipleInstance, int helpContext);

  QList<TZfAttBase *> commands;
};

/// The school year (its iAnsValore) a school-years window opens on when the current one is not known: the
/// calendar year from September on, the previous one before.
int qpcSchoolYearOf(const QDate &today);

extern TdmqpcActivations *dmqpcActivations;
/// The windows the commands opened last (the data module's hooks read the chosen year from them).
extern QPointer<QWidget> fmqpcClassi;
extern QPointer<QWidget> fmqpcCMD;
extern QPointer<QWidget> fmqpcPianiStudio;
