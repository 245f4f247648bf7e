#include "host/report/ZfReportPreview.h"

#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"
#include "host/db/ZfError.h"
#include "host/report/ZfReportLayout.h"
#include "host/report/ZfReportProgressDialog.h"
#include "host/report/ZfReportService.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The zoom list: two fits, then percentages (the item's data; 0 and -1 stand for the fits).
constexpr int fitWidth = 0;
constexpr int fitPage = -1;
const int percentages[] = {50, 75, 100, 125, 150, 200, 300, 400};

}  // namespace

TfmZfReportPreview::TfmZfReportPreview(const QString &title, const QString &school, const QString &html,
                                       QWidget *owner)
    : QDialog(owner), title(title), school(school), html(html) {
  setObjectName(QStringLiteral("fmZfReportPreview"));
  setWindowTitle(QStringLiteral("Anteprima di stampa - %1").arg(title));
  resize(900, 1000);
  printer = new QPrinter(QPrinter::HighResolution);
  printer->setDocName(title);
  auto *layout = new QVBoxLayout(this);
  auto *tools = new QToolBar(this);
  tools->setObjectName(QStringLiteral("tbReport"));
  acPrint = tools->addAction(QStringLiteral("Stampa…"));
  acPrint->setObjectName(QStringLiteral("acPrint"));
  acSavePdf = tools->addAction(QStringLiteral("Salva PDF…"));
  acSavePdf->setObjectName(QStringLiteral("acSavePdf"));
  acExportData = tools->addAction(QStringLiteral("Esporta dati…"));
  acExportData->setObjectName(QStringLiteral("acExportData"));
  acExportData->setEnabled(false);
  tools->addSeparator();
  cbZoom = new QComboBox(tools);
  cbZoom->setObjectName(QStringLiteral("cbZoom"));
  cbZoom->setToolTip(QStringLiteral("Ingrandimento"));
  cbZoom->addItem(QStringLiteral("Adatta alla larghezza"), fitWidth);
  cbZoom->addItem(QStringLiteral("Adatta alla pagina"), fitPage);
  for (int p : percentages) cbZoom->addItem(QStringLiteral("%1%").arg(p), p);
  tools->addWidget(cbZoom);
  tools->addSeparator();
  acFirstPage = tools->addAction(QStringLiteral("|◀"));
  acFirstPage->setObjectName(QStringLiteral("acFirstPage"));
  acFirstPage->setToolTip(QStringLiteral("Prima pagina"));
  acPriorPage = tools->addAction(QStringLiteral("◀"));
  acPriorPage->setObjectName(QStringLiteral("acPriorPage"));
  acPriorPage->setToolTip(QStringLiteral("Pagina precedente"));
  sePage = new QSpinBox(tools);
  sePage->setObjectName(QStringLiteral("sePage"));
  sePage->setToolTip(QStringLiteral("Pagina"));
  sePage->setMinimum(1);
  tools->addWidget(sePage);
  laPages = new QLabel(tools);
  laPages->setObjectName(QStringLiteral("laPages"));
  tools->addWidget(laPages);
  acNextPage = tools->addAction(QStringLiteral("▶"));
  acNextPage->setObjectName(QStringLiteral("acNextPage"));
  acNextPage->setToolTip(QStringLiteral("Pagina successiva"));
  acLastPage = tools->addAction(QStringLiteral("▶|"));
  acLastPage->setObjectName(QStringLiteral("acLastPage"));
  acLastPage->setToolTip(QStringLiteral("Ultima pagina"));
  tools->addSeparator();
  QAction *close = tools->addAction(QStringLiteral("Chiudi"));
  close->setObjectName(QStringLiteral("acClose"));
  layout->addWidget(tools);
  pvReport = new QPrintPreviewWidget(printer, this);
  pvReport->setObjectName(QStringLiteral("pvReport"));
  layout->addWidget(pvReport, 1);
  connect(pvReport, &QPrintPreviewWidget::paintRequested, this, &TfmZfReportPreview::paint);
  connect(pvReport, &QPrintPreviewWidget::previewChanged, this, &TfmZfReportPreview::showPage);
  connect(cbZoom, &QComboBox::currentIndexChanged, this, &TfmZfReportPreview::zoomChosen);
  connect(sePage, &QSpinBox::valueChanged, this, &TfmZfReportPreview::goToPage);
  connect(acFirstPage, &QAction::triggered, this, [this] { goToPage(1); });
  connect(acPriorPage, &QAction::triggered, this, [this] { goToPage(CurrentPage() - 1); });
  connect(acNextPage, &QAction::triggered, this, [this] { goToPage(CurrentPage() + 1); });
  connect(acLastPage, &QAction::triggered, this, [this] { goToPage(PageCount()); });
  connect(acPrint, &QAction::triggered, this, [this] { ZfTry([this] { print(); }); });
  connect(acSavePdf, &QAction::triggered, this, [this] { ZfTry([this] { savePdf(); }); });
  connect(acExportData, &QAction::triggered, this, [this] { ZfTry([this] { exportData(); }); });
  connect(close, &QAction::triggered, this, &QDialog::accept);
  pvReport->fitToWidth();
}

TfmZfReportPreview::~TfmZfReportPreview() {
  layout.reset();  // it paints on the printer
  delete printer;
}

