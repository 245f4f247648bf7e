// The person main frame: its actions, the filter steps, registry codes, tax codes and the search forms.

#include "registry/frames/qpaRAnaBase.h"

#include "host/controls/ZfActionList.h"
#include "host/controls/ZfDBDateEdit.h"
#include "host/controls/ZfDBEdit.h"
#include "host/controls/ZfDBGrid.h"
#include "host/controls/ZfDBLookupEdit.h"
#include "host/controls/ZfRecordAction.h"
#include "host/controls/ZfSearchDialogIntf.h"
#include "host/data/ZfDataSource.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/forms/ZfChildDBAna.h"
#include "host/forms/ZfSearch.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"
#include "host/support/ZfFormat.h"
#include "registry/data/qpaDAuxAna.h"
#include "registry/data/qpaDDB.h"
#include "registry/data/qpaDDBFilter.h"
#include "registry/data/qpaUFilterSentence.h"
#include "registry/data/qpaUKonst.h"
#include "registry/data/qpaUQrySupport.h"
#include "registry/data/qpaUListSearch.h"
#include "registry/data/qpaUPlaceLists.h"
#include "registry/frames/qpaAnaBaseFormIntf.h"

#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTextStream>
#include <QToolBar>
#include <QToolButton>

namespace {

// The value of a "name=value" line of a filter description (names compare without regard to case).
QString descriptionValue(const QString &description, const QString &name) {
  for (const QString &line : description.split(QLatin1Char('\n'))) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1).trimmed();
  }
  return QString();
}

// The highest number a category's generator may be set to: the next code must still fit its range.
constexpr qint64 maxGeneratorStart = 2147483646;

}  // namespace

