#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

/// A TCP proxy on loopback between the program and a Firebird server, counting round trips and adding a delay.
///
/// A round trip is the client writing and the server answering: every time the server sends after the client has
/// sent since the server's last answer, one trip is counted. The server's answers are held back by the delay before
/// they reach the client, as a link with that round-trip time would do. Each accepted connection gets a thread.
class BenchProxy {
 public:
  /// Listens on 127.0.0.1 (a free port) and forwards to the server's port on 127.0.0.1.
  explicit BenchProxy(int serverPort);
  ~BenchProxy();
  BenchProxy(const BenchProxy &) = delete;
  BenchProxy &operator=(const BenchProxy &) = delete;

  int Port() const { return port; }
  /// "127.0.0.1/port": the server's address as the program should name it.
  QString Address() const { return QStringLiteral("127.0.0.1/%1").arg(port); }
  void SetDelayMs(double ms) { delayUs = qint64(ms * 1000); }
  /// Round trips of every connection since the last Reset.
  long long Trips() const { return trips; }
  void Reset() { trips = 0; }

 private:
  void acceptLoop();
  void relay(int client, int server);

  int serverPort;
  int port = 0;
  int listener = -1;
  int wake[2] = {-1, -1};
  std::atomic<bool> stopping{false};
  std::atomic<long long> trips{0};
  std::atomic<qint64> delayUs{0};
  std::thread acceptor;
  std::vector<std::thread> relays;
};
