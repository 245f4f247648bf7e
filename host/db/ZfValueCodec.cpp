#include "host/db/ZfValueCodec.h"

#include "host/db/ZfDecimal.h"
#include "host/db/ZfFirebird.h"
#include "host/db/ZfWallClock.h"

#include <QStringList>
#include <ibase.h>

#include <algorithm>
#include <cstring>
#include <cmath>

using namespace Firebird;

namespace ZfCodec {

namespace {

constexpr unsigned charsetOctets = 1;
constexpr unsigned charsetUtf8 = 4;
constexpr unsigned maxVarchar = 32765;

unsigned bytesPerChar(unsigned charSet) {
  switch (charSet) {
    case 3: return 3;   // UNICODE_FSS
    case 4: return 4;   // UTF8
    default: return 1;
  }
}

TZfFieldType fieldTypeOf(const Column &c) {
  switch (c.type) {
    case SQL_VARYING:
    case SQL_TEXT: return c.charSet == charsetOctets ? TZfFieldType::Blob : TZfFieldType::String;
    case SQL_SHORT:
    case SQL_LONG: return c.scale == 0 ? TZfFieldType::Integer : TZfFieldType::Float;
    case SQL_INT64: return c.scale == 0 ? TZfFieldType::Largeint : TZfFieldType::Float;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return TZfFieldType::Float;
    case SQL_TYPE_DATE: return TZfFieldType::Date;
    case SQL_TIMESTAMP: return TZfFieldType::DateTime;
    case SQL_TYPE_TIME: return TZfFieldType::Time;
    case SQL_BLOB: return c.subType == 1 ? TZfFieldType::Memo : TZfFieldType::Blob;
    case SQL_BOOLEAN: return TZfFieldType::Boolean;
    default: return TZfFieldType::Unknown;
  }
}

EZfError conversionError(const TZfParam &p, const QString &statement) {
  return EZfError(QStringLiteral("Il valore \"%1\" non è valido per il dato %2.").arg(p.Value().toString(), p.Name()),
                  0, TZfErrorKind::ConversionError, statement);
}

// A text as UTF-8. Half of a surrogate pair (pasted from a broken file or another program) has no UTF-8 form and
// would be stored as "?": the value is refused instead, so the user sees it and nothing changes.
QByteArray utf8Of(const TZfParam &p, const QString &statement) {
  const QString text = p.Value().toString();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      ++i;
      continue;
    }
    if (c.isSurrogate())
      throw EZfError(QStringLiteral("Il dato %1 contiene un carattere non valido (un mezzo carattere Unicode, alla "
                                    "posizione %2): toglierlo o riscriverlo, poi salvare di nuovo.")
                         .arg(p.Name())
                         .arg(i + 1),
                     0, TZfErrorKind::ConversionError, statement);
  }
  return text.toUtf8();
}

TZfFieldType typeOfVariant(const QVariant &v, unsigned engineType) {
  switch (v.metaType().id()) {
    case QMetaType::Bool: return engineType == SQL_BOOLEAN ? TZfFieldType::Boolean : TZfFieldType::Integer;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return TZfFieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong: return TZfFieldType::Largeint;
    case QMetaType::Double:
    case QMetaType::Float: return TZfFieldType::Float;
    case QMetaType::QDate: return TZfFieldType::Date;
    case QMetaType::QDateTime: return TZfFieldType::DateTime;
    case QMetaType::QTime: return TZfFieldType::Time;
    case QMetaType::QByteArray: return TZfFieldType::Blob;
    default: return TZfFieldType::String;
  }
}

unsigned capacityFor(qsizetype bytes) {
  unsigned cap = 64;
  while (cap < unsigned(bytes)) cap *= 2;
  return std::min(cap, maxVarchar);
}

