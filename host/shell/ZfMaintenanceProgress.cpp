#include "host/shell/ZfMaintenanceProgress.h"

#include "host/db/ZfError.h"
#include "host/db/ZfMaintenanceMonitor.h"
#include "host/interaction/ZfInteraction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QVBoxLayout>
#include <exception>
#include <memory>

namespace {

// Hands the tool's lines to the dialog on the user-interface thread and passes its Annulla on to the tool.
class TProgressMonitor : public TZfMaintenanceMonitor {
 public:
  TProgressMonitor(QObject *receiver, std::function<void(const QString &)> show,
                   std::function<void(qint64)> received, const std::atomic<bool> &cancelled)
      : receiver(receiver), show(std::move(show)), received(std::move(received)), cancelled(cancelled) {}
  void Line(const QString &line) override {
    QMetaObject::invokeMethod(receiver, [show = show, line] { show(line); }, Qt::QueuedConnection);
  }
  void Received(qint64 bytes) override {
    QMetaObject::invokeMethod(receiver, [received = received, bytes] { received(bytes); }, Qt::QueuedConnection);
  }
  bool Cancelled() const override { return cancelled.load(); }

 private:
  QObject *receiver;
  std::function<void(const QString &)> show;
  std::function<void(qint64)> received;
  const std::atomic<bool> &cancelled;
};

// The step a line of gbak or gfix reports, in the user's words; empty for the lines that report no step.
struct Step {
  QString text;
  bool table = false;
};

Step stepOf(const QString &line) {
  static const QRegularExpression written(QStringLiteral("writing data for table (\\S+)"));
  // Every table's definition is restored first (its rows later, only for tables that have any).
  static const QRegularExpression restored(QStringLiteral("restoring table (\\S+)"));
  if (const QRegularExpressionMatch m = written.match(line); m.hasMatch())
    return {QStringLiteral("Copia della tabella %1").arg(m.captured(1)), true};
  if (const QRegularExpressionMatch m = restored.match(line); m.hasMatch())
    return {QStringLiteral("Ripristino della tabella %1").arg(m.captured(1)), true};
  if (line.contains(QLatin1String("activating and creating deferred index")))
    return {QStringLiteral("Creazione degli indici"), false};
  if (line.contains(QLatin1String("writing index"))) return {QStringLiteral("Copia degli indici"), false};
  if (line.contains(QLatin1String("Validation started")) || line.contains(QLatin1String("Validation finished")))
    return {QStringLiteral("Controllo della base dati"), false};
  return {};
}

}  // namespace

TfmZfMaintenanceProgress::TfmZfMaintenanceProgress(const QString &title, int expectedSteps, QWidget *owner)
    : QDialog(owner), expectedSteps(std::max(expectedSteps, 1)) {
  setObjectName(QStringLiteral("fmZfMaintenanceProgress"));
  setWindowTitle(title);
  setModal(true);
  resize(520, 320);
  auto *layout = new QVBoxLayout(this);
  laFase = new QLabel(QStringLiteral("Avvio..."), this);
  laFase->setObjectName(QStringLiteral("laFase"));
  pbAvanzamento = new QProgressBar(this);
  pbAvanzamento->setObjectName(QStringLiteral("pbAvanzamento"));
  pbAvanzamento->setRange(0, 100);
  pbAvanzamento->setValue(0);
  meDettagli = new QPlainTextEdit(this);
  meDettagli->setObjectName(QStringLiteral("meDettagli"));
  meDettagli->setReadOnly(true);
  buAnnulla = new QPushButton(ZfButtonCaption(IDCANCEL), this);
  buAnnulla->setObjectName(QStringLiteral("buAnnulla"));
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(buAnnulla);
  layout->addWidget(laFase);
  layout->addWidget(pbAvanzamento);
  layout->addWidget(meDettagli, 1);
  layout->addLayout(buttons);
  connect(buAnnulla, &QPushButton::clicked, this, &TfmZfMaintenanceProgress::cancel);
}

void TfmZfMaintenanceProgress::addLine(const QString &line) {
  const Step step = stepOf(line);
  if (step.text.isEmpty()) return;
  if (!cancelled) laFase->setText(step.text);
  if (!step.table) return;
  ++steps;
  meDettagli->appendPlainText(step.text);
  pbAvanzamento->setValue(std::min(99, steps * 100 / expectedSteps));
}

void TfmZfMaintenanceProgress::showReceived(qint64 bytes) {
  if (cancelled) return;
  laFase->setText(QStringLiteral("Copia dal server: ricevuti %1")
                      .arg(QLocale(QLocale::Italian).formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat)));
}

void TfmZfMaintenanceProgress::cancel() {
  if (finished) return;
  cancelled = true;
  buAnnulla->setEnabled(false);
  laFase->setText(QStringLiteral("Interruzione in corso: si attende che il programma di Firebird si fermi..."));
}

void TfmZfMaintenanceProgress::finishWork() {
  finished = true;
  pbAvanzamento->setValue(100);
  QDialog::done(cancelled ? IDCANCEL : IDOK);
}

// Esc and the window's close button ask to stop like Annulla; the dialog goes only once the work has ended.
void TfmZfMaintenanceProgress::done(int result) {
  if (finished) {
    QDialog::done(result);
    return;
  }
  cancel();
}

void TfmZfMaintenanceProgress::Run(const QString &title, int expectedSteps, const std::function<void()> &work,
                                   QWidget *owner) {
  TfmZfMaintenanceProgress dialog(title, expectedSteps, owner);
  std::exception_ptr failure;
  std::unique_ptr<QThread> thread(QThread::create([&dialog, &work, &failure] {
    const TProgressMonitor monitor(
        &dialog, [&dialog](const QString &line) { dialog.addLine(line); },
        [&dialog](qint64 bytes) { dialog.showReceived(bytes); }, dialog.cancelled);
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  }));
  connect(thread.get(), &QThread::finished, &dialog, &TfmZfMaintenanceProgress::finishWork);
  thread->start();
  ZfShowModal(&dialog);
  // The dialog went without the work's end (closed by force, or never shown): the work is stopped and waited for.
  if (!thread->isFinished()) {
    dialog.cancelled = true;
    thread->wait();
  }
  if (failure) std::rethrow_exception(failure);
  if (dialog.cancelled) throw EZfError(QStringLiteral("%1: operazione interrotta.").arg(title));
}
