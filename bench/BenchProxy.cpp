#include "BenchProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtGlobal>
#include <chrono>
#include <cstring>
#include <deque>

namespace {

qint64 nowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

sockaddr_in loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(quint16(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

void noDelay(int fd) {
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

bool sendAll(int fd, const char *data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

// Bytes waiting to be sent on, with the time they may leave.
struct Held {
  qint64 dueUs;
  std::vector<char> bytes;
};

}  // namespace

BenchProxy::BenchProxy(int serverPort) : serverPort(serverPort) {
  listener = ::socket(AF_INET, SOCK_STREAM, 0);
  const int one = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a = loopback(0);
  if (::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(listener, 16) != 0)
    qFatal("proxy: cannot listen on loopback");
  socklen_t length = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr *>(&a), &length);
  port = ntohs(a.sin_port);
  if (::pipe(wake) != 0) qFatal("proxy: no pipe");
  acceptor = std::thread([this] { acceptLoop(); });
}

BenchProxy::~BenchProxy() {
  stopping = true;
  const char c = 0;
  if (::write(wake[1], &c, 1) < 0) qWarning("proxy: cannot wake its threads");
  acceptor.join();
  for (std::thread &t : relays) t.join();
  ::close(listener);
  ::close(wake[0]);
  ::close(wake[1]);
}

void BenchProxy::acceptLoop() {
  while (!stopping) {
    pollfd p[2] = {{listener, POLLIN, 0}, {wake[0], POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) continue;
    if (p[1].revents) return;
    const int client = ::accept(listener, nullptr, nullptr);
    if (client < 0) continue;
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(serverPort);
    if (::connect(server, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
      ::close(client);
      ::close(server);
      continue;
    }
    noDelay(client);
    noDelay(server);
    relays.emplace_back([this, client, server] { relay(client, server); });
  }
}

void BenchProxy::relay(int client, int server) {
  std::deque<Held> toClient;  // the server's answers, held back by the delay
  bool clientSpoke = false;
  bool clientOpen = true;
  std::vector<char> buffer(256 * 1024);
  while (!stopping) {
    int timeout = -1;
    if (!toClient.empty()) timeout = int(std::max<qint64>(0, (toClient.front().dueUs - nowUs() + 999) / 1000));
    pollfd p[3] = {{client, short(clientOpen ? POLLIN : 0), 0}, {server, POLLIN, 0}, {wake[0], POLLIN, 0}};
    if (::poll(p, 3, timeout) < 0) continue;
    if (p[2].revents) break;
    const qint64 now = nowUs();
    while (!toClient.empty() && toClient.front().dueUs <= now) {
      if (!sendAll(client, toClient.front().bytes.data(), toClient.front().bytes.size())) clientOpen = false;
      toClient.pop_front();
    }
    if (clientOpen && (p[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t n = ::recv(client, buffer.data(), buffer.size(), 0);
      if (n <= 0) break;
      clientSpoke = true;
      if (!sendAll(server, buffer.data(), size_t(n))) break;
    }
    if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t n = ::recv(server, buffer.data(), buffer.size(), 0);
      if (n <= 0) {
        while (!toClient.empty()) {  // what the server said last still reaches the client
          sendAll(client, toClient.front().bytes.data(), toClient.front().bytes.size());
          toClient.pop_front();
        }
        break;
      }
      if (clientSpoke) {
        ++trips;
        clientSpoke = false;
      }
      toClient.push_back({now + delayUs, std::vector<char>(buffer.data(), buffer.data() + n)});
    }
  }
  ::close(client);
  ::close(server);
}
