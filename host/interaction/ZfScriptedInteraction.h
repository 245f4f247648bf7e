#pragma once

#include "host/interaction/ZfInteraction.h"

#include <QStringList>
#include <functional>
#include <optional>

/// The interaction service for tests: answers come from queues, everything shown is recorded, and a modal
/// dialog is driven by a callback while it really runs. Constructing it installs it; destroying it puts the
/// previous service back. An unqueued question answers its default button, an unqueued file or input request
/// answers cancel, an unqueued modal dialog is not shown and answers IDCANCEL: a test never hangs on a forgotten
/// answer.
class ZFHOST_EXPORT TZfScriptedInteraction : public TZfInteraction {
 public:
  enum class Kind { Message, Input, File, Modal };

  /// One thing shown to the user and what it answered.
  struct Shown {
    Kind kind = Kind::Message;
    QString title;
    QString text;  ///< message text, input prompt, file caption or the dialog's object name
    TZfMessageIcon icon = TZfMessageIcon::None;
    QList<int> buttons;
    int defaultButton = 0;
    int helpContext = 0;
    int answer = 0;
    bool scripted = false;  ///< false when no queued answer was there
  };

  /// Fills in a running modal dialog; answers the result to close it with when the driver left it open (a dialog
  /// that refuses to close with it is closed anyway).
  using ModalDriver = std::function<int(QDialog *dialog)>;

  TZfScriptedInteraction();
  ~TZfScriptedInteraction() override;
  TZfScriptedInteraction(const TZfScriptedInteraction &) = delete;
  TZfScriptedInteraction &operator=(const TZfScriptedInteraction &) = delete;

  void QueueAnswer(int code);
  void QueueInput(const QString &value);
  void QueueInputCancel();
  /// An empty path answers cancel.
  void QueueFileName(const QString &path);
  void QueueModal(ModalDriver driver);

  const QList<Shown> &History() const { return shown; }
  QList<Shown> Messages() const;
  /// The texts of the message boxes shown, in order.
  QStringList MessageTexts() const;
  Shown Last() const { return shown.isEmpty() ? Shown() : shown.last(); }
  /// Answers queued but never asked for.
  int PendingAnswers() const;
  void Clear();

  int MessageBox(const TZfMessage &message) override;
  bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
  QString FileName(const TZfFileRequest &request) override;
  int ShowModal(QDialog *dialog) override;

 private:
  TZfInteraction *previous = nullptr;
  QList<int> answers;
  QList<std::optional<QString>> inputs;
  QList<QString> fileNames;
  QList<ModalDriver> modalDrivers;
  QList<Shown> shown;
};
