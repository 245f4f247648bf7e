#include "host/db/ZfEventListener.h"

#include "host/db/ZfFirebird.h"
#include "host/db/ZfSQLConnection.h"

#include <atomic>
#include <mutex>

using namespace Firebird;

/// What the engine's thread and the listener share: the listener, as long as it lives.
struct TZfEventListener::Shared {
  std::mutex lock;
  TZfEventListener *owner = nullptr;
};

namespace {

/// One queued wait; the engine calls it once, from its own thread, when a name is posted or the wait fails.
class Callback final : public IEventCallbackImpl<Callback, CheckStatusWrapper> {
 public:
  Callback(std::shared_ptr<TZfEventListener::Shared> shared, quint64 generation)
      : shared(std::move(shared)), generation(generation) {}

  void addRef() override { ++references; }
  int release() override {
    const int left = --references;
    if (left == 0) delete this;
    return left;
  }

  void eventCallbackFunction(unsigned length, const unsigned char *events) override {
    addRef();  // the listener may let it go before this returns
    const QByteArray counts =
        events && length ? QByteArray(reinterpret_cast<const char *>(events), int(length)) : QByteArray();
    {
      const std::lock_guard<std::mutex> guard(shared->lock);
      if (TZfEventListener *owner = shared->owner)
        QMetaObject::invokeMethod(
            owner, [owner, generation = generation, counts] { owner->Delivered(generation, counts); },
            Qt::QueuedConnection);
    }
    release();
  }

 private:
  std::shared_ptr<TZfEventListener::Shared> shared;
  quint64 generation;
  std::atomic<int> references{1};
};

// The event block of the client library: a version byte, then each name with its length and a 4-byte count.
QByteArray eventBlock(const QStringList &names) {
  QByteArray block(1, char(1));
  for (const QString &name : names) {
    const QByteArray n = name.toUtf8().left(255);
    block.append(char(n.size())).append(n).append(4, '\0');
  }
  return block;
}

quint32 countAt(const QByteArray &block, qsizetype at) {
  const auto *p = reinterpret_cast<const unsigned char *>(block.constData() + at);
  return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

}  // namespace

TZfEventListener::TZfEventListener(TZfSQLConnection *connection, QObject *parent)
    : QObject(parent), connection(connection), shared(std::make_shared<Shared>()) {
  shared->owner = this;
}

TZfEventListener::~TZfEventListener() {
  {
    const std::lock_guard<std::mutex> guard(shared->lock);
    shared->owner = nullptr;
  }
  Stop();
}

void TZfEventListener::Listen(const QStringList &wanted) {
  Stop();
  names = wanted;
  if (names.isEmpty()) return;
  block = eventBlock(names);
  queue();
}

void TZfEventListener::Stop() {
  ++generation;  // a delivery already on its way is of the wait that ends here
  if (!events) return;
  ZfFb::Status st;
  events->cancel(&st);
  if (st.failed()) events->release();
  forgetWait();
}

void TZfEventListener::queue() {
  ++generation;
  auto *queued = new Callback(shared, generation);
  ZfFb::Status st;
  IEvents *wait = connection->Attachment()->queEvents(&st, queued, unsigned(block.size()),
                                                      reinterpret_cast<const unsigned char *>(block.constData()));
  if (st.failed()) {
    queued->release();
    st.check();
  }
  events = wait;
  callback = queued;
}

void TZfEventListener::forgetWait() {
  events = nullptr;
  // Kept until the wait is over: the engine may call it until then.
  if (callback) callback->release();
  callback = nullptr;
}

void TZfEventListener::Delivered(quint64 of, const QByteArray &counts) {
  if (of != generation || !events) return;
  // The wait is over once delivered: its interface is let go and a new one queued with the counts just seen.
  events->release();
  forgetWait();
  if (counts.size() != block.size()) {
    lost(QStringLiteral("la base dati non risponde più."));
    return;
  }
  QHash<QString, int> posted;
  qsizetype at = 1;
  for (const QString &name : std::as_const(names)) {
    at += 1 + static_cast<unsigned char>(block.at(at));
    const quint32 now = countAt(counts, at), before = countAt(block, at);
    if (now != before) posted.insert(name, int(now > before ? now - before : now));
    at += 4;
  }
  block = counts;
  try {
    queue();
  } catch (const EZfError &error) {
    lost(error.Message());
  }
  if (!posted.isEmpty()) emit Posted(posted);
}

void TZfEventListener::lost(const QString &reason) {
  Stop();
  emit Lost(reason);
}
