#include "host/report/ZfReportService.h"

#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfSheetWriter.h"
#include "host/db/ZfError.h"
#include "host/db/ZfFileHolders.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/report/ZfReportLayout.h"
#include "host/report/ZfReportProgress.h"
#include "host/report/ZfReportRows.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QList<TZfReportDef> &registry() {
  static QList<TZfReportDef> reports;
  return reports;
}

QList<int> &persons() {
  static QList<int> chosen;
  return chosen;
}

bool &readInSets() {
  static bool on = true;
  return on;
}

QMap<QString, QString> &answers() {
  static QMap<QString, QString> given;
  return given;
}

QString readTemplate(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EZfError(QStringLiteral("Non si può leggere il modello di stampa %1.").arg(path));
  return QString::fromUtf8(file.readAll());
}

}  // namespace

void TZfReportService::Register(const TZfReportDef &report) {
  for (TZfReportDef &r : registry())
    if (r.codAppl.compare(report.codAppl, Qt::CaseInsensitive) == 0 &&
        r.name.compare(report.name, Qt::CaseInsensitive) == 0) {
      r = report;
      return;
    }
  registry().append(report);
}

void TZfReportService::Unregister(const QString &codAppl) {
  registry().removeIf(
      [&](const TZfReportDef &r) { return r.codAppl.compare(codAppl, Qt::CaseInsensitive) == 0; });
}

QList<TZfReportDef> TZfReportService::Reports(const QString &codAppl) {
  QList<TZfReportDef> found;
  for (const TZfReportDef &r : registry())
    if (r.codAppl.compare(codAppl, Qt::CaseInsensitive) == 0) found << r;
  return found;
}

TZfReportDef TZfReportService::Find(const QString &codAppl, const QString &name) {
  for (const TZfReportDef &r : registry())
    if (r.codAppl.compare(codAppl, Qt::CaseInsensitive) == 0 && r.name.compare(name, Qt::CaseInsensitive) == 0)
      return r;
  throw EZfError(QStringLiteral("Non esiste la stampa %1 dell'applicazione %2.").arg(name, codAppl));
}

QString TZfReportService::UserTemplateFolder(const QString &codAppl) {
  // One folder for the program and the admin tool alike (their own settings folders differ): docs/stampe.md.
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Segreteria/stampe/") + codAppl.toUpper();
}

QString TZfReportService::TemplatePath(const TZfReportDef &report) {
  const QString own = UserTemplateFolder(report.codAppl) + QLatin1Char('/') + report.name + QStringLiteral(".html");
  return QFileInfo::exists(own) ? own : report.shippedTemplate;
}

QString TZfReportService::SchoolName(TZfSQLConnection *connection) {
  if (!connection || !connection->Connected()) return {};
  try {
    const QVariant dwg = xgvmGlobalVar.GetValues(QStringLiteral("ZFUP_DwgId"));
    if (dwg.isNull()) return {};
    TZfQuery q(connection);
    q.SetSQL(QStringLiteral("SELECT dow.sDowLDesc FROM TDWG_DATAOWNERGRP dwg "
                            "JOIN TDOW_DATAOWNER dow ON dow.iDowId = COALESCE(dwg.iDowId, dwg.iDowId_P) "
                            "WHERE dwg.iDwgId = :dwg"));
    q.ParamByName(QStringLiteral("dwg")).SetAsInteger(dwg.toInt());
    q.Open();
    return q.Eof() ? QString() : q.Fields(0).AsString();
  } catch (const EZfError &) {
    // A header without the school's name is better than no report.
    return {};
  }
}

void TZfReportService::SetReadInSets(bool on) { readInSets() = on; }

bool TZfReportService::ReadInSets() { return readInSets(); }

void TZfReportService::SetPersons(const QList<int> &chosen) { persons() = chosen; }

QList<int> TZfReportService::Persons() { return persons(); }

void TZfReportService::SetAnswers(const QMap<QString, QString> &given) {
  answers().clear();
  for (const auto &[name, value] : given.asKeyValueRange()) answers().insert(name.toLower(), value);
}

std::optional<QString> TZfReportService::Answer(const QString &name) {
  const auto it = answers().constFind(name.toLower());
  if (it == answers().constEnd()) return std::nullopt;
  return *it;
}

