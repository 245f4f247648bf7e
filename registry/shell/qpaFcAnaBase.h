#pragma once

#include "host/forms/ZfChildDBAna.h"
#include "host/frames/ZfFrame.h"
#include "registry/data/qpaMAttTypes.h"
#include "registry/frames/qpaAnaBaseFormIntf.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QObject;
class QSplitter;
class QTabWidget;
class TdmModAnaDB;
class TfrAnaBase;
class TZfFrame;

// The configuration of one registry category in a window: its detail frames (class names, page order), their
// tab captions and the actions forbidden for it.
class TAnaBaseCagType {
 public:
  TAnaBaseCagType(TAnaFilterCAG category, const QStringList &frames, const QStringList &names, TCfgDenyActions deny)
      : Categoria(category), Frames(frames), Names(names), DenyActions(deny) {}

  TAnaFilterCAG Categoria;
  QStringList Frames;
  QStringList Names;
  TCfgDenyActions DenyActions;
};

// A detail page: the frame it shows.
class TAnaBaseTabSheet : public QWidget {
  Q_OBJECT

 public:
  explicit TAnaBaseTabSheet(QWidget *owner = nullptr);

  QPointer<TZfFrame> SheetFrame;
};

// The registry window: the filtered person list with the current person's identity data on top (frAnaSubject),
// the detail pages of the current filter's category below. Each window owns its registry data module; its frames
// reach the data through AnaDB(). Only the data set of the frame on the current detail page follows the current
// person, and not while the user browses the person list.
class TfmAnaBase : public TfmZfChildDBAna, public IAnaBaseForm {
  Q_OBJECT
  Q_INTERFACES(IAnaBaseForm)

 public:
  explicit TfmAnaBase(QWidget *owner = nullptr);
  ~TfmAnaBase() override;

  TfmZfChildDBAna *ChildForm() override { return this; }
  TdmModAnaDB *AnaDB() const override { return dmModAnaDB; }
  void SetDirectAnaFilter(const TAnaFilter &filter) override;
  // The pending direct filter (category afi_CAG_None when none is pending).
  const TAnaFilter &PendingDirectFilter() const { return directFilter; }

  // ---- Category configurations ----
  void CagTypeAdd(TAnaFilterCAG category, const QStringList &frames, const QStringList &names, TCfgDenyActions deny);
  void CagTypeClear();
  int CagTypeCount() const { return int(cagTypes.size()); }
  const TAnaBaseCagType *CagType(int index) const { return cagTypes.at(size_t(index)).get(); }
  // Builds the detail pages and applies the deny set of the current filter's category.
  void CagTypeSetCurrent();
  // The deny set applied last (the category's united with the filter's).
  TCfgDenyActions CurrentDenyActions() const { return currentDeny; }

  // ---- Detail pages ----
  void CaricaFrames(const QStringList &frames, const QStringList &names);
  // Creates a frame by class name with the owner, on the parent; raises the class-not-found error.
  TZfFrame *CreaFrame(const QString &className, QWidget *owner, QWidget *parent);
  void ScaricaFrames();
  /// F12: from the person to the detail page shown, and from any page back to the person.
  void ToggleDetailFocus();
  /// Shows the detail page step pages on (going round) and puts the focus in it.
  void StepDetailPage(int step);
  int DetailPageCount() const;
  TAnaBaseTabSheet *DetailPage(int index) const;
  int CurrentDetailPage() const;
  void CambioPaginaBefore(QWidget *page);
  void CambioPaginaAfter(QWidget *page);

  // ---- Filters ----
  void ApplicaNuovoFiltro(const std::function<void(QObject *sender)> &step);
  void FilterBack();
  void EseguiOnIdle();
  void FormStabilizzata(QObject *sender) override;
  void SetAnaFilterCAGAmmesse(TAnaFilterCAGs categories) { allowedCategories = categories; }
  TAnaFilterCAGs AnaFilterCAGAmmesse() const override { return allowedCategories; }

  // ---- Find mode and person list ----
  void acFindExecute();
  void MainFrame_AfterSetFilter(QObject *sender);
  // The person list's sort entry whose order a filter's ORDER BY gives (its first field), or -1.
  static int ReadOrderEntry(const QString &sqlWhere);

  // ---- Reports ----
  // The persons the reports of a person are for: the rows selected in the person list, else the current person.
  QList<int> ReportPersons() const;
  // Offers the registry's reports for those persons (one certificate a page for each pupil selected).
  void acPrintExecute();

  TfrAnaBase *frAnaSubject;
  QAction *acPrint;
  QWidget *paBase;
  QWidget *paDetail;
  QSplitter *Splitter1;
  QTabWidget *pcDetailContainer;

 protected:
  void OpenFormDatasets() override;
  void FormShow() override;
  void FormActivate() override;
  void FormClose() override;
  void FormKeyDown(QKeyEvent *event) override;
  void FrameLoopTerminated(TZfFrame *frame) override;

 private:
  void ApreFramePrimoPiano(TZfFrame *frame);
  void applyDeny(TCfgDenyActions deny);
  void detailPageChanged(int index);
  void focusChanged(QWidget *old, QWidget *now);
  bool inListPage(QWidget *widget) const;

  TdmModAnaDB *dmModAnaDB = nullptr;
  TAnaFilter directFilter;
  std::vector<std::unique_ptr<TAnaBaseCagType>> cagTypes;
  TAnaFilterCAGs allowedCategories;
  TCfgDenyActions currentDeny;
  bool firstActivation = true;
  int rememberedPage = -1;
  int savedTopHeight = 0;
  bool loadingPages = false;
  QPointer<QWidget> currentSheet;
};
