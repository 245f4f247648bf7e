#include "host/interaction/ZfErrorReport.h"

#include "host/db/ZfError.h"
#include "host/interaction/ZfInteraction.h"
#include "host/interaction/ZfLog.h"

namespace {

std::function<void(const EZfError &)> &connectionLostHandler();

}  // namespace

void ZfShowError(const EZfError &error) {
  QString line = error.Message();
  if (error.Number() != 0) line += QStringLiteral(" [%1]").arg(error.Number());
  if (!error.Details().isEmpty()) line += QStringLiteral("\n%1").arg(error.Details());
  if (!error.Statement().isEmpty()) line += QStringLiteral("\n%1").arg(error.Statement());
  ZfLog(line);
  if (error.Kind() == TZfErrorKind::ConnectionLost && connectionLostHandler()) {
    // The program offers to connect again; what the user typed stays where it was.
    const auto handler = connectionLostHandler();
    handler(error);
    return;
  }
  ZfMessageBox(error.Message(), MB_OK | MB_ICONERROR);
}

namespace {

std::function<void(const EZfError &)> &connectionLostHandler() {
  static std::function<void(const EZfError &)> handler;
  return handler;
}

}  // namespace

void ZfSetConnectionLostHandler(std::function<void(const EZfError &)> handler) {
  connectionLostHandler() = std::move(handler);
}

void ZfHandleException() {
  try {
    throw;
  } catch (const EAbort &) {
  } catch (const EZfError &error) {
    ZfShowError(error);
  } catch (const std::exception &error) {
    const QString text = QString::fromLocal8Bit(error.what());
    ZfLog(text);
    ZfMessageBox(QStringLiteral("Errore imprevisto: %1").arg(text), MB_OK | MB_ICONERROR);
  } catch (...) {
    ZfLog(QStringLiteral("Errore imprevisto"));
    ZfMessageBox(QStringLiteral("Errore imprevisto."), MB_OK | MB_ICONERROR);
  }
}

bool ZfTry(const std::function<void()> &work) {
  try {
    work();
    return true;
  } catch (...) {
    ZfHandleException();
    return false;
  }
}
