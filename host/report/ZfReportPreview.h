#pragma once

#include "host/ZfHostGlobal.h"
#include "host/data/ZfSheetWriter.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;
class TZfReportLayout;

/// The preview of a report: its pages as they print, zoomed to the page's width, the whole page or 50–400%,
/// browsed page by page, with "Stampa…" (the system's print dialog) and "Salva PDF…" (proposed under the report's
/// title and the person or class it is about), and "Esporta dati…" (the data the report was made from, one sheet
/// per dataset). Its pages are laid out once (LayOut) and painted from that layout whenever the preview repaints.
class ZFHOST_EXPORT TfmZfReportPreview : public QDialog {
  Q_OBJECT

 public:
  TfmZfReportPreview(const QString &title, const QString &school, const QString &html, QWidget *owner = nullptr);
  ~TfmZfReportPreview() override;

  /// Lays the pages out for the preview's page under the progress window, unless they are laid out for it already;
  /// EZfReportStopped when the user stops it ("Interrompi"). Called before the preview shows: a preview shown
  /// without it lays its pages out while it paints them, without a progress window.
  void LayOut();
  /// How many times the pages were laid out: once, and again only for a page of another size or resolution.
  int LayoutCount() const { return layouts; }
  /// The person or class the report is about: part of the PDF's proposed file name.
  void SetSubject(const QString &value) { subject = value; }
  /// The file name "Salva PDF…" proposes.
  QString ProposedFileName() const;
  /// Writes the report to a PDF file.
  void SavePdf(const QString &file);
  /// Where the data the report was made from come from, a table per dataset, read only when exported (most
  /// previews are never exported); without a source, "Esporta dati…" is disabled.
  void SetData(std::function<std::vector<TZfNamedSheet>()> source);
  /// Writes that data: an XLSX workbook with a sheet per dataset, or a CSV per dataset beside the file. Answers
  /// the files written.
  QStringList ExportData(const QString &file);
  /// The pages of the report, as laid out for the preview.
  int PageCount() const;
  /// The page shown (from 1).
  int CurrentPage() const;
  /// The scale the pages are shown at (1 = the paper's size on the screen).
  qreal ZoomFactor() const;

  QPrintPreviewWidget *pvReport;
  QComboBox *cbZoom;
  QSpinBox *sePage;
  QLabel *laPages;
  QAction *acFirstPage;
  QAction *acPriorPage;
  QAction *acNextPage;
  QAction *acLastPage;
  QAction *acPrint;
  QAction *acSavePdf;
  QAction *acExportData;

 private:
  bool layOutFor(QPrinter *target);
  void paint(QPrinter *target);
  void print();
  void savePdf();
  void exportData();
  void zoomChosen(int index);
  void goToPage(int page);
  void showPage();

  QString title;
  QString school;
  QString html;
  QString subject;
  QPrinter *printer;
  std::unique_ptr<TZfReportLayout> layout;
  int layouts = 0;
  QString failed;
  std::function<std::vector<TZfNamedSheet>()> data;
};
