#include "host/forms/ZfSearch.h"

#include "host/interaction/ZfClassRegistry.h"
#include "host/controls/ZfDBGrid.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/data/ZfSqlText.h"
#include "host/db/ZfError.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString orderPlaceholder = QStringLiteral("##ORDERBY##");

// A header for a column its owner gave no caption: the column's name in words ("SOANLDESC" → "Descrizione",
// "SCOMPROV" → "Comune"), never the database's name in capitals.
QString readableCaption(const QString &column) {
  static const std::pair<const char *, const char *> words[] = {
      {"LDESC", "Descrizione"},      {"SDESC", "Sigla"},
      {"DESC", "Descrizione"},       {"SIGLA", "Sigla"},
      {"COMPROV", "Comune"},         {"CODCATA", "Codice catastale"},
      {"CODFISCALE", "Codice fiscale"}, {"COGNOME", "Cognome"},
      {"NOME", "Nome"},              {"NASCITA", "Data di nascita"},
      {"SETTIMANALI", "Ore settimanali"}, {"ANNUALI", "Ore annuali"},
      {"ANNOCORSO", "Anno di corso"}, {"VALORE", "Valore"},
      {"CODMIN", "Codice ministeriale"}, {"CODUSER", "Codice"},
      {"COD", "Codice"},             {"CAP", "CAP"},
      {"COMUNE", "Comune"},          {"PROVINCIA", "Provincia"},
      {"STATO", "Stato"},            {"CITTA", "Comune"},
      {"SEDE", "Sede"},              {"CLASSE", "Classe"},
  };
  QString name = column.section(QLatin1Char('.'), -1).toUpper();
  // The system's names: a type letter, often the table's three letters, then the field.
  if (name.size() > 1 && QStringLiteral("SIDNB").contains(name.at(0))) name = name.mid(1);
  for (const auto &[suffix, caption] : words)
    if (name.endsWith(QLatin1String(suffix))) return QString::fromUtf8(caption);
  if (name.size() > 5) name = name.mid(3);
  name = name.toLower();
  if (!name.isEmpty()) name[0] = name.at(0).toUpper();
  return name;
}

// The search dialog of the host, created by name by the lookups and the modules.
[[maybe_unused]] const bool registered = [] {
  RegisterClass<TfmZfSearch>(QStringLiteral("TfmZfSearch"));
  return true;
}();

}  // namespace

