#include "host/controls/ZfDataControl.h"

#include "host/data/ZfDataField.h"
#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/interaction/ZfErrorReport.h"
#include "host/interaction/ZfInteraction.h"

#include <QWidget>

TZfDataLink::TZfDataLink(TZfDataControl *control, QWidget *widget) : QObject(widget), control(control) {
  setObjectName(QStringLiteral("zfDataLink"));
}

void TZfDataLink::attach(TZfDataSource *s) {
  if (source) disconnect(source, nullptr, this, nullptr);
  source = s;
  if (!source) return;
  connect(source, &TZfDataSource::DataChange, this, [this](const QString &field) { control->dataChanged(field); });
  connect(source, &TZfDataSource::StateChange, this, [this] { control->stateChanged(); });
}

TZfDataControl::TZfDataControl(QWidget *w) : widget(w), link(new TZfDataLink(this, w)) {}

TZfDataControl::~TZfDataControl() = default;

TZfDataControl *TZfDataControl::Of(const QWidget *w) {
  if (!w) return nullptr;
  for (QObject *child : w->children())
    if (auto *l = qobject_cast<TZfDataLink *>(child)) return l->Control();
  return nullptr;
}

void TZfDataControl::SetDataSource(TZfDataSource *source) {
  if (source == link->source) return;
  link->attach(source);
  lastState = source ? source->State() : TZfDataSource::dsBrowse;
  pending = unchecked = false;
  refresh();
}

void TZfDataControl::SetDataField(const QString &field) {
  if (field == dataField) return;
  dataField = field;
  pending = unchecked = false;
  refresh();
}

TZfDataField *TZfDataControl::Field() const {
  TZfDataSource *source = link->source;
  if (!source || dataField.isEmpty() || !source->DataSet() || !source->DataSet()->Active()) return nullptr;
  return source->DataSet()->FindField(dataField);
}

void TZfDataControl::SetReadOnly(bool on) {
  readOnly = on;
  EditableChanged(Editable());
}

bool TZfDataControl::canModify() const {
  TZfDataSource *source = link->source;
  if (!source) return true;  // an unbound control keeps its own value
  TZfQueryCollection *dataSet = source->DataSet();
  if (!Field() || source->ReadOnly() || !source->Enabled() || dataSet->Saving()) return false;
  if (source->State() != TZfDataSource::dsBrowse) return true;
  if (!source->AutoEdit() || dataSet->ReadOnly()) return false;
  return dataSet->IsEmpty() ? !dataSet->SQLInsert().IsEmpty() : !dataSet->SQLUpdate().IsEmpty();
}

bool TZfDataControl::Editable() const { return !readOnly && canModify(); }

bool TZfDataControl::EntryValue(QVariant &value, QString &) const {
  value = Value();
  return true;
}

void TZfDataControl::refresh() {
  TZfDataField *field = Field();
  if (field && field != boundField) FieldBound(field);
  boundField = field;
  const QVariant value = field ? field->Value() : QVariant();
  DisplayValue(value);
  EditableChanged(Editable());
  const QVariant now = Value();
  if (now != shown || now.isNull() != shown.isNull()) {
    shown = now;
    emit link->ValueChanged();
  }
}

void TZfDataControl::dataChanged(const QString &field) {
  if (writing) return;
  if (!field.isEmpty() && field.compare(dataField, Qt::CaseInsensitive) != 0) {
    EditableChanged(Editable());
    return;
  }
  // The record moved, was cancelled or the field was set by the program: what the user typed goes.
  pending = unchecked = false;
  refresh();
}

void TZfDataControl::stateChanged() {
  TZfDataSource *source = link->source;
  const int state = source ? source->State() : TZfDataSource::dsBrowse;
  const bool started = state == TZfDataSource::dsInsert && lastState != TZfDataSource::dsInsert;
  lastState = state;
  if (started && defaultValue.isValid()) {
    if (TZfDataField *field = Field(); field && field->IsNull()) ZfTry([&] { field->SetValue(defaultValue); });
  }
  EditableChanged(Editable());
}

bool TZfDataControl::UserEdit() {
  if (!link->source) {
    unchecked = true;
    return true;
  }
  if (!Editable()) {
    refresh();
    return false;
  }
  bool ok = false;
  writing = true;
  ok = ZfTry([&] { ok = link->source->Edit(); }) && ok;
  writing = false;
  if (!ok) {
    refresh();
    return false;
  }
  pending = unchecked = true;
  return true;
}

bool TZfDataControl::writeField(const QVariant &value) {
  if (!link->source) return true;
  writing = true;
  const bool ok = ZfTry([&] { link->source->SetFieldValue(dataField, value); });
  writing = false;
  return ok;
}

bool TZfDataControl::WriteEntry() {
  QVariant value;
  QString message;
  if (!EntryValue(value, message)) return false;
  if (!writeField(value)) return false;
  pending = false;
  EntryWritten(value);
  shown = Value();
  emit link->ValueChanged();
  return true;
}

void TZfDataControl::DropEntry() {
  pending = unchecked = false;
  refresh();
}

bool TZfDataControl::SetValue(const QVariant &value) {
  if (link->source && !UserEdit()) return false;
  DisplayValue(value);
  if (!writeField(value)) {
    refresh();
    return false;
  }
  pending = unchecked = false;
  EntryWritten(value);
  shown = Value();
  emit link->ValueChanged();
  return true;
}

void TZfDataControl::refuse() {
  QPointer<QWidget> target(widget);
  // Leaving the control is in progress: the focus comes back once the move has ended.
  if (exiting)
    QMetaObject::invokeMethod(
        widget,
        [target] {
          if (target) target->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
  else
    widget->setFocus(Qt::OtherFocusReason);
}

bool TZfDataControl::UpdateRecord() {
  if (!pending && !unchecked) return true;
  if (checking) return false;
  checking = true;
  QVariant value;
  QString message;
  bool valid = EntryValue(value, message);
  if (valid && OnValidate) {
    try {
      OnValidate(widget, valid, message);
    } catch (...) {
      ZfHandleException();
      checking = false;
      refuse();
      return false;
    }
  }
  if (!valid) {
    ZfMessageBox(message.isEmpty() ? QStringLiteral("Il valore inserito non è valido.") : message,
                 MB_OK | MB_ICONERROR);
    checking = false;
    refuse();
    return false;
  }
  checking = false;
  if (pending && !writeField(value)) {
    refuse();
    return false;
  }
  if (pending) EntryWritten(value);
  pending = unchecked = false;
  shown = Value();
  emit link->ValueChanged();
  return true;
}

void TZfDataControl::ControlExit(Qt::FocusReason reason) {
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  exiting = true;
  UpdateRecord();
  exiting = false;
}