void TfrAnaBase::buildActions() {
  alPlus = new TZfActionList(this);
  alPlus->setObjectName(QStringLiteral("alPlus"));
  const auto add = [this](const QString &name, const QString &caption, const QString &hint, const QKeySequence &key,
                          std::function<void()> run) {
    QAction *action = alPlus->AddAction(name, caption, [run = std::move(run)] { ZfTry(run); });
    action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QWidget::addAction(action);
    return action;
  };
  acSmartFilter = add(QStringLiteral("acSmartFilter"), QStringLiteral("Nuovo &filtro"),
                      QStringLiteral("Imposta un nuovo filtro sui dati anagrafici"),
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), [this] {
                        if (OnSmartFilter)
                          OnSmartFilter();
                        else
                          acSmartFilterExecute(this);
                      });
  acFilterBack = add(QStringLiteral("acFilterBack"), QStringLiteral("Filtro &precedente"),
                     QStringLiteral("Ritorna al filtro precedente"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
                     [this] {
                       if (OnFilterBack)
                         OnFilterBack();
                       else
                         acFilterBackExecute(this);
                     });
  acFilterBack->setEnabled(false);
  acFind = add(QStringLiteral("acFind"), QStringLiteral("&Trova soggetto"), QStringLiteral("Trova un soggetto"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), [this] {
                 if (OnFind)
                   OnFind();
                 else
                   acFindExecute();
               });
  acFind->setCheckable(true);
  // The check mark changes only through the find command: a click must not flip it before the command runs.
  connect(acFind, &QAction::triggered, this, [this](bool) { acFind->setChecked(pcMain->currentWidget() == tsGrid); });
  acFrameChange = add(QStringLiteral("acFrameChange"), QString(), QStringLiteral("Cambia zona di lavoro"),
                      QKeySequence(Qt::Key_F12), [this] {
                        if (OnFrameChange)
                          OnFrameChange();
                        else
                          acFrameChangeExecute();
                      });
  acCFCompute = add(QStringLiteral("acCFCompute"), QStringLiteral("Calcola codici fiscali non assegnati"), QString(),
                    QKeySequence(), [this] { acCFComputeExecute(); });
  acCagcodeReset = add(QStringLiteral("acCagcodeReset"), QStringLiteral("&Ricomincia numerazione da zero"), QString(),
                       QKeySequence(), [this] { acCagcodeResetExecute(); });
  acCagcodeSet = add(QStringLiteral("acCagcodeSet"), QStringLiteral("&Imposta numerazione dal valore indicato"),
                     QString(), QKeySequence(), [this] { acCagcodeSetExecute(); });
  acCagcodeGet = add(QStringLiteral("acCagcodeGet"), QStringLiteral("&Genera e assegna nuovo valore"), QString(),
                     QKeySequence(), [this] { acCagcodeGetExecute(); });
  acOnIdle = alPlus->AddAction(QStringLiteral("acOnIdle"), QStringLiteral("OnIdle"));
  acOnIdle->setEnabled(false);
  alPlus->SetActionUpdate(acOnIdle, [this](QAction *) { idleUpdate(); });
  acSaveAsTxt = alPlus->AddAction(QStringLiteral("acSaveAsTxt"), QStringLiteral("Salva con nome..."));

  // Plain tool buttons, so that the window can hide the filter buttons while their actions stay in the menus.
  xoaMain = new QWidget(paContextBar);
  xoaMain->setObjectName(QStringLiteral("xoaMain"));
  xoaMain->setToolTip(QStringLiteral("Filtri e ricerche"));
  auto *buttons = new QHBoxLayout(xoaMain);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(2);
  const auto button = [this, buttons](QAction *action, const QString &name) {
    auto *tool = new QToolButton(xoaMain);
    tool->setObjectName(name);
    tool->setDefaultAction(action);
    tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tool->setAutoRaise(true);
    buttons->addWidget(tool);
    return tool;
  };
  obSmartFilter = button(acSmartFilter, QStringLiteral("obSmartFilter"));
  obFilterBack = button(acFilterBack, QStringLiteral("obFilterBack"));
  button(acFind, QStringLiteral("obFind"));
  button(acFrameChange, QStringLiteral("obFrameChange"))->hide();
  obIdle = button(acOnIdle, QStringLiteral("obIdle"));
  obIdle->hide();
  button(acCFCompute, QStringLiteral("obCFCompute"));
  ContextBarLayout()->insertWidget(1, xoaMain);

  paBaseFilter = new QLabel(paContextBar);
  paBaseFilter->setObjectName(QStringLiteral("paBaseFilter"));
  paBaseFilter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  paBaseFilter->setStyleSheet(QStringLiteral("color: teal; font-weight: bold;"));
  ContextBarLayout()->addWidget(paBaseFilter);

  // The record menu of the list.
  grFrame->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (QAction *action : {static_cast<QAction *>(xacInsert), static_cast<QAction *>(xacEdit),
                          static_cast<QAction *>(xacDelete), static_cast<QAction *>(xacRefresh)})
    grFrame->addAction(action);
  auto *separator = new QAction(grFrame);
  separator->setSeparator(true);
  grFrame->addAction(separator);
  for (QAction *action : {acSmartFilter, acFilterBack, acFind, acCFCompute}) grFrame->addAction(action);

  puAnaCagCode = new QMenu(xdeAnaCagCode);
  puAnaCagCode->setObjectName(QStringLiteral("puAnaCagCode"));
  puAnaCagCode->addAction(acCagcodeReset);
  puAnaCagCode->addAction(acCagcodeSet);
  puAnaCagCode->addAction(acCagcodeGet);
  xdeAnaCagCode->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(xdeAnaCagCode, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { puAnaCagCode->popup(xdeAnaCagCode->mapToGlobal(at)); });
  connect(buCFRecalc, &QPushButton::clicked, this, [this] { ZfTry([this] { buCFRecalcClick(); }); });
  // Whichever way the page changed, the find command's mark tells the list mode.
  connect(pcMain, &QTabWidget::currentChanged, this,
          [this] { acFind->setChecked(pcMain->currentWidget() == tsGrid); });
}

// ---- Filter panel and action states ----

