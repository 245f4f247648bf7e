#include "host/interaction/ZfWidgetInteraction.h"

#include "host/interaction/ZfHelp.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

namespace {

QMessageBox::ButtonRole roleOf(int code) {
  switch (code) {
    case IDYES:
    case IDYESTOALL:
    case IDALL:
      return QMessageBox::YesRole;
    case IDNO:
    case IDNOTOALL:
      return QMessageBox::NoRole;
    case IDCANCEL:
    case IDABORT:
      return QMessageBox::RejectRole;
    default:
      return QMessageBox::AcceptRole;
  }
}

QMessageBox::Icon iconOf(TZfMessageIcon icon) {
  switch (icon) {
    case TZfMessageIcon::Information:
      return QMessageBox::Information;
    case TZfMessageIcon::Question:
      return QMessageBox::Question;
    case TZfMessageIcon::Warning:
      return QMessageBox::Warning;
    case TZfMessageIcon::Error:
      return QMessageBox::Critical;
    case TZfMessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

int TZfWidgetInteraction::MessageBox(const TZfMessage &message) {
  QMessageBox box(iconOf(message.icon), message.title, message.text, QMessageBox::NoButton,
                  QApplication::activeWindow());
  box.setObjectName(QStringLiteral("ZfMessageBox"));
  QHash<QAbstractButton *, int> codes;
  QAbstractButton *escape = nullptr;
  for (int code : message.buttons) {
    QPushButton *button = box.addButton(message.captions.value(code, ZfButtonCaption(code)), roleOf(code));
    codes.insert(button, code);
    if (code == message.defaultButton) box.setDefaultButton(button);
    if (code == IDCANCEL || (code == IDNO && !message.buttons.contains(IDCANCEL)) ||
        (code == IDOK && message.buttons.size() == 1))
      escape = button;
  }
  if (escape) box.setEscapeButton(escape);
  if (message.helpContext > 0) {
    auto *help = new QShortcut(QKeySequence::HelpContents, &box);
    QObject::connect(help, &QShortcut::activated, &box,
                     [message] { ZfShowHelp(message.helpFile, message.helpContext); });
  }
  box.exec();
  return codes.value(box.clickedButton(), escape ? codes.value(escape) : message.defaultButton);
}

bool TZfWidgetInteraction::InputQuery(const QString &caption, const QString &prompt, QString &value) {
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setObjectName(QStringLiteral("ZfInputQuery"));
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setTextValue(value);
  dialog.setOkButtonText(ZfButtonCaption(IDOK));
  dialog.setCancelButtonText(ZfButtonCaption(IDCANCEL));
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.textValue();
  return true;
}

QString TZfWidgetInteraction::FileName(const TZfFileRequest &request) {
  QFileDialog::Options options;
  if (!request.confirmOverwrite) options |= QFileDialog::DontConfirmOverwrite;
  const QString filter = ZfQtFileFilter(request.filter);
  if (request.mode == TZfFileRequest::Open)
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.caption, request.initialPath, filter,
                                        nullptr, options);
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.caption, request.initialPath, filter,
                                      nullptr, options);
}

int TZfWidgetInteraction::ShowModal(QDialog *dialog) { return dialog->exec(); }
