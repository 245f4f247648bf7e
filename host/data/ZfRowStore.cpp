#include "host/data/ZfRowStore.h"

#include "host/db/ZfDecimal.h"
#include "host/db/ZfWallClock.h"

#include <QDateTime>
#include <atomic>

namespace {

// An array in chunks of 4096 elements: growing never copies what is stored, and the first chunk starts small.
template <typename T>
class Chunked {
 public:
  static constexpr size_t shift = 12;
  static constexpr size_t chunkSize = size_t(1) << shift;

  void push(const T &v) {
    if ((count >> shift) == chunks.size()) {
      chunks.emplace_back();
      if (chunks.size() > 1) chunks.back().reserve(chunkSize);
    }
    chunks.back().push_back(v);
    ++count;
  }
  T &operator[](size_t i) { return chunks[i >> shift][i & (chunkSize - 1)]; }
  const T &operator[](size_t i) const { return chunks[i >> shift][i & (chunkSize - 1)]; }
  size_t bytes() const {
    size_t total = chunks.capacity() * sizeof(std::vector<T>);
    for (const std::vector<T> &c : chunks) total += c.capacity() * sizeof(T);
    return total;
  }

 private:
  std::vector<std::vector<T>> chunks;
  size_t count = 0;
};

// Texts as a length (7 bits per byte) followed by their UTF-8 bytes, in chunks of 64 KiB that a text never
// straddles; a text is addressed by chunk << 16 | offset.
class TextPool {
 public:
  static constexpr uint32_t chunkBytes = 1u << 16;

  uint32_t add(const QString &s) {
    scratch.clear();
    bool ascii = true;
    for (QChar c : s) {
      if (c.unicode() >= 0x80) {
        ascii = false;
        break;
      }
      scratch.push_back(char(c.unicode()));
    }
    if (!ascii) {
      const QByteArray utf8 = s.toUtf8();
      scratch.assign(utf8.constData(), utf8.constData() + utf8.size());
    }
    char head[5];
    int headLength = 0;
    uint32_t length = uint32_t(scratch.size());
    do {
      head[headLength] = char(length & 0x7F);
      length >>= 7;
      if (length) head[headLength] = char(head[headLength] | 0x80);
      ++headLength;
    } while (length);
    const size_t need = size_t(headLength) + scratch.size();
    if (need > chunkBytes) {
      // Longer than a chunk: its own chunk, and the next text starts another.
      chunks.emplace_back();
      chunks.back().reserve(need);
    } else if (chunks.empty() || chunks.back().size() + need > chunkBytes) {
      chunks.emplace_back();
      if (chunks.size() > 1) chunks.back().reserve(chunkBytes);
    }
    std::vector<char> &chunk = chunks.back();
    const uint32_t at = uint32_t((chunks.size() - 1) << 16) | uint32_t(chunk.size());
    chunk.insert(chunk.end(), head, head + headLength);
    chunk.insert(chunk.end(), scratch.begin(), scratch.end());
    if (need > chunkBytes) chunks.emplace_back();
    return at;
  }

  QString get(uint32_t at) const {
    const std::vector<char> &chunk = chunks[at >> 16];
    size_t p = at & 0xFFFF;
    uint32_t length = 0;
    int bits = 0;
    for (;;) {
      const unsigned char b = static_cast<unsigned char>(chunk[p++]);
      length |= uint32_t(b & 0x7F) << bits;
      if (!(b & 0x80)) break;
      bits += 7;
    }
    return QString::fromUtf8(chunk.data() + p, qsizetype(length));
  }

  size_t bytes() const {
    size_t total = chunks.capacity() * sizeof(std::vector<char>) + scratch.capacity();
    for (const std::vector<char> &c : chunks) total += c.capacity();
    return total;
  }