void TfrAnaBase::ImpostaControlli() {
  TdmModAnaDB *data = dataModule();
  TAnaFilterStruct *filter = data ? data->GetAnaFilter() : nullptr;
  const TAnaFilterCAG category = filter ? filter->Filtro.Categoria : afi_CAG_None;
  const TFilterType type = filter ? filter->Filtro.FilterType : filterNone;
  categoryLabel = FilterBase_Description[category][type].toUpper();
  filterDescription = filter ? filter->Filtro.Description : QString();
  SetBaseFilterCaption();
  const int index = filter ? filter->StackIndex() : -1;
  paBaseFilter->setToolTip(qpaUKonst::_qpa_01012() + Format(QStringLiteral("  (%d):"), {index + 1}) +
                           QStringLiteral("\n\n") + QpaFilterSentence(filterDescription));
  const bool many = type == filterMany;
  for (QAction *action : {xacFirst, xacPrior, xacNext, xacLast}) action->setVisible(many);
  acSmartFilter->setEnabled(!filterLocked);
  acFilterBack->setEnabled(filterDepth > 0);
}

void TfrAnaBase::SetBaseFilterCaption() {
  TdmModAnaDB *data = dataModule();
  const TAnaFilter filter = data ? data->GetAnaFilter_Filtro() : TAnaFilter();
  QString caption = categoryLabel;
  if (filter.Categoria == afi_CAG_Alunni && !filter.DenyActions.Contains(deaDenyExtraFilterInfo)) {
    const QString cls = descriptionValue(filterDescription, QStringLiteral("Classe"));
    if (!cls.isEmpty()) caption += QStringLiteral(" - ") + cls;
    const QString year = descriptionValue(filterDescription, qpaUKonst::_qpa_02018());
    if (!year.isEmpty()) caption += QStringLiteral(" - A.S. ") + year;
  }
  paBaseFilter->setText(caption + QStringLiteral("   "));
}

void TfrAnaBase::SetFilterLocked(bool locked) {
  filterLocked = locked;
  ImpostaControlli();
}

void TfrAnaBase::SetMainDataSet(TZfQueryCollection *dataSet) {
  mainDataSet = dataSet;
  ImpostaControlli();
}

// ---- Filter steps ----

bool TfrAnaBase::GetOwnerFramesInEdit() {
  IAnaBaseForm *owner = ownerForm();
  TfmZfChildDBAna *form = owner ? owner->ChildForm() : nullptr;
  if (!form) return false;
  for (int i = 0; i < form->GetFrameCount(); ++i) {
    auto *frame = qobject_cast<TfrZfDBRW *>(form->GetFrames(i));
    if (!frame) continue;
    for (TZfDataSource *source : frame->findChildren<TZfDataSource *>()) {
      if (source->State() == TZfDataSource::dsBrowse) continue;
      ZfDocMessageBox(frame->FrameCaption(),
                      QStringLiteral("Ci sono dati in corso di modifica.\nSalvarli o annullarli prima di continuare."),
                      MB_OK | MB_ICONWARNING);
      return true;
    }
  }
  return false;
}

void TfrAnaBase::CanExitFrame() {
  if (GetOwnerFramesInEdit()) ZfAbort();
}

void TfrAnaBase::afterFilterStep(bool focusSurname) {
  ImpostaControlli();
  if (onAfterFilterApply) onAfterFilterApply(this);
  if (focusSurname && xdeCognome->isVisible() && xdeCognome->isEnabled()) xdeCognome->setFocus(Qt::OtherFocusReason);
}

void TfrAnaBase::acSmartFilterExecute(QObject *) {
  CanExitFrame();
  try {
    IAnaBaseForm *form = ownerForm();
    form->AnaDB()->AnaFilterDlgShow(form->AnaFilterCAGAmmesse(), nullptr);
    ++filterDepth;
  } catch (...) {
    afterFilterStep(true);
    throw;
  }
  afterFilterStep(true);
}

void TfrAnaBase::acFilterBackExecute(QObject *) {
  CanExitFrame();
  try {
    if (filterDepth > 0) {
      dataModule()->AnaFilterPull();
      --filterDepth;
    }
  } catch (...) {
    afterFilterStep(false);
    throw;
  }
  afterFilterStep(false);
}