TfmZfSearch::TfmZfSearch(QWidget *owner) : TfmZfDialog(owner) {
  setObjectName(QStringLiteral("fmZfSearch"));
  setWindowTitle(QStringLiteral("Ricerca"));
  // The caller reads the result after the dialog has closed, and frees it.
  SetAutoDestroy(false);

  xqcSearch = new TZfQueryCollection(this);
  xqcSearch->setObjectName(QStringLiteral("xqcSearch"));
  xqcSearch->SetReadOnly(true);
  xqcSearch->SetPacketRecords(200);
  dsSearch = new TZfDataSource(this);
  dsSearch->setObjectName(QStringLiteral("dsSearch"));
  dsSearch->SetDataSet(xqcSearch);
  dsSearch->SetReadOnly(true);

  Panel3 = new QFrame(paClient);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  auto *top = new QHBoxLayout(Panel3);
  top->setContentsMargins(0, 0, 0, 0);
  laValue = new QLabel(QStringLiteral("&Cerca:"), Panel3);
  laValue->setObjectName(QStringLiteral("laValue"));
  edValue = new QLineEdit(Panel3);
  edValue->setObjectName(QStringLiteral("edValue"));
  laValue->setBuddy(edValue);
  top->addWidget(laValue);
  top->addWidget(edValue, 1);
  ClientLayout()->addWidget(Panel3);

  grSearch = new TZfDBGrid(paClient);
  grSearch->setObjectName(QStringLiteral("grSearch"));
  grSearch->SetDataSource(dsSearch);
  ClientLayout()->addWidget(grSearch, 1);

  buMaintenance = new QPushButton(QStringLiteral("&Gestione tabella"), Panel1);
  buMaintenance->setObjectName(QStringLiteral("buMaintenance"));
  buMaintenance->setAutoDefault(false);
  buMaintenance->hide();
  ButtonLayout()->insertWidget(0, buMaintenance);
  buCancel = new QPushButton(QStringLiteral("Annulla"), Panel1);
  buCancel->setObjectName(QStringLiteral("buCancel"));
  buCancel->setAutoDefault(false);
  ButtonLayout()->addWidget(buCancel);
  buOk->setEnabled(false);

  connect(buCancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
  connect(buMaintenance, &QPushButton::clicked, this, [this] { ZfTry([this] { ExecMaintenance(); }); });
  connect(edValue, &QLineEdit::textEdited, this, [this](const QString &text) { ZfTry([&] { LocateValue(text); }); });
  connect(grSearch, &TZfDBGrid::DetailRequested, this, [this] {
    if (buOk->isEnabled()) done(IDOK);
  });
  connect(grSearch->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { ZfTry([&] { titleClicked(column); }); });
  connect(dsSearch, &TZfDataSource::DataChange, this, &TfmZfSearch::currentRowChanged);
  edValue->installEventFilter(this);

  resize(500, 400);
  layout()->activate();
}

TfmZfSearch::~TfmZfSearch() = default;

void TfmZfSearch::SetDBConnection(TZfSQLConnection *connection) { xqcSearch->SetConnection(connection); }

TZfSQLConnection *TfmZfSearch::DBConnection() const { return xqcSearch->Connection(); }

void TfmZfSearch::SetCommandText(const QString &sql) {
  xqcSearch->Close();
  commandText = sql;
  xqcSearch->SetCommandText(orderedText());
  xqcSearch->CreateParams();
}

TZfSearchField &TfmZfSearch::GetFields(int index) {
  if (index < 0) throw EZfInternalError(QStringLiteral("Colonna di ricerca %1 inesistente.").arg(index));
  if (index >= int(items.size())) items.resize(size_t(index) + 1);
  return items[size_t(index)];
}

QString TfmZfSearch::KeyField() const {
  if (!keyField.isEmpty()) return keyField;
  return xqcSearch->Active() && xqcSearch->FieldCount() > 0 ? xqcSearch->Fields(0).FieldName() : QString();
}

QString TfmZfSearch::displayedField(int item) const {
  if (item < 0) return {};
  if (item < int(items.size()) && !items[size_t(item)].FieldName.isEmpty()) return items[size_t(item)].FieldName;
  return xqcSearch->Active() && item < xqcSearch->FieldCount() ? xqcSearch->Fields(item).FieldName() : QString();
}

QString TfmZfSearch::orderClause() const {
  if (orderColumn < 0 || orderColumn >= int(items.size())) return QStringLiteral("1");
  const TZfSearchField &item = items[size_t(orderColumn)];
  if (!item.OrderBy.isEmpty()) return item.OrderBy;
  // The query's own column by its position: its name may be ambiguous in a join.
  return item.FieldName.isEmpty() ? QString::number(orderColumn + 1) : item.FieldName;
}

QString TfmZfSearch::orderedText() const { return QString(commandText).replace(orderPlaceholder, orderClause()); }

bool TfmZfSearch::serverOrdered() const {
  // A list the caller gave its own rows (a clone of another list) is ordered here, on the rows it holds.
  return commandText.contains(orderPlaceholder) && xqcSearch->CommandText() == orderedText();
}

void TfmZfSearch::SetOrderColumn(int index) {
  const bool server = serverOrdered();
  orderColumn = index;
  showSearchColumn();
  if (server) {
    xqcSearch->SetCommandText(orderedText());
    if (!xqcSearch->Active()) return;
    xqcSearch->SetKeyField(KeyField());
    xqcSearch->Refresh();
  } else if (xqcSearch->Active()) {
    xqcSearch->SetIndexFieldNames(index >= 0 ? displayedField(index) : QString());
  }
}

void TfmZfSearch::showSearchColumn() {
  const int item = SearchColumn();
  const QString caption = item >= 0 && item < int(items.size()) && !items[size_t(item)].Caption.isEmpty()
                              ? items[size_t(item)].Caption
                              : readableCaption(displayedField(item));
  laValue->setText(caption.isEmpty() ? QStringLiteral("&Cerca:") : QStringLiteral("&Cerca (%1):").arg(caption));
}

int TfmZfSearch::SearchColumn() const {
  if (orderColumn >= 0) return orderColumn;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].Visible) return int(i);
  return -1;
}

bool TfmZfSearch::LocateValue(const QString &text) {
  const QString field = displayedField(SearchColumn());
  if (text.isEmpty() || field.isEmpty() || !xqcSearch->Active()) return false;
  // The row called so first, then the first that begins so, then the first that holds the text.
  if (xqcSearch->Locate(field, text, loCaseInsensitive)) return true;
  if (xqcSearch->Locate(field, text, loCaseInsensitive | loPartialKey)) return true;
  xqcSearch->FetchAll();
  const int column = xqcSearch->FieldIndex(field);
  for (int row = 0; column >= 0 && row < xqcSearch->RecordCount(); ++row)
    if (xqcSearch->RowValue(row, column).toString().contains(text, Qt::CaseInsensitive)) {
      xqcSearch->SetRecordNo(row + 1);
      return true;
    }
  return false;
}

void TfmZfSearch::SetMaintenanceFormClass(const QString &name) {
  maintenanceFormClass = name;
  buMaintenance->setVisible(!name.isEmpty());
}