 private:
  std::vector<std::vector<char>> chunks;
  std::vector<char> scratch;
};

enum class Storage { I32, I64, F64, U8, Text, Variant, Decimal };

Storage storageOf(TZfFieldType type) {
  switch (type) {
    case TZfFieldType::Integer:
    case TZfFieldType::Date:
    case TZfFieldType::Time:
      return Storage::I32;
    case TZfFieldType::Largeint:
    case TZfFieldType::DateTime:
      return Storage::I64;
    case TZfFieldType::Float:
      return Storage::F64;
    case TZfFieldType::Boolean:
      return Storage::U8;
    case TZfFieldType::String:
      return Storage::Text;
    default:
      return Storage::Variant;
  }
}

constexpr qint64 msecsPerDay = 86400000;

}  // namespace

struct TZfRowStore::Column {
  TZfFieldType type;
  Storage storage;
  int decimals = -1;
  Chunked<int32_t> i32;
  Chunked<int64_t> i64;
  Chunked<double> f64;
  Chunked<uint8_t> u8;
  Chunked<uint32_t> text;
  Chunked<QVariant> variants;
  TextPool pool;
  std::vector<uint64_t> nulls;

  Column(TZfFieldType type, int decimals)
      : type(type), storage(decimals >= 0 ? Storage::Decimal : storageOf(type)), decimals(decimals) {}

  int64_t scaled(const QVariant &v) const {
    qint64 x = 0;
    ZfDecimal::ToScaled(ZfDecimal::Text(v), decimals, &x);
    return x;
  }

  bool null(int row) const { return (nulls[size_t(row) >> 6] >> (row & 63)) & 1u; }
  void setNull(int row, bool isNull) {
    if (size_t(row >> 6) >= nulls.size()) nulls.resize(size_t(row >> 6) + 1, 0);
    const uint64_t bit = uint64_t(1) << (row & 63);
    nulls[size_t(row) >> 6] = isNull ? (nulls[size_t(row) >> 6] | bit) : (nulls[size_t(row) >> 6] & ~bit);
  }
};

TZfRowStore::TZfRowStore(const std::vector<TZfFieldType> &types, const std::vector<int> &decimals) {
  static std::atomic<quint64> serials{0};
  serial = ++serials;
  for (size_t i = 0; i < types.size(); ++i)
    columns.push_back(std::make_unique<Column>(
        types[i], types[i] == TZfFieldType::Float && i < decimals.size() ? decimals[i] : -1));
}

TZfRowStore::~TZfRowStore() = default;

TZfFieldType TZfRowStore::Type(int column) const { return columns[size_t(column)]->type; }

void TZfRowStore::appendValue(Column &c, const QVariant &v) {
  const bool isNull = v.isNull();
  c.setNull(rows, isNull);
  switch (c.storage) {
    case Storage::I32: {
      int32_t x = 0;
      if (!isNull) {
        if (c.type == TZfFieldType::Date)
          x = int32_t(v.toDate().toJulianDay());
        else if (c.type == TZfFieldType::Time)
          x = v.toTime().msecsSinceStartOfDay();
        else
          x = v.toInt();
      }
      c.i32.push(x);
      break;
    }
    case Storage::I64: {
      int64_t x = 0;
      if (!isNull) {
        if (c.type == TZfFieldType::DateTime) {
          const QDateTime t = v.toDateTime();
          x = t.date().toJulianDay() * msecsPerDay + t.time().msecsSinceStartOfDay();
        } else {
          x = v.toLongLong();
        }
      }
      c.i64.push(x);
      break;
    }
    case Storage::Decimal:
      c.i64.push(isNull ? 0 : c.scaled(v));
      break;
    case Storage::F64:
      c.f64.push(isNull ? 0.0 : v.toDouble());
      break;
    case Storage::U8:
      c.u8.push(!isNull && v.toBool() ? 1 : 0);
      break;
    case Storage::Text:
      c.text.push(isNull ? 0 : c.pool.add(v.toString()));
      break;
    case Storage::Variant:
      c.variants.push(v);
      break;
  }
}

int TZfRowStore::Append(const std::vector<TZfField> &fields) {
  for (size_t i = 0; i < columns.size(); ++i) appendValue(*columns[i], fields[i].Value());
  if (size_t(rows >> 6) >= removed.size()) removed.push_back(0);
  return rows++;
}