QDate toDate(const TZfParam &p, const QString &statement) {
  const QVariant &v = p.Value();
  QDate d;
  if (v.metaType() == QMetaType::fromType<QDateTime>()) d = v.toDateTime().date();
  else if (v.metaType() == QMetaType::fromType<QDate>()) d = v.toDate();
  else {
    const QString s = v.toString().trimmed();
    d = QDate::fromString(s, Qt::ISODate);
    if (!d.isValid()) d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
  }
  if (!d.isValid() || d.year() < 1 || d.year() > 9999) throw conversionError(p, statement);
  return d;
}

// A date and time of day as written, whatever time zone the value names.
QDateTime toDateTime(const TZfParam &p, const QString &statement) {
  const QVariant &v = p.Value();
  QDateTime t;
  if (v.metaType() == QMetaType::fromType<QDate>()) t = ZfWallClock(v.toDate());
  else if (v.metaType() == QMetaType::fromType<QDateTime>()) t = ZfWallClock(v.toDateTime());
  else t = ZfWallClockFromString(v.toString());
  if (!t.isValid() || t.date().year() < 1 || t.date().year() > 9999) throw conversionError(p, statement);
  return t;
}

bool isScaledInteger(const Column &c) {
  return (c.type == SQL_SHORT || c.type == SQL_LONG || c.type == SQL_INT64) && c.scale < 0;
}

ISC_QUAD writeBlob(Input &in, const QByteArray &bytes, bool text, const QString &statement) {
  ZfFb::Status st;
  ISC_QUAD id{};
  // Text goes in as UTF-8 text, so the engine stores it as the column's own text.
  const unsigned char textBpb[] = {isc_bpb_version1,
                                   isc_bpb_source_type, 1, 1,
                                   isc_bpb_target_type, 1, 1,
                                   isc_bpb_source_interp, 1, static_cast<unsigned char>(charsetUtf8),
                                   isc_bpb_target_interp, 1, static_cast<unsigned char>(charsetUtf8)};
  IBlob *blob = in.attachment->createBlob(&st, in.transaction, &id, text ? sizeof textBpb : 0, text ? textBpb : nullptr);
  st.check(statement);
  for (qsizetype at = 0; at < bytes.size(); at += 32767) {
    const unsigned chunk = unsigned(std::min<qsizetype>(32767, bytes.size() - at));
    blob->putSegment(&st, chunk, bytes.constData() + at);
    if (st.failed()) {
      EZfError e = ZfFb::errorFromStatus(&st, statement);
      st.clear();
      blob->cancel(&st);
      throw e;
    }
  }
  blob->close(&st);
  st.check(statement);
  return id;
}

QByteArray readBlob(IAttachment *attachment, ITransaction *transaction, ISC_QUAD id) {
  ZfFb::Status st;
  IBlob *blob = attachment->openBlob(&st, transaction, &id, 0, nullptr);
  st.check();
  QByteArray out;
  char chunk[32768];
  for (;;) {
    unsigned got = 0;
    const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
    if (st.failed()) {
      EZfError e = ZfFb::errorFromStatus(&st, {});
      st.clear();
      blob->close(&st);
      throw e;
    }
    out.append(chunk, int(got));
    if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT) break;
  }
  blob->close(&st);
  return out;
}

ISC_DATE encodeDate(const QDate &d) { return ZfFb::util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day())); }

ISC_TIME encodeTime(const QTime &t) {
  return ZfFb::util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()), unsigned(t.msec() * 10));
}

QDate decodeDate(ISC_DATE d) {
  unsigned y = 0, m = 0, day = 0;
  ZfFb::util()->decodeDate(d, &y, &m, &day);
  return QDate(int(y), int(m), int(day));
}

QTime decodeTime(ISC_TIME t) {
  unsigned h = 0, m = 0, s = 0, f = 0;
  ZfFb::util()->decodeTime(t, &h, &m, &s, &f);
  return QTime(int(h), int(m), int(s), int(f / 10));
}

template <typename T>
T read(const unsigned char *p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename T>
void write(unsigned char *p, T v) {
  std::memcpy(p, &v, sizeof v);
}

}  // namespace

