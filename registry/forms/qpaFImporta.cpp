#include "registry/forms/qpaFImporta.h"

#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"
#include "registry/data/qpaUUnitInit.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>

namespace {

const QString csvFilter = QStringLiteral("File CSV (*.csv *.txt)|*.csv;*.txt|Tutti i file (*)|*");
const QString mappingFilter = QStringLiteral("Mappature (*.map)|*.map|Tutti i file (*)|*");
const QStringList roleCaptions = {QStringLiteral("Alunno"), QStringLiteral("Genitore 1"), QStringLiteral("Genitore 2")};

QPushButton *button(const QString &name, const QString &caption, QWidget *parent) {
  auto *b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

TfmQpaImporta::TfmQpaImporta(QWidget *owner) : TfmZfDialog(owner) {
  setObjectName(QStringLiteral("fmQpaImporta"));
  setWindowTitle(QStringLiteral("Importa alunni e genitori"));
  resize(1000, 680);

  auto *fileRow = new QHBoxLayout;
  fileRow->addWidget(new QLabel(QStringLiteral("File:"), paClient));
  edFile = new QLineEdit(paClient);
  edFile->setObjectName(QStringLiteral("edFile"));
  fileRow->addWidget(edFile, 1);
  buSfoglia = button(QStringLiteral("buSfoglia"), QStringLiteral("Sfoglia..."), paClient);
  buLeggi = button(QStringLiteral("buLeggi"), QStringLiteral("Leggi"), paClient);
  fileRow->addWidget(buSfoglia);
  fileRow->addWidget(buLeggi);
  ClientLayout()->addLayout(fileRow);

  ClientLayout()->addWidget(new QLabel(QStringLiteral("Colonne del file per ogni campo:"), paClient));
  twMappatura = new QTableWidget(0, 2, paClient);
  twMappatura->setObjectName(QStringLiteral("twMappatura"));
  twMappatura->setHorizontalHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Colonna del file")});
  twMappatura->horizontalHeader()->setStretchLastSection(true);
  twMappatura->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ClientLayout()->addWidget(twMappatura, 1);
  auto *mappingRow = new QHBoxLayout;
  buCaricaMappatura = button(QStringLiteral("buCaricaMappatura"), QStringLiteral("Carica mappatura..."), paClient);
  buSalvaMappatura = button(QStringLiteral("buSalvaMappatura"), QStringLiteral("Salva mappatura..."), paClient);
  buAnteprima = button(QStringLiteral("buAnteprima"), QStringLiteral("Anteprima"), paClient);
  mappingRow->addWidget(buCaricaMappatura);
  mappingRow->addWidget(buSalvaMappatura);
  mappingRow->addStretch();
  mappingRow->addWidget(buAnteprima);
  ClientLayout()->addLayout(mappingRow);

  twAnteprima = new QTableWidget(0, 6, paClient);
  twAnteprima->setObjectName(QStringLiteral("twAnteprima"));
  twAnteprima->setHorizontalHeaderLabels({QStringLiteral("Riga"), QStringLiteral("Persona"), QStringLiteral("Cognome"),
                                          QStringLiteral("Nome"), QStringLiteral("Esito"),
                                          QStringLiteral("Stessa persona")});
  twAnteprima->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
  twAnteprima->setEditTriggers(QAbstractItemView::NoEditTriggers);
  twAnteprima->setSelectionBehavior(QAbstractItemView::SelectRows);
  ClientLayout()->addWidget(twAnteprima, 2);
  mmEsito = new QPlainTextEdit(paClient);
  mmEsito->setObjectName(QStringLiteral("mmEsito"));
  mmEsito->setReadOnly(true);
  ClientLayout()->addWidget(mmEsito, 1);

  buImporta = button(QStringLiteral("buImporta"), QStringLiteral("Importa"), Panel1);
  buImporta->setEnabled(false);
  ButtonLayout()->insertWidget(0, buImporta);

  connect(buSfoglia, &QPushButton::clicked, this, [this] {
    const QString path = ZfOpenDialog(QStringLiteral("File da importare"), csvFilter, edFile->text());
    if (path.isEmpty()) return;
    edFile->setText(path);
    ZfTry([this] { ReadFile(); });
  });
  connect(buLeggi, &QPushButton::clicked, this, [this] { ZfTry([this] { ReadFile(); }); });
  connect(edFile, &QLineEdit::returnPressed, this, [this] { ZfTry([this] { ReadFile(); }); });
  connect(buAnteprima, &QPushButton::clicked, this, [this] { ZfTry([this] { Preview(); }); });
  connect(buImporta, &QPushButton::clicked, this, [this] { ZfTry([this] { Import(); }); });
  connect(buSalvaMappatura, &QPushButton::clicked, this, [this] { ZfTry([this] { SaveMapping(); }); });
  connect(buCaricaMappatura, &QPushButton::clicked, this, [this] { ZfTry([this] { LoadMapping(); }); });
}

TfmQpaImporta::~TfmQpaImporta() = default;

void TfmQpaImporta::ReadFile() {
  import.reset();
  buImporta->setEnabled(false);
  twAnteprima->setRowCount(0);
  file = std::make_unique<TqpaImportFile>(TqpaImportFile::Load(edFile->text().trimmed()));
  showMapping(TqpaImportMapping::Guess(file->Header()));
  mmEsito->setPlainText(QStringLiteral("%1 righe, %2, separatore \"%3\".")
                            .arg(file->Rows().size())
                            .arg(file->Encoding(),
                                 file->Separator() == QLatin1Char('\t') ? QStringLiteral("tabulazione")
                                                                        : QString(file->Separator())));
}

void TfmQpaImporta::showMapping(const TqpaImportMapping &mapping) {
  const QStringList fields = TqpaImportMapping::Fields();
  twMappatura->setRowCount(int(fields.size()));
  for (int i = 0; i < fields.size(); ++i) {
    auto *caption = new QTableWidgetItem(TqpaImportMapping::Caption(fields[i]));
    caption->setData(Qt::UserRole, fields[i]);
    twMappatura->setItem(i, 0, caption);
    auto *columns = new QComboBox(twMappatura);
    columns->setObjectName(QStringLiteral("cbColonna_") + fields[i]);
    columns->addItem(QString());
    if (file) columns->addItems(file->Header());
    columns->setCurrentIndex(std::max(0, int(columns->findText(mapping.Column(fields[i]), Qt::MatchExactly))));
    twMappatura->setCellWidget(i, 1, columns);
  }
}

TqpaImportMapping TfmQpaImporta::shownMapping() const {
  TqpaImportMapping mapping;
  for (int i = 0; i < twMappatura->rowCount(); ++i)
    if (auto *columns = qobject_cast<QComboBox *>(twMappatura->cellWidget(i, 1)))
      mapping.SetColumn(twMappatura->item(i, 0)->data(Qt::UserRole).toString(), columns->currentText());
  return mapping;
}

void TfmQpaImporta::SaveMapping() {
  const QString path = ZfSaveAsDialog(QStringLiteral("Salva mappatura"), mappingFilter, QStringLiteral("*.map"));
  if (path.isEmpty()) return;
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(shownMapping().ToText().toUtf8()) < 0 || !out.commit())
    throw EZfError(QStringLiteral("Impossibile salvare la mappatura in \"%1\": %2").arg(path, out.errorString()));
}

void TfmQpaImporta::LoadMapping() {
  const QString path = ZfOpenDialog(QStringLiteral("Carica mappatura"), mappingFilter);
  if (path.isEmpty()) return;
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly))
    throw EZfError(QStringLiteral("Impossibile leggere la mappatura \"%1\": %2").arg(path, in.errorString()));
  showMapping(TqpaImportMapping::FromText(QString::fromUtf8(in.readAll())));
}