int TZfRowStore::Append(const std::vector<QVariant> &values) {
  for (size_t i = 0; i < columns.size(); ++i) appendValue(*columns[i], values[i]);
  if (size_t(rows >> 6) >= removed.size()) removed.push_back(0);
  return rows++;
}

QVariant TZfRowStore::Value(int row, int column) const {
  const Column &c = *columns[size_t(column)];
  if (c.storage == Storage::Variant) return c.variants[size_t(row)];
  if (c.null(row)) return ZfNullOf(c.type);
  const size_t r = size_t(row);
  switch (c.storage) {
    case Storage::I32:
      if (c.type == TZfFieldType::Date) return QDate::fromJulianDay(c.i32[r]);
      if (c.type == TZfFieldType::Time) return QTime::fromMSecsSinceStartOfDay(c.i32[r]);
      return int(c.i32[r]);
    case Storage::I64:
      if (c.type == TZfFieldType::DateTime) {
        const int64_t x = c.i64[r];
        return ZfWallClock(QDate::fromJulianDay(x / msecsPerDay), QTime::fromMSecsSinceStartOfDay(int(x % msecsPerDay)));
      }
      return qlonglong(c.i64[r]);
    case Storage::Decimal:
      return ZfDecimal::FromScaled(c.i64[r], c.decimals);
    case Storage::F64:
      return c.f64[r];
    case Storage::U8:
      return bool(c.u8[r]);
    case Storage::Text:
      return c.pool.get(c.text[r]);
    case Storage::Variant:
      break;
  }
  return {};
}

bool TZfRowStore::IsNull(int row, int column) const {
  const Column &c = *columns[size_t(column)];
  return c.storage == Storage::Variant ? c.variants[size_t(row)].isNull() : c.null(row);
}

void TZfRowStore::writeValue(Column &c, int row, const QVariant &v) {
  const bool isNull = v.isNull();
  c.setNull(row, isNull);
  const size_t r = size_t(row);
  switch (c.storage) {
    case Storage::I32:
      if (isNull) break;
      if (c.type == TZfFieldType::Date)
        c.i32[r] = int32_t(v.toDate().toJulianDay());
      else if (c.type == TZfFieldType::Time)
        c.i32[r] = v.toTime().msecsSinceStartOfDay();
      else
        c.i32[r] = v.toInt();
      break;
    case Storage::I64:
      if (isNull) break;
      if (c.type == TZfFieldType::DateTime) {
        const QDateTime t = v.toDateTime();
        c.i64[r] = t.date().toJulianDay() * msecsPerDay + t.time().msecsSinceStartOfDay();
      } else {
        c.i64[r] = v.toLongLong();
      }
      break;
    case Storage::Decimal:
      if (!isNull) c.i64[r] = c.scaled(v);
      break;
    case Storage::F64:
      if (!isNull) c.f64[r] = v.toDouble();
      break;
    case Storage::U8:
      if (!isNull) c.u8[r] = v.toBool() ? 1 : 0;
      break;
    case Storage::Text:
      // The old text stays in the pool: edits are few, and the pool never moves.
      if (!isNull) c.text[r] = c.pool.add(v.toString());
      break;
    case Storage::Variant:
      c.variants[r] = v;
      break;
  }
}

void TZfRowStore::SetValue(int row, int column, const QVariant &value) {
  writeValue(*columns[size_t(column)], row, value);
}

void TZfRowStore::Remove(int row) { removed[size_t(row) >> 6] |= uint64_t(1) << (row & 63); }

bool TZfRowStore::Removed(int row) const { return (removed[size_t(row) >> 6] >> (row & 63)) & 1u; }

size_t TZfRowStore::MemoryUsage() const {
  size_t total = sizeof(*this) + removed.capacity() * sizeof(uint64_t) + columns.capacity() * sizeof(void *);
  for (const auto &c : columns) {
    total += sizeof(Column) + c->nulls.capacity() * sizeof(uint64_t) + c->i32.bytes() + c->i64.bytes() +
             c->f64.bytes() + c->u8.bytes() + c->text.bytes() + c->variants.bytes() + c->pool.bytes();
  }
  return total;
}