QString TZfReportService::PdfFileName(const QString &title, const QString &subject) {
  QString name = subject.trimmed().isEmpty() ? title : title + QStringLiteral(" - ") + subject.trimmed();
  static const QRegularExpression unfit(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
  name.replace(unfit, QStringLiteral("_"));
  return name.simplified() + QStringLiteral(".pdf");
}

QString TZfReportService::Html(const TZfReportDef &report, TZfSQLConnection *connection) {
  return Html(report, SchoolName(connection));
}

QMap<QString, QString> TZfReportService::RunValues(const TZfReportDef &report) {
  QMap<QString, QString> values;
  if (report.values)
    for (const auto &[name, value] : report.values().asKeyValueRange()) values.insert(name.toLower(), value);
  return values;
}

QString TZfReportService::Html(const TZfReportDef &report, const QString &school) {
  const TZfReportTemplate layout(readTemplate(TemplatePath(report)));
  if (report.beforeRun) report.beforeRun();
  const TZfReportDataSets dataSets = report.dataSets ? report.dataSets() : TZfReportDataSets();
  QMap<QString, QString> values = RunValues(report);
  values.insert(QStringLiteral("scuola"), school);
  values.insert(QStringLiteral("titolo"), report.title);
  values.insert(QStringLiteral("data"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  QString body = layout.Fill(dataSets, report.links, values, readInSets());
  // Bands with no rows leave an empty page unless the template says what to show instead.
  bool anyRow = layout.OuterBands().isEmpty();
  bool ownText = false;
  for (const QString &band : layout.OuterBands()) {
    ownText = ownText || layout.NoneTexts().contains(band);
    for (auto it = dataSets.constBegin(); it != dataSets.constEnd(); ++it)
      if (it.key().toUpper() == band && !it.value()->IsEmpty()) anyRow = true;
  }
  if (!anyRow && !ownText) body += QStringLiteral("<p><i>Nessun dato da stampare.</i></p>");
  return body;
}

int TZfReportService::Paint(const QString &title, const QString &school, const QString &html,
                            QPagedPaintDevice *device) {
  const TZfReportLayout layout(html, device);
  return Paint(title, school, layout, device);
}

int TZfReportService::Paint(const QString &title, const QString &school, const TZfReportLayout &layout,
                            QPagedPaintDevice *device) {
  QPainter painter(device);
  // A printer told to abort drops the pages painted so far: a stopped run prints nothing.
  auto *printer = dynamic_cast<QPrinter *>(device);
  try {
    layout.Paint(painter, device, title, school);
    return layout.PageCount();
  } catch (...) {
    if (printer) printer->abort();
    throw;
  }
}

void TZfReportService::WritePdf(const QString &title, const QString &school, const QString &html,
                                const QString &file) {
  // Written beside the target and renamed at the end: a failed run never leaves half a file under its name.
  const QString partial = file + QStringLiteral(".partial");
  // Partial files of runs that were killed are removed; those of a run still writing stay.
  const QFileInfo target(file);
  for (const QFileInfo &left : target.absoluteDir().entryInfoList({QStringLiteral("*.pdf.partial")}, QDir::Files))
    TZfFileHolders::RemoveLeftover(left.absoluteFilePath());
  try {
    QPdfWriter writer(partial);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Segreteria"));
    writer.setResolution(300);
    Paint(title, school, html, &writer);
  } catch (...) {
    QFile::remove(partial);
    throw;
  }
  QFile::remove(file);
  if (!QFile::rename(partial, file)) {
    QFile::remove(partial);
    throw EZfError(QStringLiteral("Impossibile scrivere il file %1.").arg(file));
  }
}

void TZfReportService::WritePdf(const TZfReportDef &report, TZfSQLConnection *connection, const QString &file) {
  const QString school = SchoolName(connection);
  WritePdf(report.title, school, Html(report, school), file);
}

QStringList TZfReportService::WriteData(const TZfReportDef &report, TZfSQLConnection *connection,
                                        const QString &file) {
  Html(report, SchoolName(connection));
  return ZfWriteSheets(DataSheets(report), file);
}

// A detail band's dataset holds the rows of one master row at a time: its table is gathered by walking its masters
// as the report does, each row led by the key (first field) of the master rows it belongs to.
std::vector<TZfNamedSheet> TZfReportService::DataSheets(const TZfReportDef &report) {
  const TZfReportDataSets dataSets = report.dataSets ? report.dataSets() : TZfReportDataSets();
  const QMap<QString, QString> masters = TZfReportTemplate(readTemplate(TemplatePath(report))).BandMasters();
  std::vector<TZfNamedSheet> sheets;
  QMap<QString, size_t> at;  // upper-case name → its table
  for (auto it = dataSets.constBegin(); it != dataSets.constEnd(); ++it) {
    at.insert(it.key().toUpper(), sheets.size());
    sheets.push_back({it.key(), masters.contains(it.key().toUpper()) ? TZfSheet() : ZfSheetOfDataSet(it.value())});
  }
  // Walked as the template walks them, so a linked detail shows each master row's own rows.
  TZfReportReader reader(dataSets, report.links, readInSets());
  std::function<void(const QString &, const std::vector<TZfSheetColumn> &, const QVariantList &)> walk =
      [&](const QString &name, const std::vector<TZfSheetColumn> &keyColumns, const QVariantList &keys) {
        TZfReportRows *d = reader.Rows(name);
        if (!d) return;
        d->Open();
        TZfSheet &sheet = sheets[at.value(name)].Sheet;
        const int fields = d->FieldCount();
        if (sheet.Columns.empty()) {
          sheet.Columns = keyColumns;
          for (int f = 0; f < fields; ++f) sheet.Columns.push_back({d->FieldName(f), d->Decimal(f)});
        }
        const QStringList details = masters.keys(name);
        for (d->First(); !d->Eof(); d->Next()) {
          QVariantList row = keys;
          for (int f = 0; f < fields; ++f) row << d->Value(f);
          sheet.Rows.push_back(row);
          if (details.isEmpty() || fields == 0) continue;
          std::vector<TZfSheetColumn> detailKeys = keyColumns;
          detailKeys.push_back({name + QLatin1Char('.') + d->FieldName(0), d->Decimal(0)});
          for (const QString &detail : details) walk(detail, detailKeys, keys + QVariantList{d->Value(0)});
        }
      };
  for (auto it = masters.constBegin(); it != masters.constEnd(); ++it)
    if (it.value().isEmpty()) walk(it.key(), {}, {});
  return sheets;
}
