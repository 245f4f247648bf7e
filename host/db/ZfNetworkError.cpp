#include "host/db/ZfNetworkError.h"

#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ibase.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool has(const std::vector<intptr_t> &codes, intptr_t code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// errno of one connection attempt to one address; 0 when it connected.
int tryConnect(const addrinfo *address, int timeoutMs) {
  const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          address->ai_protocol);
  if (fd < 0) return errno;
  int error = 0;
  if (::connect(fd, address->ai_addr, address->ai_addrlen) != 0) {
    error = errno;
    if (error == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      const int ready = ::poll(&p, 1, timeoutMs);
      if (ready == 0) {
        error = ETIMEDOUT;
      } else if (ready < 0) {
        error = errno;
      } else {
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
      }
    }
  }
  ::close(fd);
  return error;
}

}  // namespace

TZfServerAddress TZfServerAddress::Parse(const QString &database) {
  static const QRegularExpression form(QStringLiteral("^([^/:]+)(?:/([^/:]+))?:(.*)$"));
  TZfServerAddress address;
  const QRegularExpressionMatch m = form.match(database);
  if (!m.hasMatch()) return address;
  address.host = m.captured(1);
  bool numeric = false;
  const int port = m.captured(2).toInt(&numeric);
  if (numeric) address.port = port;
  address.path = m.captured(3);
  return address;
}

QString TZfServerAddress::Shown() const { return QStringLiteral("%1 (porta %2)").arg(host).arg(port); }

QString ZfServerUnreachable(const TZfServerAddress &server, int timeoutMs) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo *found = nullptr;
  const QByteArray host = server.host.toUtf8();
  const QByteArray port = QByteArray::number(server.port);
  if (::getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0 || !found)
    return QStringLiteral("il server %1 non è stato trovato: il nome del computer è sconosciuto. Controllare il "
                          "nome del server.")
        .arg(server.host);
  int error = 0;
  for (const addrinfo *a = found; a; a = a->ai_next) {
    error = tryConnect(a, timeoutMs);
    if (error == 0) break;
  }
  ::freeaddrinfo(found);
  switch (error) {
    case 0:
      return {};
    case ECONNREFUSED:
      return QStringLiteral("il server %1 rifiuta la connessione: Firebird non è in ascolto su quella porta, oppure "
                            "il servizio è fermo.")
          .arg(server.Shown());
    case ETIMEDOUT:
      return QStringLiteral("il server %1 non risponde: tempo scaduto dopo %2 secondi. Controllare la rete e "
                            "che il computer sia acceso.")
          .arg(server.Shown())
          .arg(std::max(1, timeoutMs / 1000));
    default:
      return QStringLiteral("il server %1 non è raggiungibile (%2). Controllare la rete.")
          .arg(server.Shown(), QString::fromLocal8Bit(::strerror(error)));
  }
}

QString ZfServerFailure(const TZfServerAddress &server, const std::vector<intptr_t> &codes, int elapsedMs,
                        int connectTimeoutSeconds) {
  if (has(codes, isc_login))
    return QStringLiteral("nome utente o password non validi per il server %1.").arg(server.Shown());
  if (has(codes, isc_net_lookup_err))
    return QStringLiteral("il server %1 non è stato trovato: il nome del computer è sconosciuto. Controllare il "
                          "nome del server.")
        .arg(server.host);
  // A port that accepts the connection but never answers ends with a rejection once the wait is over.
  if (has(codes, isc_connect_reject) && elapsedMs >= connectTimeoutSeconds * 1000 - 500)
    return QStringLiteral("il server %1 non risponde: tempo scaduto dopo %2 secondi. Il programma in ascolto su "
                          "quella porta non è Firebird, oppure il server è bloccato.")
        .arg(server.Shown())
        .arg(connectTimeoutSeconds);
  if (has(codes, isc_connect_reject))
    return QStringLiteral("il server %1 ha rifiutato la connessione: versione di Firebird o impostazioni di "
                          "cifratura non compatibili.")
        .arg(server.Shown());
  if (has(codes, isc_net_connect_err) || has(codes, isc_net_connect_listen_err)) {
    const QString why = ZfServerUnreachable(server, 3000);
    return why.isEmpty() ? QStringLiteral("il server %1 non accetta la connessione.").arg(server.Shown()) : why;
  }
  if (has(codes, isc_network_error) || has(codes, isc_net_read_err) || has(codes, isc_net_write_err) ||
      has(codes, isc_conn_lost))
    return QStringLiteral("la connessione con il server %1 si è interrotta.").arg(server.Shown());
  return {};
}
