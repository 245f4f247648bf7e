#include "host/interaction/ZfScriptedInteraction.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

TZfScriptedInteraction::TZfScriptedInteraction() { previous = ZfSetInteraction(this); }

TZfScriptedInteraction::~TZfScriptedInteraction() { ZfSetInteraction(previous); }

void TZfScriptedInteraction::QueueAnswer(int code) { answers << code; }

void TZfScriptedInteraction::QueueInput(const QString &value) { inputs << value; }

void TZfScriptedInteraction::QueueInputCancel() { inputs << std::nullopt; }

void TZfScriptedInteraction::QueueFileName(const QString &path) { fileNames << path; }

void TZfScriptedInteraction::QueueModal(ModalDriver driver) { modalDrivers << std::move(driver); }

QList<TZfScriptedInteraction::Shown> TZfScriptedInteraction::Messages() const {
  QList<Shown> messages;
  for (const Shown &s : shown)
    if (s.kind == Kind::Message) messages << s;
  return messages;
}

QStringList TZfScriptedInteraction::MessageTexts() const {
  QStringList texts;
  for (const Shown &s : shown)
    if (s.kind == Kind::Message) texts << s.text;
  return texts;
}

int TZfScriptedInteraction::PendingAnswers() const {
  return int(answers.size() + inputs.size() + fileNames.size() + modalDrivers.size());
}

void TZfScriptedInteraction::Clear() {
  answers.clear();
  inputs.clear();
  fileNames.clear();
  modalDrivers.clear();
  shown.clear();
}

int TZfScriptedInteraction::MessageBox(const TZfMessage &message) {
  Shown s;
  s.kind = Kind::Message;
  s.title = message.title;
  s.text = message.text;
  s.icon = message.icon;
  s.buttons = message.buttons;
  s.defaultButton = message.defaultButton;
  s.helpContext = message.helpContext;
  s.scripted = !answers.isEmpty();
  s.answer = s.scripted ? answers.takeFirst() : message.defaultButton;
  shown << s;
  return s.answer;
}

bool TZfScriptedInteraction::InputQuery(const QString &caption, const QString &prompt, QString &value) {
  Shown s;
  s.kind = Kind::Input;
  s.title = caption;
  s.text = prompt;
  s.scripted = !inputs.isEmpty();
  const std::optional<QString> answer = s.scripted ? inputs.takeFirst() : std::nullopt;
  s.answer = answer ? IDOK : IDCANCEL;
  shown << s;
  if (!answer) return false;
  value = *answer;
  return true;
}

QString TZfScriptedInteraction::FileName(const TZfFileRequest &request) {
  Shown s;
  s.kind = Kind::File;
  s.title = request.caption;
  s.text = request.filter;
  s.scripted = !fileNames.isEmpty();
  const QString path = s.scripted ? fileNames.takeFirst() : QString();
  s.answer = path.isEmpty() ? IDCANCEL : IDOK;
  shown << s;
  return path;
}

int TZfScriptedInteraction::ShowModal(QDialog *dialog) {
  Shown s;
  s.kind = Kind::Modal;
  s.title = dialog->windowTitle();
  s.text = dialog->objectName();
  s.scripted = !modalDrivers.isEmpty();
  if (!s.scripted) {
    s.answer = IDCANCEL;
    shown << s;
    return IDCANCEL;
  }
  const int index = int(shown.size());
  shown << s;
  ModalDriver driver = modalDrivers.takeFirst();
  QPointer<QDialog> guarded(dialog);
  // The driver runs once the dialog's own modal loop is running, so it sees the dialog as the user would.
  QTimer::singleShot(0, dialog, [guarded, driver] {
    const int close = driver(guarded);
    if (guarded && guarded->isVisible()) guarded->done(close);
    if (guarded && guarded->isVisible()) guarded->QDialog::done(close);
  });
  const int result = dialog->exec();
  shown[index].answer = result == QDialog::Rejected ? IDCANCEL : result;
  return result;
}