void TfmZfSearch::ExecMaintenance() {
  if (maintenanceFormClass.isEmpty()) return;
  QObject *created = CreateByName(maintenanceFormClass, this);
  auto *form = qobject_cast<QWidget *>(created);
  if (!form) {
    delete created;
    throw EZfInternalError(QStringLiteral("La classe %1 non è una finestra.").arg(maintenanceFormClass));
  }
  QPointer<QWidget> guard(form);
  try {
    if (OnMaintenance) OnMaintenance(form);
  } catch (...) {
    delete form;
    throw;
  }
  if (auto *dialog = qobject_cast<QDialog *>(form)) {
    ZfShowModal(dialog);
    if (guard) guard->deleteLater();
    RefreshList();
    return;
  }
  form->setWindowFlag(Qt::Window);
  form->setWindowModality(Qt::ApplicationModal);
  form->setAttribute(Qt::WA_DeleteOnClose);
  connect(form, &QObject::destroyed, this, [this] { ZfTry([this] { RefreshList(); }); });
  form->show();
}

void TfmZfSearch::RefreshList() {
  if (xqcSearch->Active()) {
    xqcSearch->SetKeyField(KeyField());
    xqcSearch->Refresh();
  } else {
    xqcSearch->Open();
  }
}

void TfmZfSearch::SetWidth(int width) {
  resize(width, height());
  layout()->activate();
}

void TfmZfSearch::FormShow() {
  TfmZfDialog::FormShow();
  if (orderColumn < 0) {
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].Visible && items[i].Indexed) {
        SetOrderColumn(int(i));
        break;
      }
    }
  }
  if (!xqcSearch->Active()) xqcSearch->Open();
  buildColumns();
  fitColumns();
  showSearchColumn();
  if (!initialKey.isNull() && !KeyField().isEmpty()) xqcSearch->Locate(KeyField(), initialKey);
  if (!edValue->text().isEmpty()) LocateValue(edValue->text());
  edValue->setFocus(Qt::OtherFocusReason);
  edValue->setCursorPosition(int(edValue->text().size()));
  continueTyped = !edValue->text().isEmpty();
  currentRowChanged();
}

void TfmZfSearch::buildColumns() {
  grSearch->ClearColumns();
  gridItems.clear();
  const int count = xqcSearch->Active() ? xqcSearch->FieldCount() : 0;
  bool anyVisible = false;
  for (int i = 0; i < std::min(int(items.size()), count); ++i) anyVisible = anyVisible || items[size_t(i)].Visible;
  if (!anyVisible)
    for (int i = count > 1 ? 1 : 0; i < count; ++i) GetFields(i).Visible = true;
  for (int i = 0; i < std::min(int(items.size()), count); ++i) {
    const TZfSearchField &item = items[size_t(i)];
    if (!item.Visible) continue;
    gridItems.push_back(i);
    grSearch->AddColumn(displayedField(i), item.Caption.isEmpty() ? readableCaption(displayedField(i)) : item.Caption,
                        item.Width);
  }
}

void TfmZfSearch::fitColumns() {
  layout()->activate();
  QHeaderView *header = grSearch->horizontalHeader();
  int columns = 0;
  for (int c = 0; c < header->count(); ++c)
    if (!header->isSectionHidden(c)) columns += header->sectionSize(c);
  const int rowNumbers = grSearch->verticalHeader()->isHidden() ? 0 : grSearch->verticalHeader()->sizeHint().width();
  const int needed = columns + rowNumbers + 2 * grSearch->frameWidth() +
                     grSearch->verticalScrollBar()->sizeHint().width();
  const int missing = needed - grSearch->width();
  if (missing <= 0) return;
  const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const int room = screen ? screen->availableGeometry().width() * 9 / 10 : width() + missing;
  SetWidth(std::min(width() + missing, std::max(width(), room)));
}

int TfmZfSearch::itemOfColumn(int gridColumn) const {
  return gridColumn >= 0 && gridColumn < int(gridItems.size()) ? gridItems[size_t(gridColumn)] : -1;
}

void TfmZfSearch::titleClicked(int gridColumn) {
  const int item = itemOfColumn(gridColumn);
  if (item >= 0 && items[size_t(item)].Indexed && item != orderColumn) SetOrderColumn(item);
}

void TfmZfSearch::currentRowChanged() { buOk->setEnabled(xqcSearch->Active() && xqcSearch->RecordNo() > 0); }

bool TfmZfSearch::eventFilter(QObject *watched, QEvent *event) {
  // What the user typed before the search opened is continued by the next keys: the focus the dialog gives the
  // field as it appears (told as a Tab) must not select it, or the next key would replace it.
  if (watched == edValue && event->type() == QEvent::FocusIn && continueTyped) {
    continueTyped = false;
    QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(edValue, &focus);
    return true;
  }
  if (watched == edValue && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
      QApplication::sendEvent(grSearch, event);
      return true;
    }
  }
  return TfmZfDialog::eventFilter(watched, event);
}

void TfmZfSearch::SetSearchText(const QString &text) { edValue->setText(text); }
