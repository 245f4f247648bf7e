#include "host/interaction/ZfInteraction.h"

#include "host/interaction/ZfWidgetInteraction.h"

#include <QGuiApplication>
#include <QDialog>
#include <QFileInfo>

namespace {

TZfInteraction *installed = nullptr;

QString applicationTitle() { return QGuiApplication::applicationDisplayName(); }

QList<int> buttonsOfFlags(unsigned flags) {
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    default:
      return {IDOK};
  }
}

TZfMessageIcon iconOfFlags(unsigned flags) {
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      return TZfMessageIcon::Error;
    case MB_ICONQUESTION:
      return TZfMessageIcon::Question;
    case MB_ICONWARNING:
      return TZfMessageIcon::Warning;
    case MB_ICONINFORMATION:
      return TZfMessageIcon::Information;
    default:
      return TZfMessageIcon::None;
  }
}

// Message dialogs list their buttons in this order, whatever order the caller named them in.
const QList<QPair<TMsgDlgBtn, int>> &dialogButtons() {
  static const QList<QPair<TMsgDlgBtn, int>> order = {
      {mbYes, IDYES},     {mbNo, IDNO},         {mbOK, IDOK},   {mbCancel, IDCANCEL},   {mbAbort, IDABORT},
      {mbRetry, IDRETRY}, {mbIgnore, IDIGNORE}, {mbAll, IDALL}, {mbNoToAll, IDNOTOALL}, {mbYesToAll, IDYESTOALL}};
  return order;
}

}  // namespace

TZfInteraction::~TZfInteraction() = default;

TZfInteraction *ZfSetInteraction(TZfInteraction *service) {
  TZfInteraction *previous = installed;
  installed = service;
  return previous;
}

TZfInteraction &ZfInteraction() {
  if (installed) return *installed;
  static TZfWidgetInteraction widgets;
  return widgets;
}

TZfMessage ZfMessageFromFlags(const QString &title, const QString &text, unsigned flags, int helpContext) {
  TZfMessage message;
  message.title = title;
  message.text = text;
  message.icon = iconOfFlags(flags);
  message.buttons = buttonsOfFlags(flags);
  const int defaultIndex = int((flags & 0xF00) >> 8);
  message.defaultButton = message.buttons.value(defaultIndex, message.buttons.first());
  message.helpContext = helpContext;
  return message;
}

int ZfMessageBox(const QString &text, unsigned flags, int helpContext) {
  return ZfInteraction().MessageBox(ZfMessageFromFlags(applicationTitle(), text, flags, helpContext));
}

int ZfDocMessageBox(const QString &title, const QString &text, unsigned flags, int helpContext) {
  return ZfInteraction().MessageBox(ZfMessageFromFlags(title, text, flags, helpContext));
}

int ZfMessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                 TMsgDlgBtn defaultButton) {
  TZfMessage message;
  message.text = text;
  message.helpContext = helpContext;
  switch (type) {
    case mtWarning:
      message.title = QStringLiteral("Attenzione");
      message.icon = TZfMessageIcon::Warning;
      break;
    case mtError:
      message.title = QStringLiteral("Errore");
      message.icon = TZfMessageIcon::Error;
      break;
    case mtInformation:
      message.title = QStringLiteral("Informazione");
      message.icon = TZfMessageIcon::Information;
      break;
    case mtConfirmation:
      message.title = QStringLiteral("Conferma");
      message.icon = TZfMessageIcon::Question;
      break;
    case mtCustom:
      message.title = applicationTitle();
      break;
  }
  int defaultCode = 0;
  for (const auto &[button, code] : dialogButtons()) {
    if (!buttons.testFlag(button)) continue;
    message.buttons << code;
    if (button == defaultButton) defaultCode = code;
  }
  if (message.buttons.isEmpty()) message.buttons << IDOK;
  message.defaultButton = defaultCode ? defaultCode : message.buttons.first();
  return ZfInteraction().MessageBox(message);
}

bool ZfInputQuery(const QString &caption, const QString &prompt, QString &value) {
  return ZfInteraction().InputQuery(caption, prompt, value);
}

QString ZfSaveAsDialog(const QString &caption, const QString &filter, const QString &defaultExt,
                       const QString &initialPath) {
  TZfFileRequest request;
  request.mode = TZfFileRequest::SaveAs;
  request.caption = caption;
  request.filter = filter;
  request.defaultExt = defaultExt;
  request.initialPath = initialPath;
  const QString chosen = ZfInteraction().FileName(request);
  return chosen.isEmpty() ? chosen : ZfWithDefaultExt(chosen, defaultExt);
}

QString ZfOpenDialog(const QString &caption, const QString &filter, const QString &initialPath) {
  TZfFileRequest request;
  request.mode = TZfFileRequest::Open;
  request.caption = caption;
  request.filter = filter;
  request.initialPath = initialPath;
  return ZfInteraction().FileName(request);
}

int ZfShowModal(QDialog *dialog) {
  const int result = ZfInteraction().ShowModal(dialog);
  return result == QDialog::Rejected ? IDCANCEL : result;
}

QString ZfButtonCaption(int code) {
  switch (code) {
    case IDOK:
      return QStringLiteral("OK");
    case IDCANCEL:
      return QStringLiteral("Annulla");
    case IDABORT:
      return QStringLiteral("Interrompi");
    case IDRETRY:
      return QStringLiteral("Riprova");
    case IDIGNORE:
      return QStringLiteral("Ignora");
    case IDYES:
      return QStringLiteral("Sì");
    case IDNO:
      return QStringLiteral("No");
    case IDALL:
      return QStringLiteral("Tutti");
    case IDNOTOALL:
      return QStringLiteral("No a tutti");
    case IDYESTOALL:
      return QStringLiteral("Sì a tutti");
    default:
      return QString::number(code);
  }
}

QString ZfQtFileFilter(const QString &filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts.at(i).trimmed();
    const QString patterns = parts.at(i + 1).trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
    entries << (description.contains(QLatin1Char('(')) ? description
                                                       : QStringLiteral("%1 (%2)").arg(description, patterns));
  }
  if (parts.size() == 1 && !filter.isEmpty()) entries << filter;
  return entries.join(QStringLiteral(";;"));
}

QString ZfWithDefaultExt(const QString &path, const QString &defaultExt) {
  QString ext = defaultExt;
  ext.remove(QLatin1Char('*'));
  if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
  if (ext.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + QLatin1Char('.') + ext;
}