void TfmQpaImporta::Preview() {
  if (!file) ReadFile();
  // The same file with the same mapping keeps the user's decisions on similar persons.
  const TqpaImportMapping mapping = shownMapping();
  if (!import || mapping.ToText() != previewedMapping) import = std::make_unique<TqpaAnaImport>(qqoZfGlobConn, *file, mapping);
  previewedMapping = mapping.ToText();
  buImporta->setEnabled(false);
  import->Analyse();
  showPreview();
  const TqpaImportReport preview = import->Preview();
  mmEsito->setPlainText(QStringLiteral("Anteprima: %1 persone nuove, %2 già presenti, %3 righe scartate.")
                            .arg(preview.created)
                            .arg(preview.linked)
                            .arg(preview.skipped));
  buImporta->setEnabled(true);
}

void TfmQpaImporta::showPreview() {
  previewPersons.clear();
  const auto &rows = import->Rows();
  for (size_t r = 0; r < rows.size(); ++r) {
    if (!rows[r].refusal.isEmpty()) {
      previewPersons.emplace_back(r, -1);
      continue;
    }
    for (int role = 0; role < qpaImportRoles; ++role)
      if (rows[r].persons[role].present) previewPersons.emplace_back(r, role);
  }
  twAnteprima->setRowCount(int(previewPersons.size()));
  for (size_t i = 0; i < previewPersons.size(); ++i) {
    const auto [r, role] = previewPersons[i];
    const TqpaImportRow &row = rows[r];
    const TqpaImportPerson *p = role >= 0 ? &row.persons[role] : nullptr;
    const QStringList cells{QString::number(row.line), p ? roleCaptions[role] : QString(), p ? p->surname : QString(),
                            p ? p->name : QString(), TqpaAnaImport::Outcome(row, std::max(role, 0))};
    for (int c = 0; c < cells.size(); ++c) twAnteprima->setItem(int(i), c, new QTableWidgetItem(cells[c]));
    auto *same = new QTableWidgetItem;
    if (p && p->candidate) {
      same->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      same->setCheckState(p->takeCandidate ? Qt::Checked : Qt::Unchecked);
      same->setText(QStringLiteral("n. %1").arg(p->candidate));
    } else {
      same->setFlags(Qt::ItemIsEnabled);
    }
    twAnteprima->setItem(int(i), 5, same);
  }
}