void TfrAnaBase::DirectFilterExecute(QObject *) {
  if (nextDirectFilter.Categoria == afi_CAG_None) return;
  CanExitFrame();
  try {
    dataModule()->AnaFilterPush(nextDirectFilter);
    nextDirectFilter.Categoria = afi_CAG_None;
    ++filterDepth;
  } catch (...) {
    afterFilterStep(true);
    throw;
  }
  afterFilterStep(true);
}

void TfrAnaBase::acFindExecute() {
  CanExitFrame();
  const bool list = pcMain->currentWidget() != tsGrid;
  pcMain->setCurrentWidget(list ? tsGrid : tsDetail);
  acFind->setChecked(list);
  if (list && grFrame->isVisible() && grFrame->isEnabled()) grFrame->setFocus(Qt::OtherFocusReason);
}

QString TfrAnaBase::DeleteQuestion() const {
  TZfQueryCollection *list = DataSet();
  if (!list || !list->Active() || list->IsEmpty()) return TfrZfDBRW::DeleteQuestion();
  const QString person = (list->FieldByName(QStringLiteral("sAnaCognome")).AsString() + QLatin1Char(' ') +
                          list->FieldByName(QStringLiteral("sAnaNome")).AsString())
                             .trimmed();
  return QStringLiteral("Eliminare definitivamente %1 dall'anagrafe, con i suoi dati?").arg(person);
}

void TfrAnaBase::acFrameChangeExecute() {
  if (IAnaBaseForm *form = ownerForm()) form->ChildForm()->ChangeFrame(this);
}

void TfrAnaBase::FocusControls() {
  if (isAncestorOf(QApplication::focusWidget())) return;
  if (GridShown())
    grFrame->setFocus(Qt::OtherFocusReason);
  else
    FocusDetail();
}

void TfrAnaBase::EseguiOnIdle() {
  TZfQueryCollection *list = DataSet();
  if (!isVisible() || !list || !list->Active()) return;
  if (TdmModAnaDB *data = dataModule()) data->SyncDatasetClear();
  if (IAnaBaseForm *form = ownerForm()) form->FormStabilizzata(this);
}

void TfrAnaBase::idleUpdate() {
  if (!settled && isVisible() && DataSet() && DataSet()->Active()) {
    settled = true;
    ZfTry([this] { EseguiOnIdle(); });
  }
  if (OnIdle) ZfTry(OnIdle);
}

// ---- Registry codes ----

void TfrAnaBase::focusCagCode() {
  if (xdeAnaCagCode->isVisible() && xdeAnaCagCode->isEnabled()) xdeAnaCagCode->setFocus(Qt::OtherFocusReason);
}

// A read-only list (the category's or the filter's deny set) writes nothing: no registry code, no numbering, no
// tax code.
bool TfrAnaBase::refuseReadOnly() {
  if (!xacEdit->Locked() && !xdsMain->ReadOnly()) return false;
  ZfMessageBox(QStringLiteral("L'elenco corrente è in sola lettura: operazione non consentita."),
               MB_OK | MB_ICONINFORMATION);
  return true;
}

void TfrAnaBase::updateWritingCommands() {
  const bool writable = !xacEdit->Locked() && !xdsMain->ReadOnly();
  for (QAction *action : {acCFCompute, acCagcodeReset, acCagcodeSet, acCagcodeGet}) action->setEnabled(writable);
}

// Moving the category's counter changes the codes of every person inserted after: the user confirms it.
bool TfrAnaBase::confirmNumbering(const QString &change) {
  const QString question = QStringLiteral("La numerazione dei codici anagrafici della categoria %1 %2.\n\nConfermi "
                                          "operazione ?")
                               .arg(FilterBase_Description[filterCategory()][filterMany].toUpper(), change);
  if (ZfMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) return true;
  focusCagCode();
  return false;
}

