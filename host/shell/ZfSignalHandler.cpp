#include "host/shell/ZfSignalHandler.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int pipeFds[2] = {-1, -1};

extern "C" void onSignal(int number) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &byte, 1);
  errno = saved;
}

}  // namespace

TZfSignalHandler::TZfSignalHandler(QObject *parent) : QObject(parent) {
  if (pipeFds[0] < 0 && ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, &TZfSignalHandler::readPipe);
  Install();
}

TZfSignalHandler::~TZfSignalHandler() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

void TZfSignalHandler::Install() {
  if (pipeFds[1] < 0) return;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

void TZfSignalHandler::readPipe() {
  unsigned char byte = 0;
  while (::read(pipeFds[0], &byte, 1) == 1) emit Received(byte);
}
