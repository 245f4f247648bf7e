#include "host/db/ZfStatementCache.h"

#include "host/db/ZfFirebird.h"

using namespace Firebird;

ZfPrepared::~ZfPrepared() {
  for (IMessageMetadata **m : {&engineInput, &output, &input})
    if (*m) {
      (*m)->release();
      *m = nullptr;
    }
  if (statement) {
    ZfFb::Status st;
    statement->free(&st);
    if (st.failed()) statement->release();
    statement = nullptr;
  }
}

std::unique_ptr<ZfPrepared> ZfStatementCache::Take(const QString &text) {
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->text == text) {
      std::unique_ptr<ZfPrepared> prepared = std::move(it->prepared);
      entries.erase(it);
      return prepared;
    }
  }
  return nullptr;
}

void ZfStatementCache::Give(const QString &text, std::unique_ptr<ZfPrepared> prepared) {
  if (!prepared || prepared->generation != generation) return;  // prepared before the schema changed
  entries.push_front({text, std::move(prepared)});
  while (entries.size() > capacity) entries.pop_back();
}

void ZfStatementCache::Clear() {
  entries.clear();
  ++generation;
}
