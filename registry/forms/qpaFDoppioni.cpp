#include "registry/forms/qpaFDoppioni.h"

#include "host/data/ZfHostServices.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"
#include "registry/data/qpaUUnitInit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString describe(int person) {
  TZfQuery q(qqoZfGlobConn);
  q.SetSQL(QStringLiteral("SELECT sAnaCognome, sAnaNome, dAnaNascita FROM TANA_ANAGRAFICHE WHERE iAnaId = :a"));
  q.ParamByName(QStringLiteral("a")).SetAsInteger(person);
  q.Open();
  if (q.Eof()) return QString::number(person);
  return QStringLiteral("%1 %2 (%3, n. %4)")
      .arg(q.Fields(0).AsString(), q.Fields(1).AsString(),
           q.Fields(2).Value().toDate().toString(QStringLiteral("dd/MM/yyyy")))
      .arg(person);
}

}  // namespace

TfmQpaDoppioni::TfmQpaDoppioni(QWidget *owner) : TfmZfDialog(owner) {
  setObjectName(QStringLiteral("fmQpaDoppioni"));
  setWindowTitle(QStringLiteral("Doppioni"));
  resize(900, 560);
  twCoppie = new QTableWidget(0, 4, paClient);
  twCoppie->setObjectName(QStringLiteral("twCoppie"));
  twCoppie->setHorizontalHeaderLabels(
      {QStringLiteral("Prima persona"), QStringLiteral("Seconda persona"), QStringLiteral("Motivo"),
       QStringLiteral("Differenze")});
  twCoppie->setSelectionBehavior(QAbstractItemView::SelectRows);
  twCoppie->setSelectionMode(QAbstractItemView::SingleSelection);
  twCoppie->setEditTriggers(QAbstractItemView::NoEditTriggers);
  twCoppie->horizontalHeader()->setStretchLastSection(true);
  ClientLayout()->addWidget(twCoppie, 2);
  auto *choice = new QHBoxLayout;
  choice->addWidget(new QLabel(QStringLiteral("Resta:"), paClient));
  rbTieniPrima = new QRadioButton(QStringLiteral("la prima persona"), paClient);
  rbTieniPrima->setObjectName(QStringLiteral("rbTieniPrima"));
  rbTieniPrima->setChecked(true);
  rbTieniSeconda = new QRadioButton(QStringLiteral("la seconda persona"), paClient);
  rbTieniSeconda->setObjectName(QStringLiteral("rbTieniSeconda"));
  choice->addWidget(rbTieniPrima);
  choice->addWidget(rbTieniSeconda);
  choice->addStretch();
  ClientLayout()->addLayout(choice);
  ClientLayout()->addWidget(new QLabel(QStringLiteral("Che cosa l'unione deve sistemare:"), paClient));
  mmCollisioni = new QPlainTextEdit(paClient);
  mmCollisioni->setObjectName(QStringLiteral("mmCollisioni"));
  mmCollisioni->setReadOnly(true);
  ClientLayout()->addWidget(mmCollisioni, 1);
  buUnisci = new QPushButton(QStringLiteral("Unisci"), Panel1);
  buUnisci->setObjectName(QStringLiteral("buUnisci"));
  ButtonLayout()->insertWidget(0, buUnisci);
  connect(buUnisci, &QPushButton::clicked, this, [this] { ZfTry([this] { MergeCurrent(); }); });
  connect(twCoppie, &QTableWidget::currentCellChanged, this, [this] { ZfTry([this] { showCollisions(); }); });
  connect(rbTieniPrima, &QRadioButton::toggled, this, [this] { ZfTry([this] { showCollisions(); }); });
  Refresh();
}

void TfmQpaDoppioni::Refresh() {
  pairs = TqpaAnaMerge(qqoZfGlobConn).FindDuplicates();
  twCoppie->setRowCount(int(pairs.size()));
  for (size_t i = 0; i < pairs.size(); ++i) {
    const TqpaDuplicatePair &p = pairs[i];
    const QStringList cells{describe(p.First), describe(p.Second), p.Reason, p.Differences.join(QStringLiteral("; "))};
    for (int c = 0; c < cells.size(); ++c) twCoppie->setItem(int(i), c, new QTableWidgetItem(cells[c]));
  }
  // Each column as wide as its title and the persons it names; the differences take the rest.
  for (int c = 0; c < twCoppie->columnCount() - 1; ++c) twCoppie->resizeColumnToContents(c);
  if (!pairs.empty()) twCoppie->setCurrentCell(0, 0);
  showCollisions();
  buUnisci->setEnabled(!pairs.empty());
}

std::pair<int, int> TfmQpaDoppioni::chosen() const {
  const int row = twCoppie->currentRow();
  if (row < 0 || row >= int(pairs.size())) return {0, 0};
  const TqpaDuplicatePair &p = pairs[size_t(row)];
  return rbTieniPrima->isChecked() ? std::pair(p.First, p.Second) : std::pair(p.Second, p.First);
}

void TfmQpaDoppioni::showCollisions() {
  const auto [survivor, removed] = chosen();
  if (!survivor) {
    mmCollisioni->clear();
    return;
  }
  QStringList lines;
  for (const TqpaMergeCollision &c : TqpaAnaMerge(qqoZfGlobConn).Collisions(survivor, removed))
    lines << c.Text + QStringLiteral(": ") + c.Resolution;
  mmCollisioni->setPlainText(lines.isEmpty() ? QStringLiteral("Nessuna riga in conflitto.") : lines.join(QLatin1Char('\n')));
}

void TfmQpaDoppioni::MergeCurrent() {
  const auto [survivor, removed] = chosen();
  if (!survivor) return;
  const QString question = QStringLiteral("%1 sarà unita a %2 e cancellata.\n\n%3\n\nProcedere?")
                               .arg(describe(removed), describe(survivor), mmCollisioni->toPlainText());
  if (ZfMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  TqpaAnaMerge(qqoZfGlobConn).Merge(survivor, removed);
  Refresh();
}

namespace {

void Register() { RegisterClass<TfmQpaDoppioni>(QStringLiteral("TfmQpaDoppioni")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfmQpaDoppioni")); }

[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaFDoppioni", &Register, &UnRegister);

}  // namespace