std::vector<Column> describe(IMessageMetadata *meta) {
  ZfFb::Status st;
  std::vector<Column> columns;
  const unsigned count = meta->getCount(&st);
  st.check();
  for (unsigned i = 0; i < count; ++i) {
    Column c;
    const char *alias = meta->getAlias(&st, i);
    const char *field = meta->getField(&st, i);
    c.name = QString::fromUtf8(alias && *alias ? alias : field);
    c.relation = QString::fromUtf8(meta->getRelation(&st, i));
    c.field = c.relation.isEmpty() ? QString() : QString::fromUtf8(field);
    c.type = meta->getType(&st, i) & ~1u;
    c.subType = meta->getSubType(&st, i);
    c.scale = meta->getScale(&st, i);
    c.length = meta->getLength(&st, i);
    c.charSet = meta->getCharSet(&st, i);
    c.offset = meta->getOffset(&st, i);
    c.nullOffset = meta->getNullOffset(&st, i);
    c.nullable = meta->isNullable(&st, i);
    st.check();
    c.fieldType = fieldTypeOf(c);
    c.size = (c.type == SQL_VARYING || c.type == SQL_TEXT) ? int(c.length / bytesPerChar(c.charSet)) : int(c.length);
    if (isScaledInteger(c)) c.decimals = -c.scale;
    columns.push_back(c);
  }
  return columns;
}