void TfrAnaBase::acCagcodeGetExecute() {
  if (refuseReadOnly()) return;
  xdeAnaCagCode->SetValue(dataModule()->dmAuxAna->NuovaMatricolaGet(filterCategory()));
  if (xdsMain->State() == TZfDataSource::dsBrowse && xacEdit->isEnabled()) xacEditExecute();
  focusCagCode();
}

void TfrAnaBase::acCagcodeSetExecute() {
  if (refuseReadOnly()) return;
  const QString text = xdeAnaCagCode->text().trimmed();
  bool ok = false;
  const qint64 value = text.toLongLong(&ok);
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
  if (!digits.match(text).hasMatch() || !ok || value > maxGeneratorStart) {
    ZfMessageBox(QStringLiteral("La numerazione può partire solo da un numero intero da 0 a %1.")
                     .arg(maxGeneratorStart),
                 MB_OK | MB_ICONWARNING);
    focusCagCode();
    ZfAbort();
  }
  if (!confirmNumbering(QStringLiteral("sarà impostata al valore %1").arg(value))) return;
  xdeAnaCagCode->SetValue(dataModule()->dmAuxAna->NuovaMatricolaSet(filterCategory(), text));
  if (xdsMain->State() == TZfDataSource::dsBrowse && xacEdit->isEnabled()) xacEditExecute();
  focusCagCode();
}

void TfrAnaBase::acCagcodeResetExecute() {
  if (refuseReadOnly()) return;
  if (!confirmNumbering(QStringLiteral("ripartirà da zero"))) return;
  dataModule()->dmAuxAna->NuovaMatricolaReset(filterCategory());
  acCagcodeGetExecute();
}

// ---- Tax codes ----

void TfrAnaBase::buCFRecalcClick() {
  ZfMessageBox(qpaUKonst::_qpa_01045(), MB_OK | MB_ICONINFORMATION);
  const int place = xdcLocoNas->KeyValue().toInt();
  const bool editing = xdsMain->State() != TZfDataSource::dsBrowse;
  if (place <= 0 || !(editing || xacInsert->isEnabled() || xacEdit->isEnabled())) return;
  const QString code = dataModule()->CalcolaCodiceFiscaleSoggetto(xdeCognome->text(), xdeNome->text(), xdlSex->text(),
                                                                  place, xdeDataNascita->Date());
  xdeCodFiscale->SetValue(code.isEmpty() ? QVariant() : QVariant(code));
  if (!xdeCodFiscale->hasFocus() && xdeCodFiscale->isVisible() && xdeCodFiscale->isEnabled())
    xdeCodFiscale->setFocus(Qt::OtherFocusReason);
}

