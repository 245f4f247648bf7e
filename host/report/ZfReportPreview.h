#pragma once

#include "host/ZfHostGlobal.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;

/// The preview of a report: its pages as they print, zoomed to the page's width, the whole page or 50–400%,
/// browsed page by page, with "Stampa…" (the system's print dialog) and "Salva PDF…" (proposed under the report's
/// title and the person or class it is about).
class ZFHOST_EXPORT TfmZfReportPreview : public QDialog {
  Q_OBJECT

 public:
  TfmZfReportPreview(const QString &title, const QString &school, const QString &html, QWidget *owner = nullptr);
  ~TfmZfReportPreview() override;

  /// The person or class the report is about: part of the PDF's proposed file name.
  void SetSubject(const QString &value) { subject = value; }
  /// The file name "Salva PDF…" proposes.
  QString ProposedFileName() const;
  /// Writes the report to a PDF file.
  void SavePdf(const QString &file);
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

 private:
  void paint(QPrinter *printer);
  void print();
  void savePdf();
  void zoomChosen(int index);
  void goToPage(int page);
  void showPage();

  QString title;
  QString school;
  QString html;
  QString subject;
  QPrinter *printer;
};
