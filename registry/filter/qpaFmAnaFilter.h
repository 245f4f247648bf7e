#pragma once

#include "registry/data/qpaDDBFilter.h"
#include "registry/data/qpaMAttTypes.h"
#include "registry/filter/qpaFmWizard.h"

#include <QCursor>
#include <QDate>
#include <QGroupBox>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QStringList>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TZfDataSource;
class TZfDBGrid;
class TZfImageList;
class TZfQueryCollection;
class TZfSQLConnection;

// A group of exclusive choices addressed by position, -1 when none is chosen.
class TQpaRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  // The buttons are named after the group: name_0, name_1, ...
  TQpaRadioGroup(const QString &name, const QString &caption, const QStringList &items, QWidget *parent = nullptr);
  int ItemIndex() const;
  void SetItemIndex(int index);
  int Count() const;
  QString ItemText(int index) const;

 private:
  QButtonGroup *group;
};

// What a node of the institute tree stands for.
enum TNType { ntIMain, ntISub, ntSed, ntCla };

// The record of a tree node: the key column (upper case) and its value.
struct RNDes {
  TNType NType = ntIMain;
  QString Name;
  int Value = 0;
};
Q_DECLARE_METATYPE(RNDes)

// The person filter wizard: registry category, whether conditions are imposed, the category's own conditions
// (school year with institute, site or class for pupils; birth year for parents and guardians; financial year and
// personnel data for staff), order, end. Applying fills the filter record and closes the dialog with OK. Registered
// by name as "TfmAnaFilter"; the registry data module creates, runs and frees it.
class TfmAnaFilter : public TfmWizard, public IAnaFilterWizard {
  Q_OBJECT
  Q_INTERFACES(IAnaFilterWizard)

 public:
  // The pages of pcSteps, by index.
  enum TPage { pgCategory = 0, pgConditions, pgOrder, pgEnd, pgBirthYear, pgStaff, pgFinancialYear, pgTree };

  explicit TfmAnaFilter(QWidget *owner = nullptr);
  ~TfmAnaFilter() override;

  void SetDBDatamodule(TdmModAnaDB *dataModule) override;
  void SetCags(TAnaFilterCAGs categories, const TAnaFilterSpecList *specifics) override;
  int SingleCategory() const override { return singleCag; }
  TAnaFilter Filter() const override { return filter; }

  QString CagListSql() const { return cagListSql; }
  const QStringList &FragmentSlots() const { return fragmentSlots; }
  int FinancialYearId() const { return anfId; }
  // The record of a node of tvISeCla.
  static RNDes NodeData(const QTreeWidgetItem *node);

  // Builds the institute tree of one school year from the rows of the dataset (every row of no school year too).
  void LoadISeClaTree(TZfQueryCollection *dataSet, QTreeWidget *tree, const QString &schoolYear);

  // ---- Controls, named as the components they are ----
  QWidget *tsA;
  QLabel *laCAG;
  TZfDBGrid *grCAG;
  QWidget *tsC;
  TQpaRadioGroup *rgCanInsert;
  QWidget *tsX;
  TQpaRadioGroup *rgOrder;
  QWidget *tsZ;
  QLabel *imEnd;
  QLabel *laSummary;  // the filter about to be applied, as a sentence
  QWidget *tsA_other;
  QGroupBox *gbBY;
  QComboBox *cbBYop;
  QLineEdit *mdBY;
  QWidget *TsPer;
  QLineEdit *edCognome;
  QLineEdit *edMatrFrom;
  QLineEdit *edMatrTo;
  QComboBox *cbCatLiq;
  QComboBox *cbDocAta;
  QComboBox *cbQualif;
  QWidget *tsA_Anf;
  QLabel *laANF;
  TZfDBGrid *grANF;
  QWidget *tsTreeISC;
  QLabel *laTreeISC;
  QComboBox *cbAS;
  QTreeWidget *tvISeCla;
  TZfImageList *ilTvISC;
  QPlainTextEdit *meDisplay;
  QPushButton *buAbort;
  QPushButton *buApply;
  QAction *xacAbort;
  TZfDataSource *xdsWiz;
  TZfQueryCollection *cdsAppo1;  // the school years of the tree step
  TZfQueryCollection *cdsAppo2;  // the rows of the institute tree

 protected:
  void FormShow() override;
  void FormClose() override;
  void xacStepNextExecute() override;
  void xacStepPriorExecute() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void buildCategoryPages();
  void buildConditionPages();
  void buildTreePage();

  void xacAbortExecute();
  void buApplyClick();
  void alDialogUpdate();
  void cbBYopChange();
  void cbASChange();
  void meDisplayMouseDown(QMouseEvent *event);
  void tvISeClaMouseDown(QMouseEvent *event);

  // Per-page work on arriving at and leaving the current step; leaving answers false to stay on the step.
  void StepEnter();
  bool StepExit();
  void enterPage(int page);
  bool exitPage(int page);
  void enterTree();
  bool exitTree();
  bool exitStaff();
  void exitFinancialYear();
  void StepPathReset();
  void setPathAfterConditions();
  TAnaFilterSpecifics SpecificsOfCag(int cagId) const;
  void ForceStep();
  void ForceStepExecute();
  void SetStepSkipping(bool on);
  void DisplaySet(const QString &key, const QString &value);
  void FilterSet(int position, const QString &text);
  void ClearSlot();
  void FilterApply();
  void openList(const QString &sql);
  void xdsWiz_DataSet_Open();
  void closeWizDataSet();
  void clearTree(QTreeWidget *tree);
  QTreeWidgetItem *findNode(const QString &name, int value) const;
  QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const QString &text, TNType type, const QString &name, int value);
  void fillLookup(QComboBox *combo, const QString &sql);
  TZfSQLConnection *connection() const;
  // A host value; one that cannot be read counts as absent.
  static QVariant HostValue(const QString &name);
  TZfQueryCollection *sharedDataSet() const;

  TdmModAnaDB *dataModule = nullptr;
  int cagsCount = 0;
  int singleCag = -1;
  QString cagListSql;
  const TAnaFilterSpecList *specifics = nullptr;
  TAnaFilterSpecList ownSpecifics;
  int chosenCagId = -1;
  QString chosenCagDesc;
  TAnaFilterSpecifics currentSpecifics;
  bool insertAllowed = false;
  QString orderClause;
  int ansId = 0;
  int ansStart = -1;
  int ansStop = -1;
  QDate ansStartDate;
  QDate ansEndDate;
  QString ansDesc;
  int dwgId = -1;
  QString dwgDesc;
  int sedId = -1;
  QString sedDesc;
  int clsId = -1;
  QString clsDesc;
  int anfId = -1;
  QString anfValue;
  QStringList fragmentSlots;
  bool forceStepPending = false;
  int rememberedStep = 0;
  int busyDepth = 0;
  bool cursorOverridden = false;
  int unitDirection = 1;
  TAnaFilter filter;
  // The nodes by key column and value, first node first: the lookups of the tree build.
  QHash<QString, QTreeWidgetItem *> nodeIndex;
  QList<QTreeWidgetItem *> pendingRoots;  // main-institute nodes not yet in the tree
};