void TfrAnaBase::acCFComputeExecute() {
  if (!xdsMain->Enabled() || xdsMain->State() != TZfDataSource::dsBrowse || !DataSet() || !DataSet()->Active())
    return;
  if (refuseReadOnly()) return;
  const QString question =
      QStringLiteral("Verrà calcolato il codice fiscale per tutti i soggetti del corrente elenco\nper i quali tale "
                     "dato risulta non assegnato.\n\nL'attuale elenco è definito dal filtro:\n\n") +
      filterDescription + QStringLiteral("\n\n") + QStringLiteral("Confermi operazione ?");
  if (ZfMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;

  QStringList report;
  {
    QProgressDialog progress(QStringLiteral("Calcolo dei codici fiscali..."), QStringLiteral("Interrompi"), 0, 0,
                             this);
    progress.setObjectName(QStringLiteral("pdCFCompute"));
    progress.setWindowTitle(QStringLiteral("Codici fiscali"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    dataModule()->CalcolaCodiceFiscaleGruppo(&report, [&progress](int done, int total) {
      progress.setMaximum(total);
      progress.setValue(done);
      return !progress.wasCanceled();
    });
  }
  if (!report.isEmpty() &&
      ZfMessageBox(QStringLiteral("Vuoi esportare l'elenco delle modifiche effettuate ?"),
                   MB_YESNO | MB_ICONQUESTION) == IDYES) {
    const QString path = ZfSaveAsDialog(acSaveAsTxt->text(), QStringLiteral("File di testo (*.txt)|*.txt|Tutti i file (*)|*"),
                                        QStringLiteral("*.txt"));
    if (!path.isEmpty()) {
      report.insert(0, QStringLiteral("ELENCO DEI SOGGETTI INTERESSATI AL CALCOLO DEL CODICE FISCALE"));
      report.insert(1, QString());
      QSaveFile file(path);
      bool written = file.open(QIODevice::WriteOnly | QIODevice::Text);
      if (written) {
        QTextStream out(&file);
        for (const QString &line : report) out << line << '\n';
        out.flush();
        written = file.commit();
      }
      if (!written)
        ZfMessageBox(QStringLiteral("Impossibile scrivere il file %1.").arg(path), MB_OK | MB_ICONERROR);
    }
  }
  xacRefreshExecute();
}

// ---- Search forms and the grid's search ----

void TfrAnaBase::showSearchForm(TZfDBLookupEdit *lookup, IZfSearchDialog *form) {
  QDialog *dialog = form->Dialog();
  auto *search = dynamic_cast<TfmZfSearch *>(form);
  const QString field = lookup->DataField().toUpper();
  if (field == QLatin1String("ISEXID")) {
    dialog->setWindowTitle(laSex->text());
    TZfSearchField &column = form->GetFields(1);
    column.Caption = QStringLiteral("Sesso");
    column.Indexed = column.Visible = true;
    dialog->resize(260, 200);
  } else if (field == QLatin1String("ISTCSEXID")) {
    dialog->setWindowTitle(laSex->text());
    TZfSearchField &column = form->GetFields(1);
    column.Caption = QStringLiteral("Stato civile");
    column.Indexed = true;
    column.Visible = showStc;
    dialog->resize(260, 360);
  } else if (field == QLatin1String("IVOMID")) {
    dialog->setWindowTitle(laVivo->text());
    TZfSearchField &column = form->GetFields(1);
    column.Caption = qpaUKonst::_qpa_02016();
    column.Indexed = column.Visible = true;
    if (search) search->SetWidth(250);
  } else if (field == QLatin1String("ISRPCIDCOM")) {
    dialog->setWindowTitle(laLocoNas->text());
    TZfSearchField &place = form->GetFields(1);
    place.Caption = laLocoNas->text();
    place.FieldName = QStringLiteral("sComune");
    place.OrderBy = QpaPlaceOrderList(QStringLiteral("CAST(:%1 AS DATE)").arg(QpaBirthDateParam()));
    place.Indexed = place.Visible = true;
    TZfSearchField &province = form->GetFields(2);
    province.Caption = QStringLiteral("Prov.");
    province.Indexed = province.Visible = true;
    // Other periods of a name show their dates.
    form->GetFields(7) = TZfSearchField{true, false, QStringLiteral("DSTART"), QStringLiteral("Valido dal"), 80, {}};
    form->GetFields(8) = TZfSearchField{true, false, QStringLiteral("DEND"), QStringLiteral("al"), 80, {}};
    // The period valid on the birth date comes first; the locality search form then opens on the state of the
    // birth place shown (the home state when there is none).
    form->GetDataSet()->AddParam(QpaBirthDateParam(), TZfFieldType::Date).SetValue(birthDate());
    if (search) search->SetWidth(510);
  } else if (field == QLatin1String("ISRPCIDSTA")) {
    dialog->setWindowTitle(QString());
    TZfSearchField &column = form->GetFields(1);
    column.Caption.clear();
    column.Indexed = column.Visible = true;
    if (search) search->SetWidth(350);
  }
  if (lookup->Transactional() && xdsMain->State() == TZfDataSource::dsBrowse) {
    xacEditExecute();
    if (xdsMain->State() == TZfDataSource::dsBrowse) ZfAbort();
    lookup->setFocus(Qt::OtherFocusReason);
  }
}

void TfrAnaBase::showTsdPrfSearchForm(TZfDBLookupEdit *lookup, IZfSearchDialog *form) {
  auto *search = dynamic_cast<TfmZfSearch *>(form);
  const bool tsd = lookup == xdlTsd;
  form->Dialog()->setWindowTitle(tsd ? QStringLiteral("Titoli di studio") : QStringLiteral("Professioni"));
  TZfSearchField &first = form->GetFields(1);
  first.Caption = tsd ? QStringLiteral("Titolo di studio") : QStringLiteral("Professione");
  first.Indexed = first.Visible = true;
  first.Width = 360;
  if (!tsd) {
    TZfSearchField &second = form->GetFields(2);
    second.Caption = QStringLiteral("Categoria");
    second.Indexed = second.Visible = true;
    second.Width = 360;
  }
  if (!search) return;
  search->SetWidth(tsd ? 400 : 760);
  const QString editor = tsd ? QStringLiteral("TfmQpaTstManager") : QStringLiteral("TfmQpaPrfManager");
  if (!GetClass(editor)) return;
  search->SetMaintenanceFormClass(editor);
  TZfDataSource *source = tsd ? xdsTsd : xdsPrf;
  const QString key = tsd ? QStringLiteral("ITSDID") : QStringLiteral("IPRFID");
  search->OnMaintenance = [source, key](QWidget *opened) {
    const QVariant current = source->FieldValue(key);
    for (TZfQueryCollection *dataSet : opened->findChildren<TZfQueryCollection *>())
      if (dataSet->Active() && dataSet->FindField(key)) {
        dataSet->Locate(key, current);
        return;
      }
  };
}

bool TfrAnaBase::searchGrid(const QString &field, const QString &text) {
  TZfQueryCollection *list = DataSet();
  // The surname column sorts by the names' key: the typed name is looked for as a key too ("d'angelo" is
  // "DANGELO ...", "de santis" is "DESANTIS ...").
  if (field.compare(QLatin1String("SANACOGNOMENOMEIDX"), Qt::CaseInsensitive) == 0 && list && list->FindField(field)) {
    const QString key = AnaNameSearchKey(text);
    if (!key.isEmpty()) SeekNameKey(list, field, key);
    return true;
  }
  if (field.compare(QLatin1String("SANACAGCODE"), Qt::CaseInsensitive) != 0 || !list || !list->FindField(field))
    return false;
  QString code = text;
  UnPaddingSearch(list, list->FieldByName(field), code, false);
  list->Locate(field, code, loCaseInsensitive | loPartialKey);
  return true;
}

int TfrAnaBase::RicercaSoggetto() {
  TZfQueryCollection *list = DataSet();
  if (!GetClass(QStringLiteral("TfmZfSearch")) || !list || !list->Active()) return -1;
  IZfSearchDialog *form = ZfCreateSearchDialog(QStringLiteral("TfmZfSearch"), nullptr);
  QDialog *dialog = form->Dialog();
  const auto release = qScopeGuard([dialog] { delete dialog; });
  // The list's own ordering gives way to the dialog's; its text, literals included, stays as written.
  const QString text = ZfSearchCommandText(list->CommandText());
  form->SetDBConnection(list->Connection());
  form->SetCommandText(text);
  form->GetDataSet()->CloneCursor(list, true);
  form->SetKeyField(QStringLiteral("IANAID"));
  if (!list->IsEmpty()) form->SetInitialKey(list->FieldByName(QStringLiteral("iAnaID")).Value());
  dialog->setWindowTitle(qpaUKonst::_qpa_01002());
  const QString captions[] = {QStringLiteral("Cognome"), QStringLiteral("Nome"), QStringLiteral("Data di nascita")};
  for (int i = 0; i < 3; ++i) {
    TZfSearchField &column = form->GetFields(i + 1);
    column.Caption = captions[i];
    column.Visible = true;
    column.Indexed = i == 0;
  }
  if (auto *search = dynamic_cast<TfmZfSearch *>(form)) search->SetWidth(600);
  if (ZfShowModal(dialog) != IDOK) return -1;
  TZfQueryCollection *result = form->GetDataSet();
  if (!result->Active() || result->IsEmpty()) return -1;
  return result->FieldByName(QStringLiteral("IANAID")).AsInteger();
}
