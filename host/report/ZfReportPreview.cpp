#include "host/report/ZfReportPreview.h"

#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"
#include "host/report/ZfReportService.h"

#include <QAction>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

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
  tools->addSeparator();
  QAction *close = tools->addAction(QStringLiteral("Chiudi"));
  close->setObjectName(QStringLiteral("acClose"));
  layout->addWidget(tools);
  pvReport = new QPrintPreviewWidget(printer, this);
  pvReport->setObjectName(QStringLiteral("pvReport"));
  layout->addWidget(pvReport, 1);
  connect(pvReport, &QPrintPreviewWidget::paintRequested, this, &TfmZfReportPreview::paint);
  connect(acPrint, &QAction::triggered, this, [this] { ZfTry([this] { print(); }); });
  connect(acSavePdf, &QAction::triggered, this, [this] { ZfTry([this] { savePdf(); }); });
  connect(close, &QAction::triggered, this, &QDialog::accept);
}

TfmZfReportPreview::~TfmZfReportPreview() { delete printer; }

void TfmZfReportPreview::paint(QPrinter *target) { TZfReportService::Paint(title, school, html, target); }

int TfmZfReportPreview::PageCount() const {
  pvReport->updatePreview();
  return pvReport->pageCount();
}

void TfmZfReportPreview::print() {
  QPrintDialog dialog(printer, this);
  if (ZfShowModal(&dialog) != IDOK) return;
  paint(printer);
}

void TfmZfReportPreview::SavePdf(const QString &file) { TZfReportService::WritePdf(title, school, html, file); }

void TfmZfReportPreview::savePdf() {
  const QString file = ZfSaveAsDialog(QStringLiteral("Salva la stampa in PDF"), QStringLiteral("PDF (*.pdf)|*.pdf"),
                                      QStringLiteral("pdf"), title + QStringLiteral(".pdf"));
  if (file.isEmpty()) return;
  SavePdf(file);
}

void TZfReportService::Preview(const TZfReportDef &report, TZfSQLConnection *connection) {
  const QString school = SchoolName(connection);
  TfmZfReportPreview preview(report.title, school, Html(report, school));
  ZfShowModal(&preview);
}
