#include "school/forms/qpsFNuovaScuola.h"

#include "host/controls/ZfSearchDialogIntf.h"
#include "host/data/ZfGlobalValuesManager.h"
#include "host/data/ZfHostServices.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"
#include "school/data/qpsDRules.h"
#include "school/forms/qpsUContext.h"

#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int noMain = 0;
constexpr int newMain = -1;

QWidget *page(QWidget *parent, const QString &name, const QString &title, QFormLayout *&form) {
  auto *widget = new QWidget(parent);
  widget->setObjectName(name);
  auto *layout = new QVBoxLayout(widget);
  auto *heading = new QLabel(QStringLiteral("<b>%1</b>").arg(title), widget);
  heading->setObjectName(QStringLiteral("la") + name.mid(2));
  layout->addWidget(heading);
  form = new QFormLayout();
  layout->addLayout(form);
  layout->addStretch();
  return widget;
}

template <class T>
T *named(T *widget, const QString &name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TfmqpsNuovaScuola::TfmqpsNuovaScuola(QWidget *owner) : TfmZfWizard(owner) {
  setObjectName(QStringLiteral("fmqpsNuovaScuola"));
  setWindowTitle(QStringLiteral("Nuova scuola"));
  SetHelpFile(QStringLiteral("Scuola.chm"));
  QFormLayout *form = nullptr;

  tsBenvenuto = page(pcWizard, QStringLiteral("tsBenvenuto"), QStringLiteral("Nuova scuola"), form);
  auto *intro = named(
      new QLabel(QStringLiteral(
                     "La base dati non ha ancora tutto ciò che serve per lavorare: l'istituto, la sua sede e "
                     "l'anno scolastico.\nQuesta guida li crea in pochi passi; di un istituto già registrato basta "
                     "sceglierne il nome, e la sede si può lasciare vuota.\nLa guida si può saltare con «Annulla» e "
                     "riaprire in seguito dal menu «Scuola»."),
                 tsBenvenuto),
      QStringLiteral("laBenvenutoTesto"));
  intro->setWordWrap(true);
  form->addRow(intro);

  tsIstituto = page(pcWizard, QStringLiteral("tsIstituto"), QStringLiteral("L'istituto"), form);
  cbIstituto = named(new QComboBox(tsIstituto), QStringLiteral("cbIstituto"));
  form->addRow(QStringLiteral("&Istituto"), cbIstituto);
  edIstituto = named(new QLineEdit(tsIstituto), QStringLiteral("edIstituto"));
  edIstituto->setMaxLength(150);
  edIstitutoBreve = named(new QLineEdit(tsIstituto), QStringLiteral("edIstitutoBreve"));
  edIstitutoBreve->setMaxLength(100);
  cbIstitutoPrincipale = named(new QComboBox(tsIstituto), QStringLiteral("cbIstitutoPrincipale"));
  edIstitutoPrincipale = named(new QLineEdit(tsIstituto), QStringLiteral("edIstitutoPrincipale"));
  edIstitutoPrincipale->setMaxLength(150);
  form->addRow(QStringLiteral("&Nome dell'istituto"), edIstituto);
  form->addRow(QStringLiteral("Nome &breve"), edIstitutoBreve);
  form->addRow(QStringLiteral("Istituto &principale"), cbIstitutoPrincipale);
  form->addRow(QStringLiteral("Nome del nuovo istituto principale"), edIstitutoPrincipale);
  connect(cbIstitutoPrincipale, &QComboBox::currentIndexChanged, this, [this] { showInstituteChoice(); });
  connect(cbIstituto, &QComboBox::currentIndexChanged, this, [this] { showInstituteChoice(); });

  tsSede = page(pcWizard, QStringLiteral("tsSede"), QStringLiteral("La prima sede"), form);
  edSedeCodice = named(new QLineEdit(tsSede), QStringLiteral("edSedeCodice"));
  edSedeCodice->setMaxLength(10);
  // Ministry codes are upper case whatever the user types.
  connect(edSedeCodice, &QLineEdit::textEdited, this, [this](const QString &text) {
    const int at = edSedeCodice->cursorPosition();
    edSedeCodice->setText(text.toUpper());
    edSedeCodice->setCursorPosition(at);
  });
  edSedeNome = named(new QLineEdit(tsSede), QStringLiteral("edSedeNome"));
  edSedeNome->setMaxLength(150);
  edComune = named(new QLineEdit(tsSede), QStringLiteral("edComune"));
  // The municipality is chosen from the list: typing in the field opens the search with what was typed.
  edComune->setReadOnly(true);
  edComune->setPlaceholderText(QStringLiteral("scrivere il nome o premere F8 per cercarlo"));
  edComune->installEventFilter(this);
  buComune = named(new QPushButton(QStringLiteral("&Cerca..."), tsSede), QStringLiteral("buComune"));
  auto *place = new QHBoxLayout();
  place->addWidget(edComune);
  place->addWidget(buComune);
  form->addRow(QStringLiteral("Codice &meccanografico"), edSedeCodice);
  form->addRow(QStringLiteral("N&ome della sede"), edSedeNome);
  auto *laComune = named(new QLabel(QStringLiteral("Co&mune"), tsSede), QStringLiteral("laComune"));
  laComune->setBuddy(edComune);
  form->addRow(laComune, place);
  connect(buComune, &QPushButton::clicked, this, [this] { ZfTry([this] { SearchMunicipality(); }); });

  tsAnni = page(pcWizard, QStringLiteral("tsAnni"), QStringLiteral("Anno scolastico e anno finanziario"), form);
  const QDate today = QDate::currentDate();
  seAnnoScolastico = named(new QSpinBox(tsAnni), QStringLiteral("seAnnoScolastico"));
  seAnnoScolastico->setRange(1900, 2999);
  seAnnoScolastico->setValue(QpsCurrentSchoolYear(today));
  laPeriodo = named(new QLabel(tsAnni), QStringLiteral("laPeriodo"));
  seAnnoFinanziario = named(new QSpinBox(tsAnni), QStringLiteral("seAnnoFinanziario"));
  seAnnoFinanziario->setRange(1900, 2999);
  seAnnoFinanziario->setValue(today.year());
  form->addRow(QStringLiteral("Anno &scolastico che inizia nel"), seAnnoScolastico);
  form->addRow(QString(), laPeriodo);
  form->addRow(QStringLiteral("Anno &finanziario"), seAnnoFinanziario);
  connect(seAnnoScolastico, &QSpinBox::valueChanged, this, [this] { showPeriod(); });
  showPeriod();

  tsTabelle = page(pcWizard, QStringLiteral("tsTabelle"), QStringLiteral("Le tabelle di base"), form);
  auto *tablesIntro = named(
      new QLabel(QStringLiteral("Per creare le classi servono anni di corso, sezioni, ore settimanali e materie. "
                                "La guida può proporre quelle del tipo di scuola; ogni tabella resta modificabile "
                                "dal menu «Classi»."),
                 tsTabelle),
      QStringLiteral("laTabelleTesto"));
  tablesIntro->setWordWrap(true);
  form->addRow(tablesIntro);
  cbTipoScuola = named(new QComboBox(tsTabelle), QStringLiteral("cbTipoScuola"));
  for (TQpsSchoolType type : QpsSchoolTypes()) cbTipoScuola->addItem(QpsSchoolTypeName(type), int(type));
  form->addRow(QStringLiteral("&Tipo di scuola"), cbTipoScuola);
  laTabelle = named(new QLabel(tsTabelle), QStringLiteral("laTabelle"));
  laTabelle->setWordWrap(true);
  form->addRow(laTabelle);
  connect(cbTipoScuola, &QComboBox::currentIndexChanged, this, [this] { showBaseTables(); });
  showBaseTables();

  tsRiepilogo = page(pcWizard, QStringLiteral("tsRiepilogo"), QStringLiteral("Riepilogo"), form);
  laRiepilogo = named(new QLabel(tsRiepilogo), QStringLiteral("laRiepilogo"));
  laRiepilogo->setWordWrap(true);
  form->addRow(laRiepilogo);

  for (QWidget *w : {tsBenvenuto, tsIstituto, tsSede, tsAnni, tsTabelle, tsRiepilogo}) AddPage(w);
  connect(pcWizard, &QTabWidget::currentChanged, this, [this] {
    if (pcWizard->currentWidget() == tsRiepilogo) showSummary();
  });
  resize(560, 380);
}

void TfmqpsNuovaScuola::SetConnection(TZfSQLConnection *value) { connection = value; }

TZfSQLConnection *TfmqpsNuovaScuola::Connection() const { return connection ? connection : qqoZfGlobConn; }

void TfmqpsNuovaScuola::FormShow() {
  TfmZfWizard::FormShow();
  ZfTry([this] {
    fillInstitutes();
    fillMainInstitutes();
  });
}

void TfmqpsNuovaScuola::fillInstitutes() {
  const int chosen = cbIstituto->currentData().toInt();
  cbIstituto->clear();
  cbIstituto->addItem(QStringLiteral("Un nuovo istituto"), 0);
  TZfQuery q(Connection());
  q.SetSQL(
      QStringLiteral("SELECT dow.iDwgId, dow.sDowLDesc FROM VDOW_DATAOWNER dow "
                     "WHERE dow.iDowId IS NOT NULL ORDER BY dow.sDowLDesc"));
  for (q.Open(); !q.Eof(); q.Next()) cbIstituto->addItem(q.Fields(1).AsString(), q.Fields(0).AsInteger());
  const int at = cbIstituto->findData(chosen);
  cbIstituto->setCurrentIndex(at < 0 ? 0 : at);
}

void TfmqpsNuovaScuola::showInstituteChoice() {
  const bool fresh = cbIstituto->currentData().toInt() <= 0;
  for (QWidget *w : {static_cast<QWidget *>(edIstituto), static_cast<QWidget *>(edIstitutoBreve),
                     static_cast<QWidget *>(cbIstitutoPrincipale)})
    w->setEnabled(fresh);
  edIstitutoPrincipale->setEnabled(fresh && cbIstitutoPrincipale->currentData().toInt() == newMain);
}

void TfmqpsNuovaScuola::fillMainInstitutes() {
  const int chosen = cbIstitutoPrincipale->currentData().toInt();
  cbIstitutoPrincipale->clear();
  cbIstitutoPrincipale->addItem(QStringLiteral("Nessuno: l'istituto è autonomo"), noMain);
  TZfQuery q(Connection());
  q.SetSQL(
      QStringLiteral("SELECT dow.iDowId_P, dow.sDowLDesc FROM VDOW_DATAOWNER dow "
                     "WHERE dow.iDowId IS NULL ORDER BY dow.sDowLDesc"));
  for (q.Open(); !q.Eof(); q.Next()) cbIstitutoPrincipale->addItem(q.Fields(1).AsString(), q.Fields(0).AsInteger());
  cbIstitutoPrincipale->addItem(QStringLiteral("Nuovo istituto principale"), newMain);
  const int at = cbIstitutoPrincipale->findData(chosen);
  cbIstitutoPrincipale->setCurrentIndex(at < 0 ? 0 : at);
  showInstituteChoice();
}

void TfmqpsNuovaScuola::showPeriod() {
  const int value = seAnnoScolastico->value();
  laPeriodo->setText(QStringLiteral("%1: dal %2 al %3")
                         .arg(QpsSchoolYearText(value),
                              QpsSchoolYearStart(value).toString(QStringLiteral("dd/MM/yyyy")),
                              QpsSchoolYearEnd(value).toString(QStringLiteral("dd/MM/yyyy"))));
}

void TfmqpsNuovaScuola::SetMunicipality(int value) {
  comCapId = value;
  edComune->setText(value > 0 ? QpsPlaceText(Connection(), value) : QString());
}

bool TfmqpsNuovaScuola::eventFilter(QObject *watched, QEvent *event) {
  if (watched == edComune && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    const QString typed = key->text().trimmed();
    const bool search = key->key() == Qt::Key_F8 || key->key() == Qt::Key_Space ||
                        (!typed.isEmpty() && typed.at(0).isLetterOrNumber() &&
                         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
    if (search) {
      ZfTry([&] { SearchMunicipality(key->key() == Qt::Key_F8 ? QString() : typed); });
      return true;
    }
  }
  return TfmZfWizard::eventFilter(watched, event);
}

bool TfmqpsNuovaScuola::refuse(QWidget *field, const QString &message) {
  ZfMessageBox(message, MB_OK | MB_ICONWARNING);
  field->setFocus();
  return false;
}

bool TfmqpsNuovaScuola::PageComplete(int index) {
  QWidget *current = pcWizard->widget(index);
  const TQpsNewSchool school = School();
  const bool fresh = school.existingDwgId == 0;
  if (current == tsIstituto && fresh) {
    if (school.institute.isEmpty()) return refuse(edIstituto, QStringLiteral("Indicare il nome dell'istituto."));
    if (cbIstitutoPrincipale->currentData().toInt() == newMain && school.newMain.isEmpty())
      return refuse(edIstitutoPrincipale, QStringLiteral("Indicare il nome del nuovo istituto principale."));
  }
  // An institute that is there already may keep the sites it has: then the page may stay empty.
  if (current == tsSede && (fresh || !school.siteCode.isEmpty() || !school.siteName.isEmpty() || comCapId > 0)) {
    const QString problem = QpsMecCodeProblem(school.siteCode);
    if (!problem.isEmpty()) return refuse(edSedeCodice, problem);
    // A code another site has is told as the rules tell it.
    if (!ZfTry([&] { QpsCheckSiteCodeFree(Connection(), school.siteCode); })) {
      edSedeCodice->setFocus();
      return false;
    }
    if (school.siteName.isEmpty()) return refuse(edSedeNome, QStringLiteral("Indicare il nome della sede."));
    if (comCapId <= 0) return refuse(edComune, QStringLiteral("Indicare il comune della sede."));
  }
  return true;
}

void TfmqpsNuovaScuola::SearchMunicipality(const QString &typed) {
  IZfSearchDialog *search = ZfCreateSearchDialog(QStringLiteral("TfmZfSearch"), this);
  QDialog *dialog = search->Dialog();
  dialog->setWindowTitle(QStringLiteral("Comune della sede"));
  search->SetDBConnection(Connection());
  search->SetCommandText(ZfSearchCommandText(QpsMunicipalitySearchSQL()));
  const QStringList captions = {QString(), QStringLiteral("Comune"), QStringLiteral("Codice catastale"),
                                QStringLiteral("Codice ISTAT")};
  for (int i = 1; i < captions.size(); ++i) {
    TZfSearchField &field = search->GetFields(i);
    field.Visible = true;
    field.Indexed = true;
    field.Caption = captions[i];
    field.Width = i == 1 ? 260 : 110;
  }
  search->SetKeyField(QStringLiteral("ICOMCAPID"));
  if (comCapId > 0) search->SetInitialKey(comCapId);
  if (!typed.isEmpty()) search->SetSearchText(typed);
  const bool chosen = ZfShowModal(dialog) == IDOK && !search->GetDataSet()->IsEmpty();
  const int value = chosen ? search->GetDataSet()->FieldByName(QStringLiteral("ICOMCAPID")).AsInteger() : 0;
  delete dialog;
  if (chosen) SetMunicipality(value);
}

TQpsNewSchool TfmqpsNuovaScuola::School() const {
  TQpsNewSchool school;
  school.existingDwgId = std::max(0, cbIstituto->currentData().toInt());
  school.institute = school.existingDwgId > 0 ? cbIstituto->currentText() : edIstituto->text().trimmed();
  school.instituteShort = edIstitutoBreve->text().trimmed();
  const int main = cbIstitutoPrincipale->currentData().toInt();
  school.mainDowId = main > 0 ? main : 0;
  school.newMain = main == newMain ? edIstitutoPrincipale->text().trimmed() : QString();
  school.siteCode = edSedeCodice->text().trimmed().toUpper();
  school.siteName = edSedeNome->text().trimmed();
  school.comCapId = comCapId;
  school.schoolYear = seAnnoScolastico->value();
  school.financialYear = seAnnoFinanziario->value();
  school.baseTables = QpsProposedBaseTables(TQpsSchoolType(cbTipoScuola->currentData().toInt()));
  return school;
}

void TfmqpsNuovaScuola::showBaseTables() {
  const TQpsBaseTables tables = QpsProposedBaseTables(TQpsSchoolType(cbTipoScuola->currentData().toInt()));
  laTabelle->setText(QpsBaseTablesSummary(tables).join(QLatin1Char('\n')));
}

void TfmqpsNuovaScuola::showSummary() {
  const TQpsNewSchool school = School();
  const int main = cbIstitutoPrincipale->currentData().toInt();
  const QString mainText = school.existingDwgId > 0 ? QStringLiteral("come già registrato")
                           : main == noMain         ? QStringLiteral("nessuno")
                           : main == newMain        ? QStringLiteral("%1 (nuovo)").arg(school.newMain)
                                                    : cbIstitutoPrincipale->currentText();
  laRiepilogo->setText(
      QStringLiteral("Istituto: %1\nIstituto principale: %2\nSede: %3 %4, %5\n"
                     "Anno scolastico: %6\nAnno finanziario: %7\nTabelle di base: %8\n\n"
                     "Premere «Fine» per creare la scuola.")
          .arg(school.institute, mainText, school.siteCode, school.siteName, edComune->text(), laPeriodo->text())
          .arg(school.financialYear)
          .arg(school.baseTables.type == TQpsSchoolType::None ? QStringLiteral("nessuna")
                                                               : cbTipoScuola->currentText()));
}

void TfmqpsNuovaScuola::FormCloseQuery(bool &canClose) {
  TfmZfWizard::FormCloseQuery(canClose);
  if (!canClose || ModalResult() != IDOK) return;
  const TQpsNewSchool school = School();
  if (school.existingDwgId == 0 && cbIstitutoPrincipale->currentData().toInt() == newMain && school.newMain.isEmpty()) {
    ZfMessageBox(QStringLiteral("Indicare il nome del nuovo istituto principale."), MB_OK | MB_ICONWARNING);
    canClose = false;
    return;
  }
  // A refused school keeps the guide open with everything typed.
  canClose = ZfTry([&] { created = QpsCreateSchool(Connection(), school); });
  if (!canClose) return;
  ZfTry([&] {
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_DwgId"), created.dwgId);
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnsId"), created.ansId);
    xgvmGlobalVar.SetValues(QStringLiteral("ZFUP_AnfId"), created.anfId);
  });
  QpsReloadContext(Connection());
}
