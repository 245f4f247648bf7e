#pragma once

#include "host/ZfHostGlobal.h"
#include "host/report/ZfReportTemplate.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;
struct TZfNamedSheet;
class TZfReportLayout;
class TZfSQLConnection;

/// A report as a module hands it to the service: the application code of its report command, a name (also the
/// file name of its template, without ".html"), a title, the template shipped with the module (a file or a Qt
/// resource path) and the datasets it reads, by the names its template uses. The datasets belong to the module;
/// BeforeRun lets it set their parameters (and close them so they are read again); values, asked after it, adds
/// values of its own to the template's {{@...}} ones (a protocol number the user types); subject names the person
/// or class of the run, for the name of its PDF file. links say which datasets are details of which masters: the
/// service reads each of them once for the whole master set.
struct ZFHOST_EXPORT TZfReportDef {
  QString codAppl;
  QString name;
  QString title;
  QString shippedTemplate;
  std::function<TZfReportDataSets()> dataSets;
  TZfReportLinks links;
  std::function<void()> beforeRun;
  std::function<QMap<QString, QString>()> values;
  std::function<QString()> subject;
};

/// The host's report service: the reports the modules register, their templates (a copy in the user's folder
/// takes precedence over the shipped one), the page layout with a header (school, title, date) and page numbers,
/// preview, print and PDF.
class ZFHOST_EXPORT TZfReportService {
 public:
  /// Adds a report; one of the same code and name is replaced.
  static void Register(const TZfReportDef &report);
  /// Removes every report of the application code.
  static void Unregister(const QString &codAppl);
  /// The reports of the code, in the order they were registered.
  static QList<TZfReportDef> Reports(const QString &codAppl);
  /// The report of the code with the name (without regard to case); EZfError naming both when there is none.
  static TZfReportDef Find(const QString &codAppl, const QString &name);

  /// The folder of the user's own templates of a code, the same for every program: ~/.config/Segreteria/stampe/<code>.
  static QString UserTemplateFolder(const QString &codAppl);
  /// Where the template of the report is read from: the user's copy when there is one, else the shipped one.
  static QString TemplatePath(const TZfReportDef &report);

  /// The report's body as HTML, its datasets read on the connection's behalf (the school's name comes from it).
  /// A report whose outer bands have no rows and no "none" text of their own says so in its body.
  static QString Html(const TZfReportDef &report, TZfSQLConnection *connection);
  /// The same with the school's name already known.
  static QString Html(const TZfReportDef &report, const QString &school);
  /// Lays the HTML out on the pages of the device, with the header and "Pagina n di m" on each; answers the pages.
  static int Paint(const QString &title, const QString &school, const QString &html, QPagedPaintDevice *device);
  /// The same with the pages laid out already, for the page the device has (TZfReportLayout::Fits).
  static int Paint(const QString &title, const QString &school, const TZfReportLayout &layout,
                   QPagedPaintDevice *device);
  /// Writes the report as a PDF file (A4).
  static void WritePdf(const TZfReportDef &report, TZfSQLConnection *connection, const QString &file);
  static void WritePdf(const QString &title, const QString &school, const QString &html, const QString &file);
  /// Writes the data the report is made from, read as for printing: an XLSX workbook with a sheet per dataset, or a
  /// CSV per dataset (ZfWriteSheets). Answers the files written.
  static QStringList WriteData(const TZfReportDef &report, TZfSQLConnection *connection, const QString &file);
  /// The report's datasets as they hold their rows now, one table each under its name.
  static std::vector<TZfNamedSheet> DataSheets(const TZfReportDef &report);
  /// Opens the preview window, from which the user prints or saves a PDF. Its pages are laid out before it shows,
  /// under the progress window: a run stopped there shows nothing and throws EZfReportStopped.
  static void Preview(const TZfReportDef &report, TZfSQLConnection *connection);
  /// The report's title and the values it adds to the template's, asked once for a run (beforeRun has run).
  static QMap<QString, QString> RunValues(const TZfReportDef &report);

  /// On (the default), a linked detail is read once for the whole master set; off, again for every master row, as
  /// a form reads it (the rows are the same: a comparison of the two shows it).
  static void SetReadInSets(bool on);
  static bool ReadInSets();

  /// The name of the school shown in headers: the institute chosen by the user (ZFUP_DwgId), else empty.
  static QString SchoolName(TZfSQLConnection *connection);

  /// The persons (iAnaId) the reports of a person are printed for: those chosen in the window that prints, or
  /// given to segreteria-admin report --person.
  static void SetPersons(const QList<int> &persons);
  static QList<int> Persons();
  /// Answers given beforehand to what a report asks before it prints (segreteria-admin report --value NAME=TEXT):
  /// a report takes the answer of the name instead of asking. Empty clears them.
  static void SetAnswers(const QMap<QString, QString> &answers);
  static std::optional<QString> Answer(const QString &name);
  /// The file name a report's PDF is proposed under: its title and the person or class it is about, without the
  /// characters a file name cannot hold.
  static QString PdfFileName(const QString &title, const QString &subject);
};