QString declaration(const Column &c) {
  const auto charSet = [&]() -> QString {
    switch (c.charSet) {
      case 0: return QStringLiteral("NONE");
      case 1: return QStringLiteral("OCTETS");
      case 2: return QStringLiteral("ASCII");
      case 3: return QStringLiteral("UNICODE_FSS");
      case 4: return QStringLiteral("UTF8");
      case 21: return QStringLiteral("ISO8859_1");
      default: return {};
    }
  };
  const auto exact = [&](int precision, const char *integer) {
    if (c.scale == 0) return QString::fromLatin1(integer);
    return QStringLiteral("%1(%2,%3)")
        .arg(c.subType == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC"))
        .arg(precision)
        .arg(-c.scale);
  };
  switch (c.type) {
    case SQL_VARYING:
    case SQL_TEXT: {
      const QString set = charSet();
      if (set.isEmpty()) return {};
      return QStringLiteral("%1(%2) CHARACTER SET %3")
          .arg(c.type == SQL_TEXT ? QStringLiteral("CHAR") : QStringLiteral("VARCHAR"))
          .arg(std::max(1u, c.length / bytesPerChar(c.charSet)))
          .arg(set);
    }
    case SQL_SHORT: return exact(4, "SMALLINT");
    case SQL_LONG: return exact(9, "INTEGER");
    case SQL_INT64: return exact(18, "BIGINT");
    case SQL_FLOAT: return QStringLiteral("FLOAT");
    case SQL_DOUBLE: return QStringLiteral("DOUBLE PRECISION");
    case SQL_TYPE_DATE: return QStringLiteral("DATE");
    case SQL_TIMESTAMP: return QStringLiteral("TIMESTAMP");
    case SQL_TYPE_TIME: return QStringLiteral("TIME");
    case SQL_BOOLEAN: return QStringLiteral("BOOLEAN");
    case SQL_BLOB: {
      if (c.subType != 1) return QStringLiteral("BLOB SUB_TYPE %1").arg(c.subType);
      const QString set = charSet();
      return set.isEmpty() ? QString() : QStringLiteral("BLOB SUB_TYPE TEXT CHARACTER SET %1").arg(set);
    }
    default: return {};
  }
}

std::vector<QString> relationAliases(IStatement *statement, unsigned count) {
  std::vector<QString> aliases(count);
  const unsigned char items[] = {isc_info_sql_select, isc_info_sql_describe_vars, isc_info_sql_sqlda_seq,
                                 isc_info_sql_relation_alias, isc_info_sql_describe_end};
  std::vector<unsigned char> buffer(65535, 0);
  ZfFb::Status st;
  statement->getInfo(&st, sizeof items, items, unsigned(buffer.size()), buffer.data());
  if (st.failed()) return aliases;
  const unsigned char *p = buffer.data();
  const unsigned char *end = p + buffer.size();
  const auto length = [](const unsigned char *at) { return unsigned(at[0]) | (unsigned(at[1]) << 8); };
  int sequence = 0;
  while (p < end && *p != isc_info_end && *p != isc_info_truncated) {
    const unsigned char item = *p++;
    if (item == isc_info_sql_select || item == isc_info_sql_describe_end) continue;
    if (p + 2 > end) break;
    const unsigned len = length(p);
    p += 2;
    if (p + len > end) break;
    if (item == isc_info_sql_sqlda_seq) {
      sequence = 0;
      for (unsigned k = 0; k < len; ++k) sequence |= int(p[k]) << (8 * k);
    } else if (item == isc_info_sql_relation_alias && sequence >= 1 && unsigned(sequence) <= count) {
      aliases[size_t(sequence - 1)] = QString::fromUtf8(reinterpret_cast<const char *>(p), int(len));
    }
    p += len;
  }
  return aliases;
}

void bind(Input &in, const std::vector<const TZfParam *> &values, const QString &statement) {
  ZfFb::Status st;
  const unsigned count = unsigned(in.engineColumns->size());

  // What each value travels as; the server converts it to the column's own type.
  std::vector<Slot> shape(count);
  std::vector<QByteArray> texts(count);
  std::vector<TZfFieldType> kinds(count, TZfFieldType::Unknown);
  for (unsigned i = 0; i < count; ++i) {
    const TZfParam &p = *values[i];
    const Column &engineColumn = (*in.engineColumns)[i];
    const unsigned engineType = engineColumn.type;
    const unsigned engineLength = engineColumn.length;
    if (p.IsNull()) {
      shape[i] = {engineType, engineLength, 0};
      continue;
    }
    TZfFieldType kind = p.DataType() != TZfFieldType::Unknown ? p.DataType() : typeOfVariant(p.Value(), engineType);
    if (isScaledInteger(engineColumn) && kind != TZfFieldType::Integer && kind != TZfFieldType::Largeint) {
      // An exact decimal goes as its text, which the server converts without loss (a double would not).
      texts[i] = ZfDecimal::Text(p.Value()).toUtf8();
      if (texts[i].isEmpty()) throw conversionError(p, statement);
      shape[i] = {SQL_VARYING, capacityFor(texts[i].size()), charsetUtf8};
      kinds[i] = TZfFieldType::String;
      continue;
    }
    // A date or time given as text is read here, so a value the database cannot hold is a conversion error.
    if (kind == TZfFieldType::String && (engineType == SQL_TYPE_DATE || engineType == SQL_TIMESTAMP)) {
      static const QStringList serverWords = {QStringLiteral("NOW"), QStringLiteral("TODAY"),
                                              QStringLiteral("TOMORROW"), QStringLiteral("YESTERDAY")};
      if (!serverWords.contains(p.Value().toString().trimmed().toUpper()))
        kind = engineType == SQL_TYPE_DATE ? TZfFieldType::Date : TZfFieldType::DateTime;
    }
    if (engineType == SQL_BLOB) {
      kind = (p.Value().metaType() == QMetaType::fromType<QByteArray>()) ? TZfFieldType::Blob : TZfFieldType::Memo;
      texts[i] = kind == TZfFieldType::Blob ? p.Value().toByteArray() : utf8Of(p, statement);
      shape[i] = {SQL_BLOB, 8, 0};
      kinds[i] = kind;
      continue;
    }
    kinds[i] = kind;
    switch (kind) {
      case TZfFieldType::Integer: shape[i] = {SQL_LONG, 4}; break;
      case TZfFieldType::Largeint: shape[i] = {SQL_INT64, 8}; break;
      case TZfFieldType::Float: shape[i] = {SQL_DOUBLE, 8}; break;
      case TZfFieldType::Date: shape[i] = {SQL_TYPE_DATE, 4}; break;
      case TZfFieldType::DateTime: shape[i] = {SQL_TIMESTAMP, 8}; break;
      case TZfFieldType::Time: shape[i] = {SQL_TYPE_TIME, 4}; break;
      case TZfFieldType::Boolean: shape[i] = {SQL_BOOLEAN, 1}; break;
      default: {
        texts[i] = kind == TZfFieldType::Blob ? p.Value().toByteArray() : utf8Of(p, statement);
        if (texts[i].size() > qsizetype(maxVarchar))
          throw EZfError(QStringLiteral("Un testo è più lungo di quanto la base dati possa contenere."), 0,
                         TZfErrorKind::StringTooLong, statement);
        shape[i] = {SQL_VARYING, capacityFor(texts[i].size()),
                    kind == TZfFieldType::Blob ? charsetOctets : charsetUtf8};
      }
    }
  }

  if (!*in.metadata || shape != *in.shape) {
    IMetadataBuilder *builder = in.engine->getBuilder(&st);
    st.check(statement);
    for (unsigned i = 0; i < count; ++i) {
      if (values[i]->IsNull() || shape[i].type == SQL_BLOB) continue;
      builder->setType(&st, i, shape[i].type);
      builder->setLength(&st, i, shape[i].length);
      builder->setScale(&st, i, 0);
      if (shape[i].type == SQL_VARYING) builder->setCharSet(&st, i, shape[i].charSet);
    }
    IMessageMetadata *meta = builder->getMetadata(&st);
    builder->release();
    st.check(statement);
    if (*in.metadata) (*in.metadata)->release();
    *in.metadata = meta;
    *in.shape = shape;
    *in.columns = describe(meta);
    in.buffer->assign(meta->getMessageLength(&st), 0);
    st.check(statement);
  }

  unsigned char *buf = in.buffer->data();
  for (unsigned i = 0; i < count; ++i) {
    const Column &c = (*in.columns)[i];
    const TZfParam &p = *values[i];
    if (p.IsNull()) {
      write<short>(buf + c.nullOffset, -1);
      continue;
    }
    write<short>(buf + c.nullOffset, 0);
    unsigned char *at = buf + c.offset;
    bool ok = true;
    switch (c.type) {
      case SQL_LONG: {
        const qlonglong v = p.Value().toLongLong(&ok);
        if (!ok || v < INT32_MIN || v > INT32_MAX) throw conversionError(p, statement);
        write<qint32>(at, qint32(v));
        break;
      }
      case SQL_INT64: {
        const qlonglong v = p.Value().toLongLong(&ok);
        if (!ok) throw conversionError(p, statement);
        write<qint64>(at, v);
        break;
      }
      case SQL_DOUBLE: {
        const double v = p.Value().toDouble(&ok);
        if (!ok || !std::isfinite(v)) throw conversionError(p, statement);
        write<double>(at, v);
        break;
      }
      case SQL_TYPE_DATE: write<ISC_DATE>(at, encodeDate(toDate(p, statement))); break;
      case SQL_TIMESTAMP: {
        const QDateTime t = toDateTime(p, statement);
        ISC_TIMESTAMP ts{encodeDate(t.date()), encodeTime(t.time())};
        write<ISC_TIMESTAMP>(at, ts);
        break;
      }
      case SQL_TYPE_TIME: {
        const QTime t = p.Value().toTime();
        if (!t.isValid()) throw conversionError(p, statement);
        write<ISC_TIME>(at, encodeTime(t));
        break;
      }
      case SQL_BOOLEAN: write<FB_BOOLEAN>(at, p.Value().toBool() ? FB_TRUE : FB_FALSE); break;
      case SQL_BLOB: write<ISC_QUAD>(at, writeBlob(in, texts[i], kinds[i] != TZfFieldType::Blob, statement)); break;
      case SQL_VARYING: {
        const QByteArray &bytes = texts[i];
        write<quint16>(at, quint16(bytes.size()));
        std::memcpy(at + 2, bytes.constData(), size_t(bytes.size()));
        break;
      }
      default:
        throw EZfInternalError(QStringLiteral("Tipo di parametro non gestito per %1.").arg(p.Name()), 0,
                               TZfErrorKind::General, statement);
    }
  }
}

void decode(IAttachment *attachment, ITransaction *transaction, const std::vector<Column> &columns,
            const std::vector<unsigned char> &buffer, std::vector<TZfField> &fields) {
  const unsigned char *buf = buffer.data();
  for (size_t i = 0; i < columns.size(); ++i) {
    const Column &c = columns[i];
    TZfField &f = fields[i];
    if (read<short>(buf + c.nullOffset) != 0) {
      f.SetValue(ZfNullOf(c.fieldType));
      continue;
    }
    const unsigned char *at = buf + c.offset;
    const double scale = c.scale > 0 ? std::pow(10.0, c.scale) : 1.0;
    switch (c.type) {
      case SQL_VARYING: {
        const quint16 len = read<quint16>(at);
        const char *data = reinterpret_cast<const char *>(at + 2);
        if (c.charSet == charsetOctets) f.SetValue(QByteArray(data, len));
        else f.SetValue(QString::fromUtf8(data, len));
        break;
      }
      case SQL_TEXT: {
        const char *data = reinterpret_cast<const char *>(at);
        if (c.charSet == charsetOctets) {
          f.SetValue(QByteArray(data, int(c.length)));
        } else {
          qsizetype len = c.length;
          while (len > 0 && data[len - 1] == ' ') --len;
          f.SetValue(QString::fromUtf8(data, len));
        }
        break;
      }
      case SQL_SHORT:
        if (c.scale == 0) f.SetValue(int(read<qint16>(at)));
        else if (c.scale < 0) f.SetValue(ZfDecimal::FromScaled(read<qint16>(at), c.decimals));
        else f.SetValue(read<qint16>(at) * scale);
        break;
      case SQL_LONG:
        if (c.scale == 0) f.SetValue(int(read<qint32>(at)));
        else if (c.scale < 0) f.SetValue(ZfDecimal::FromScaled(read<qint32>(at), c.decimals));
        else f.SetValue(read<qint32>(at) * scale);
        break;
      case SQL_INT64:
        if (c.scale == 0) f.SetValue(qlonglong(read<qint64>(at)));
        else if (c.scale < 0) f.SetValue(ZfDecimal::FromScaled(read<qint64>(at), c.decimals));
        else f.SetValue(double(read<qint64>(at)) * scale);
        break;
      case SQL_FLOAT: f.SetValue(double(read<float>(at))); break;
      case SQL_DOUBLE:
      case SQL_D_FLOAT: f.SetValue(read<double>(at)); break;
      case SQL_TYPE_DATE: f.SetValue(decodeDate(read<ISC_DATE>(at))); break;
      case SQL_TYPE_TIME: f.SetValue(decodeTime(read<ISC_TIME>(at))); break;
      case SQL_TIMESTAMP: {
        const ISC_TIMESTAMP ts = read<ISC_TIMESTAMP>(at);
        f.SetValue(ZfWallClock(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time)));
        break;
      }
      case SQL_BOOLEAN: f.SetValue(read<FB_BOOLEAN>(at) != FB_FALSE); break;
      case SQL_BLOB: {
        const QByteArray bytes = readBlob(attachment, transaction, read<ISC_QUAD>(at));
        if (c.subType == 1) f.SetValue(QString::fromUtf8(bytes));
        else f.SetValue(bytes);
        break;
      }
      default: f.SetValue(QVariant()); break;
    }
  }
}

}  // namespace ZfCodec
