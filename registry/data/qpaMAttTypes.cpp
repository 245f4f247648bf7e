#include "registry/data/qpaMAttTypes.h"

#include "registry/data/qpaUKonst.h"

QString FilterBase_Description[afi_CAG_Altro + 1][3];

int TAnaFilterSpecList::IndexOf(const QString &key) const {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].first == key) return int(i);
  return -1;
}

void TAnaFilterSpecList::AddObject(const QString &key, std::unique_ptr<TAnaFilterSpecObj> object) {
  entries.emplace_back(key, std::move(object));
}

void TAnaFilterSpecList::Delete(int index) { entries.erase(entries.begin() + index); }

void LoadFilterBase_Description() {
  using namespace qpaUKonst;
  const QString names[afi_CAG_Altro + 1][2] = {
      {QString(), QString()},
      {_qpa_02007(), _qpa_02008()},
      {_qpa_02009(), _qpa_02010()},
      {_qpa_02011(), _qpa_02012()},
      {_qpa_02013(), _qpa_02014()},
      {_qpa_02030(), _qpa_02031()},
  };
  for (int c = afi_CAG_None; c <= afi_CAG_Altro; ++c) {
    FilterBase_Description[c][0] = _qpa_02006();
    FilterBase_Description[c][1] = names[c][0];
    FilterBase_Description[c][2] = names[c][1];
  }
}

void ClearFilterBase_Description() {
  for (auto &row : FilterBase_Description)
    for (QString &name : row) name.clear();
}