void TfmQpaImporta::takeDecisions() {
  auto &rows = import->Rows();
  for (size_t i = 0; i < previewPersons.size(); ++i) {
    const auto [r, role] = previewPersons[i];
    if (role < 0) continue;
    TqpaImportPerson &p = rows[r].persons[role];
    if (p.candidate) p.takeCandidate = twAnteprima->item(int(i), 5)->checkState() == Qt::Checked;
  }
}

void TfmQpaImporta::Import() {
  if (!import) return;
  takeDecisions();
  TqpaImportReport report;
  {
    QProgressDialog progress(QStringLiteral("Importazione in corso..."), QStringLiteral("Annulla"), 0,
                             int(import->Rows().size()), this);
    progress.setObjectName(QStringLiteral("pdImporta"));
    progress.setWindowTitle(QStringLiteral("Importa"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    try {
      report = import->Write([&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
      });
    } catch (const EAbort &) {
      mmEsito->setPlainText(QStringLiteral("Importazione annullata: non è stato scritto nulla."));
      throw;
    }
  }
  buImporta->setEnabled(false);
  showPreview();
  QStringList text{QStringLiteral("Importazione eseguita: %1 persone create, %2 già presenti, %3 righe scartate.")
                       .arg(report.created)
                       .arg(report.linked)
                       .arg(report.skipped)};
  if (!report.reportPath.isEmpty()) text << QStringLiteral("Esito salvato in %1").arg(report.reportPath);
  text << QString() << report.lines;
  mmEsito->setPlainText(text.join(QLatin1Char('\n')));
  ZfMessageBox(text.first() + (report.reportPath.isEmpty() ? QString() : QLatin1Char('\n') + text.at(1)),
               MB_OK | MB_ICONINFORMATION);
}

namespace {

void Register() { RegisterClass<TfmQpaImporta>(QStringLiteral("TfmQpaImporta")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfmQpaImporta")); }

[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaFImporta", &Register, &UnRegister);

}  // namespace
