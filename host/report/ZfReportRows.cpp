#include "host/report/ZfReportRows.h"

#include "host/data/ZfDataField.h"
#include "host/db/ZfError.h"

namespace {

// The longest chain of masters a set read walks.
constexpr int maxLevels = 8;

int indexOf(const QStringList &names, const QString &name) {
  for (qsizetype i = 0; i < names.size(); ++i)
    if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

}  // namespace

TZfReportRows::TZfReportRows(TZfReportReader &reader, const QString &name, TZfQueryCollection *own)
    : reader(reader), name(name), own(own) {}

void TZfReportRows::moved() { movedAt = ++reader.clock; }

void TZfReportRows::Open() {
  if (!links.empty()) {
    sync();
    return;
  }
  if (own->Active()) return;
  own->Open();
  moved();
}

void TZfReportRows::First() {
  if (links.empty()) {
    own->First();
  } else {
    sync();
    at = from;
  }
  moved();
}

void TZfReportRows::Next() {
  if (links.empty()) {
    own->Next();
  } else {
    sync();
    if (at < to) ++at;
  }
  moved();
}

bool TZfReportRows::Eof() {
  if (links.empty()) return own->Eof();
  sync();
  return at >= to;
}

bool TZfReportRows::IsEmpty() {
  if (links.empty()) return own->IsEmpty();
  sync();
  return from == to;
}

int TZfReportRows::FieldIndex(const QString &field) {
  sync();
  return set ? indexOf(set->Names(), field) : own->FieldIndex(field);
}

QString TZfReportRows::FieldName(int column) {
  sync();
  if (set) return set->Names().value(column);
  return column >= 0 && column < own->FieldCount() ? own->Fields(column).FieldName() : QString();
}

int TZfReportRows::FieldCount() {
  sync();
  return set ? int(set->Names().size()) : own->FieldCount();
}

bool TZfReportRows::Decimal(int column) {
  sync();
  return set ? set->Decimal(column) : own->Fields(column).Decimals() >= 0;
}

QVariant TZfReportRows::Value(int column) {
  if (links.empty()) return own->Fields(column).Value();
  sync();
  if (from == to) return {};
  const int row = at < to ? at : to - 1;
  return set ? set->Value(row, column) : own->RowValue(row, column);
}

TZfReportRows::Mark TZfReportRows::Position() {
  Mark mark;
  if (links.empty()) {
    if (!own->IsEmpty() && !own->Eof()) mark.bookmark = own->GetBookmark();
  } else {
    sync();
    if (at < to) mark.row = at;
  }
  return mark;
}

void TZfReportRows::Restore(const Mark &mark) {
  if (links.empty()) {
    if (!mark.bookmark.IsValid() || !own->BookmarkValid(mark.bookmark)) return;
    own->GotoBookmark(mark.bookmark);
  } else {
    if (mark.row < from || mark.row >= to) return;
    at = mark.row;
  }
  moved();
}

// A linked detail follows the master that moved last: when it, or a dataset a parameter takes a field of, has
// moved since the rows shown were placed, the rows of the master's current row are placed, on their first row.
void TZfReportRows::sync() {
  if (links.empty() || syncing) return;
  syncing = true;
  const TZfReportLink *newest = nullptr;
  quint64 when = 0;
  bool live = false;
  try {
    for (const TZfReportLink *link : links) {
      TZfReportRows *master = reader.Rows(link->master.toUpper());
      if (!master || !master->Live()) continue;
      master->sync();
      if (!newest || master->movedAt > when) {
        newest = link;
        when = master->movedAt;
      }
    }
    live = newest != nullptr;
    if (!newest) newest = links.front();
    if (live)
      for (const TZfReportBinding &b : newest->bindings)
        if (TZfReportRows *source = reader.Rows(b.dataSet.toUpper()); source && source->Live()) {
          source->sync();
          when = std::max(when, source->movedAt);
        }
  } catch (...) {
    syncing = false;
    throw;
  }
  syncing = false;
  if (placed && newest == following && when <= seenAt) return;
  following = newest;
  seenAt = when;
  placed = true;
  follow(*newest, live);
  moved();
}

bool TZfReportRows::Live(int depth) const {
  if (links.empty()) return own->Active();
  if (depth > maxLevels) return false;
  for (const TZfReportLink *link : links)
    if (const TZfReportRows *master = reader.Rows(link->master.toUpper()); master && master->Live(depth + 1)) return true;
  return false;
}

void TZfReportRows::follow(const TZfReportLink &link, bool live) {
  QList<std::pair<QString, QVariant>> values;
  for (const TZfReportBinding &b : link.bindings) {
    TZfReportRows *source = reader.Rows(b.dataSet.toUpper());
    if (!source) throw EZfError(QStringLiteral("La stampa non ha i dati %1, a cui %2 è legato.").arg(b.dataSet, name));
    QVariant value;
    if (live && !source->IsEmpty() && !source->Eof()) {
      const int column = source->FieldIndex(b.field);
      if (column < 0) throw EZfError(QStringLiteral("I dati %1 non hanno il campo %2.").arg(b.dataSet, b.field));
      value = source->Value(column);
    }
    values.append({b.param.toUpper(), value});
  }
  if (reader.inSets && live) {
    auto it = sets.find(&link);
    if (it == sets.end()) it = sets.emplace(&link, readSet(link)).first;
    if (TZfReportSetRead *read = it->second.get()) {
      QVariantList bound;
      for (const QString &param : read->BoundParams()) {
        QVariant v;
        for (const auto &[p, value] : values)
          if (p == param) v = value;
        bound << v;
      }
      if (const std::optional<std::pair<int, int>> range = read->Find(bound)) {
        set = read;
        from = range->first;
        to = range->second;
        at = from;
        return;
      }
    }
  }
  readOwn(values);
}

// The detail's own statement for one master row, as a form reads a detail.
void TZfReportRows::readOwn(const QList<std::pair<QString, QVariant>> &values) {
  own->Close();
  for (const auto &[param, value] : values)
    if (TZfParam *p = own->FindParam(param)) p->SetValue(value);
  own->Open();
  set = nullptr;
  from = 0;
  to = own->RecordCount();
  at = 0;
}

std::unique_ptr<TZfReportSetRead> TZfReportRows::readSet(const TZfReportLink &link) {
  // The chain of masters, the root first, each with the link it follows now.
  QList<TZfReportRows *> chain;
  for (TZfReportRows *r = reader.Rows(link.master.toUpper()); r; r = r->following ? reader.Rows(r->following->master.toUpper()) : nullptr) {
    if (chain.contains(r) || chain.size() >= maxLevels) return nullptr;
    if (!r->links.empty() && !r->following) return nullptr;
    chain.prepend(r);
  }
  chain.append(this);
  QList<TZfReportSetLevel> levels;
  for (qsizetype i = 0; i < chain.size(); ++i) {
    TZfReportRows *r = chain.at(i);
    const TZfReportLink *followed = r == this ? &link : r->following;
    // A detail's own parameters get the values its BeforeOpen gives them, as when it opens.
    if (followed && r->own->BeforeOpen) r->own->BeforeOpen(r->own);
    TZfReportSetLevel level;
    level.sql = r->own->CommandText();
    for (TZfParam &p : r->own->Params()) level.values.insert(p.Name().toUpper(), p.Value());
    if (followed)
      for (const TZfReportBinding &b : followed->bindings) {
        int source = -1;
        for (qsizetype j = 0; j < i; ++j)
          if (chain.at(j)->name == b.dataSet.toUpper()) source = int(j);
        level.bound.insert(b.param.toUpper(), {source, b.field});
      }
    levels << level;
  }
  try {
    return TZfReportSetRead::Read(own->Connection(), levels);
  } catch (const EZfError &) {
    // A statement the block cannot hold is read for each master row instead: slower, never different.
    return nullptr;
  }
}

TZfReportReader::TZfReportReader(const QMap<QString, TZfQueryCollection *> &dataSets, const TZfReportLinks &links,
                                 bool inSets)
    : links(links), inSets(inSets) {
  for (auto it = dataSets.constBegin(); it != dataSets.constEnd(); ++it)
    rows.emplace(it.key().toUpper(), std::make_unique<TZfReportRows>(*this, it.key().toUpper(), it.value()));
  for (const TZfReportLink &link : this->links)
    if (TZfReportRows *detail = Rows(link.detail.toUpper())) detail->links.push_back(&link);
}

TZfReportReader::~TZfReportReader() = default;

TZfReportRows *TZfReportReader::Rows(const QString &upperName) const {
  const auto it = rows.find(upperName);
  return it == rows.end() ? nullptr : it->second.get();
}
