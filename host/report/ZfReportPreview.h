#pragma once

#include "host/ZfHostGlobal.h"

#include <QDialog>

class QAction;
class QPrintPreviewWidget;
class QPrinter;

/// The preview of a report: its pages as they print, with "Stampa…" and "Salva PDF…".
class ZFHOST_EXPORT TfmZfReportPreview : public QDialog {
  Q_OBJECT

 public:
  TfmZfReportPreview(const QString &title, const QString &school, const QString &html, QWidget *owner = nullptr);
  ~TfmZfReportPreview() override;

  /// Writes the report to a PDF file.
  void SavePdf(const QString &file);
  /// The pages of the report, as laid out for the preview.
  int PageCount() const;

  QPrintPreviewWidget *pvReport;
  QAction *acPrint;
  QAction *acSavePdf;

 private:
  void paint(QPrinter *printer);
  void print();
  void savePdf();

  QString title;
  QString school;
  QString html;
  QPrinter *printer;
};
