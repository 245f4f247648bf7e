#include "host/db/ZfFirebird.h"

#include "host/db/ZfEmbeddedEngine.h"
#include "host/db/ZfMaintenance.h"

#include <QCoreApplication>
#include <ibase.h>

using namespace Firebird;

namespace ZfFb {

IMaster *master() {
  static IMaster *instance = [] {
    // The embedded root and lock directory must be set before the client library reads its configuration.
    TZfEmbeddedEngine::Prepare();
    return fb_get_master_interface();
  }();
  return instance;
}

IUtil *util() {
  static IUtil *instance = master()->getUtilInterface();
  return instance;
}

IProvider *provider() {
  static IProvider *instance = master()->getDispatcher();
  return instance;
}

Status::Status() : status(master()->getStatus()), wrapper(status) {}

Status::~Status() { status->dispose(); }

void Status::check(const QString &statement) {
  if (failed()) {
    EZfError error = errorFromStatus(&wrapper, statement);
    wrapper.init();
    throw error;
  }
}

std::vector<intptr_t> gdsCodes(const intptr_t *vector) {
  std::vector<intptr_t> codes;
  if (!vector) return codes;
  const intptr_t *p = vector;
  while (*p != isc_arg_end) {
    const intptr_t arg = *p++;
    if (arg == isc_arg_gds) {
      codes.push_back(*p++);
    } else if (arg == isc_arg_cstring) {
      p += 2;
    } else {
      ++p;
    }
  }
  return codes;
}

namespace {

bool has(const std::vector<intptr_t> &codes, intptr_t code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

struct Classified {
  TZfErrorKind kind;
  QString message;
};

Classified classify(const std::vector<intptr_t> &codes, const QString &text) {
  using K = TZfErrorKind;
  if (has(codes, isc_lock_conflict) || has(codes, isc_update_conflict) || has(codes, isc_deadlock) ||
      has(codes, isc_lock_timeout))
    return {K::LockConflict,
            QStringLiteral("Un altro utente sta modificando gli stessi dati. Riprovare tra qualche istante.")};
  if (has(codes, isc_unique_key_violation) || has(codes, isc_no_dup))
    return {K::UniqueViolation, QStringLiteral("Esiste già un dato con lo stesso valore: il salvataggio non è possibile.")};
  if (has(codes, isc_foreign_key))
    return {K::ForeignKeyViolation,
            QStringLiteral("Il dato è collegato ad altri dati: l'operazione non è possibile.")};
  if (has(codes, isc_check_constraint) || has(codes, isc_not_valid))
    return {K::CheckViolation, QStringLiteral("Un valore non rispetta le regole della base dati.")};
  if (has(codes, isc_string_truncation))
    return {K::StringTooLong, QStringLiteral("Un testo è più lungo di quanto la base dati possa contenere.")};
  if (has(codes, isc_network_error) || has(codes, isc_net_read_err) || has(codes, isc_net_write_err) ||
      has(codes, isc_conn_lost) || has(codes, isc_lost_db_connection) || has(codes, isc_att_shutdown) ||
      has(codes, isc_shutdown))
    return {K::ConnectionLost,
            QStringLiteral("La connessione con la base dati si è interrotta o il server non è raggiungibile.")};
  if (has(codes, isc_cancelled))
    return {K::General, TZfMaintenance::InterruptedMessage()};
  if (has(codes, isc_login))
    return {K::LoginFailed, QStringLiteral("Nome utente o password non validi.")};
  if (has(codes, isc_no_priv))
    return {K::NoPermission, QStringLiteral("L'utente non ha i permessi per questa operazione.")};
  if (has(codes, isc_bad_db_format) || has(codes, isc_db_corrupt) || has(codes, isc_badodsver) ||
      has(codes, isc_wrong_ods))
    return {K::DatabaseDamaged,
            QStringLiteral("Il file non è una base dati valida oppure è danneggiato.")};
  if (has(codes, isc_io_error) || has(codes, isc_io_open_err)) {
    if (text.contains(QLatin1String("No such file")))
      return {K::DatabaseMissing, QStringLiteral("La base dati non esiste.")};
    // A full disk or a used-up quota: the file is sound, the write had no room.
    if (text.contains(QLatin1String("No space left")) || text.contains(QLatin1String("quota exceeded")) ||
        text.contains(QLatin1String("File too large")))
      return {K::General, QStringLiteral("Il disco della base dati è pieno (o è finito lo spazio concesso "
                                         "all'utente): la modifica non è stata salvata. Liberare spazio sul disco e "
                                         "riprovare.")};
    if (text.contains(QLatin1String("Permission denied")) || text.contains(QLatin1String("Read-only file system")))
      return {K::NoPermission, QStringLiteral("Il file della base dati non si può scrivere: mancano i permessi o il "
                                              "disco è in sola lettura.")};
    if (text.contains(QLatin1String("busy")) || text.contains(QLatin1String("lock")) ||
        text.contains(QLatin1String("in use")))
      return {K::DatabaseInUse,
              QStringLiteral("La base dati è già aperta da un altro programma in modo esclusivo.")};
    return {K::DatabaseDamaged, QStringLiteral("Il file della base dati non si può leggere.")};
  }
  if (has(codes, isc_arith_except) || has(codes, 335544334L /* convert_error */))
    return {K::ConversionError, QStringLiteral("Un valore non è del tipo atteso dalla base dati.")};
  if (has(codes, isc_dsql_error))
    return {K::SqlError, QStringLiteral("La base dati ha rifiutato un'istruzione.")};
  return {K::General, QStringLiteral("Errore della base dati.")};
}

}  // namespace

EZfError errorFromStatus(IStatus *status, const QString &statement) {
  char buffer[2048];
  util()->formatStatus(buffer, sizeof buffer, status);
  const QString text = QString::fromUtf8(buffer).trimmed();
  const std::vector<intptr_t> codes = gdsCodes(status->getErrors());
  const Classified c = classify(codes, text);
  const int number = codes.empty() ? 0 : int(codes.front());
  return EZfError(c.message, number, c.kind, statement, text);
}

Xpb::Xpb(unsigned kind, const unsigned char *initial, unsigned length) {
  Status st;
  builder = util()->getXpbBuilder(&st, kind, initial, length);
  st.check();
}

Xpb::~Xpb() { builder->dispose(); }

Xpb &Xpb::tag(unsigned char t) {
  Status st;
  builder->insertTag(&st, t);
  st.check();
  return *this;
}

Xpb &Xpb::integer(unsigned char t, int value) {
  Status st;
  builder->insertInt(&st, t, value);
  st.check();
  return *this;
}

Xpb &Xpb::string(unsigned char t, const QByteArray &value) {
  Status st;
  builder->insertBytes(&st, t, value.constData(), unsigned(value.size()));
  st.check();
  return *this;
}

const unsigned char *Xpb::buffer() {
  Status st;
  const unsigned char *b = builder->getBuffer(&st);
  st.check();
  return b;
}

unsigned Xpb::length() {
  Status st;
  const unsigned l = builder->getBufferLength(&st);
  st.check();
  return l;
}

}  // namespace ZfFb