void TfmZfReportPreview::LayOut() {
  TfmZfReportProgress progress(title, this);
  layOutFor(printer);
}

// True when the pages were laid out anew; a run stopped keeps the layout there was.
bool TfmZfReportPreview::layOutFor(QPrinter *target) {
  TZfReportLayout::SetPage(target);
  if (layout && layout->Fits(target)) return false;
  layout = std::make_unique<TZfReportLayout>(html, target);
  ++layouts;
  return true;
}

// Inside the preview widget's painting nothing may be thrown, nor stopped half way: the pages are painted from the
// layout made before (LayOut), answering to no progress window, and a failure closes the preview once the painting
// has ended, saying why.
void TfmZfReportPreview::paint(QPrinter *target) {
  if (!failed.isEmpty()) return;
  const TZfReportProgress unwatched;
  try {
    layOutFor(target);
    TZfReportService::Paint(title, school, *layout, target);
  } catch (const EZfError &e) {
    failed = e.Message();
  } catch (const std::exception &e) {
    failed = QStringLiteral("La stampa non si può mostrare: %1").arg(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    failed = QStringLiteral("La stampa non si può mostrare: errore inatteso.");
  }
  if (failed.isEmpty()) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        reject();
        ZfMessageBox(failed, MB_OK | MB_ICONERROR);
      },
      Qt::QueuedConnection);
}

int TfmZfReportPreview::PageCount() const {
  pvReport->updatePreview();
  return pvReport->pageCount();
}

int TfmZfReportPreview::CurrentPage() const { return pvReport->currentPage(); }

qreal TfmZfReportPreview::ZoomFactor() const { return pvReport->zoomFactor(); }

void TfmZfReportPreview::zoomChosen(int index) {
  const int chosen = cbZoom->itemData(index).toInt();
  if (chosen == fitWidth)
    pvReport->fitToWidth();
  else if (chosen == fitPage)
    pvReport->fitInView();
  else
    pvReport->setZoomFactor(chosen / 100.0);
}

void TfmZfReportPreview::goToPage(int page) {
  const int pages = PageCount();
  if (pages <= 0) return;
  pvReport->setCurrentPage(std::clamp(page, 1, pages));
  showPage();
}

// The page box, its count and the arrows follow the page shown.
void TfmZfReportPreview::showPage() {
  const int pages = pvReport->pageCount();
  const int page = pvReport->currentPage();
  const QSignalBlocker quiet(sePage);
  sePage->setMaximum(std::max(1, pages));
  sePage->setValue(page);
  laPages->setText(QStringLiteral(" di %1 ").arg(pages));
  acFirstPage->setEnabled(page > 1);
  acPriorPage->setEnabled(page > 1);
  acNextPage->setEnabled(page < pages);
  acLastPage->setEnabled(page < pages);
}

void TfmZfReportPreview::print() {
  QPrintDialog dialog(printer, this);
  if (ZfShowModal(&dialog) != IDOK) return;
  TfmZfReportProgress progress(title, this);
  // The preview's layout serves while the printer keeps its page; the preview then shows the pages as they print.
  const bool again = layOutFor(printer);
  TZfReportService::Paint(title, school, *layout, printer);
  if (again) pvReport->updatePreview();
}

QString TfmZfReportPreview::ProposedFileName() const { return TZfReportService::PdfFileName(title, subject); }

void TfmZfReportPreview::SavePdf(const QString &file) {
  TfmZfReportProgress progress(title, this);
  TZfReportService::WritePdf(title, school, html, file);
}

void TfmZfReportPreview::SetData(std::function<std::vector<TZfNamedSheet>()> source) {
  data = std::move(source);
  acExportData->setEnabled(bool(data));
}

QStringList TfmZfReportPreview::ExportData(const QString &file) {
  return ZfWriteSheets(data ? data() : std::vector<TZfNamedSheet>(), file);
}

void TfmZfReportPreview::exportData() {
  QString proposed = ProposedFileName();
  if (proposed.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) proposed.chop(4);
  const QString file = ZfSaveAsDialog(QStringLiteral("Esporta i dati della stampa"),
                                      QStringLiteral("Cartella Excel (*.xlsx)|*.xlsx|CSV (*.csv)|*.csv"),
                                      QStringLiteral("xlsx"), proposed + QStringLiteral(".xlsx"));
  if (file.isEmpty()) return;
  ExportData(file);
}

void TfmZfReportPreview::savePdf() {
  const QString file = ZfSaveAsDialog(QStringLiteral("Salva la stampa in PDF"), QStringLiteral("PDF (*.pdf)|*.pdf"),
                                      QStringLiteral("pdf"), ProposedFileName());
  if (file.isEmpty()) return;
  SavePdf(file);
}

void TZfReportService::Preview(const TZfReportDef &report, TZfSQLConnection *connection) {
  const QString school = SchoolName(connection);
  QString html;
  {
    TfmZfReportProgress progress(report.title);
    html = Html(report, school);
  }
  TfmZfReportPreview preview(report.title, school, html);
  preview.LayOut();
  if (report.subject) preview.SetSubject(report.subject());
  if (report.dataSets && !report.dataSets().isEmpty()) preview.SetData([report] { return DataSheets(report); });
  ZfShowModal(&preview);
}
