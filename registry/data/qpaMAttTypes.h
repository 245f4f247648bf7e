#pragma once

// The vocabulary the whole registry shares: categories, the person filter record, deny actions, the filter
// wizard's specifics and the category description table.

#include <QString>
#include <QtGlobal>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// A set of the members of an enumeration, bit n standing for ordinal n.
template <typename E, typename Bits>
class TQpaSet {
 public:
  constexpr TQpaSet() = default;
  constexpr TQpaSet(std::initializer_list<E> members) {
    for (E m : members) bits |= bit(m);
  }
  static constexpr TQpaSet FromBits(Bits value) {
    TQpaSet s;
    s.bits = value;
    return s;
  }

  constexpr bool Contains(E m) const { return (bits & bit(m)) != 0; }
  constexpr bool IsEmpty() const { return bits == 0; }
  constexpr Bits ToBits() const { return bits; }
  constexpr TQpaSet &Include(E m) {
    bits |= bit(m);
    return *this;
  }
  constexpr TQpaSet &Exclude(E m) {
    bits &= Bits(~bit(m));
    return *this;
  }
  // Union and intersection.
  constexpr TQpaSet operator+(TQpaSet other) const { return FromBits(Bits(bits | other.bits)); }
  constexpr TQpaSet operator*(TQpaSet other) const { return FromBits(Bits(bits & other.bits)); }
  constexpr bool operator==(const TQpaSet &) const = default;

 private:
  static constexpr Bits bit(E m) { return Bits(Bits(1) << static_cast<int>(m)); }
  Bits bits = 0;
};

// Registry categories; the ordinal is iCagId of TCAG_ANACATEG.
enum TAnaFilterCAG : quint8 {
  afi_CAG_None = 0,
  afi_CAG_Alunni = 1,     // pupils
  afi_CAG_Tutori = 2,     // parents and guardians
  afi_CAG_Personale = 3,  // staff
  afi_CAG_ben = 4,        // payees
  afi_CAG_Altro = 5,      // other persons
};
using TAnaFilterCAGs = TQpaSet<TAnaFilterCAG, quint8>;

// The kind of filter the wizard produced.
enum TFilterType : quint8 { filterNone = 0, filterOne = 1, filterMany = 2 };

// Actions a category configuration or a filter can forbid in a registry window.
enum TCfgDenyAction : quint8 {
  deaDenyAnaEdit = 0,
  deaDenyAnaInsert = 1,
  deaDenyAnaDelete = 2,
  deaDenySmartFilter = 3,
  deaDenyFind = 4,
  deaDenyStatoCivile = 5,
  deaDenyVivente = 6,
  deaDenyTitStudio = 7,
  deaDenyProfessioni = 8,
  deaDenyExtraFilterInfo = 9,
  deaDenyPrivacyCheck = 10,
};
using TCfgDenyActions = TQpaSet<TCfgDenyAction, quint16>;

// Flags that tune the filter wizard for one category.
enum TAnaFilterSpecific : quint8 {
  afdlgInsNO = 0,
  afdlgInsYES = 1,
  afdlgSede_Sel = 2,
  afdlgClasse_Sel = 3,
  afdlgClasse_All = 4,
  afdlgOrder_Nome = 5,
  afdlgOrder_DN = 6,
  afdlgOrder_CF = 7,
  afdlgOrder_Code = 8,
  afdlgFltNoAns = 9,
  afdlgFltAnf = 10,
  afdlgSkipCnd = 11,
  afdlgSkipIstituto = 12,
  afdlgSkipSede = 13,
  afdlgSkipAS = 14,
  afdlgSkipOther = 15,
  afdlgSkipOrder = 16,
  afdlgSkipEnd = 17,
  afdlgSkipANF = 18,
  afdlgNoSkipCAGChoose = 19,
};
using TAnaFilterSpecifics = TQpaSet<TAnaFilterSpecific, quint32>;

// One person filter: the person list's statement in two pieces and what the window shows and forbids with it.
struct TAnaFilter {
  TAnaFilterCAG Categoria = afi_CAG_None;
  TFilterType FilterType = filterNone;
  // SELECT ... FROM ... WHERE, ending with the base condition on ANA.dDelete.
  QString SqlSelect;
  // The extra conditions (each starting with " AND ") and the ORDER BY clause.
  QString SqlWhere;
  qint32 iASStart = 0;  // first calendar year of the chosen school year, or -1
  qint32 iASStop = 0;   // that year + 1, or -1
  qint32 iClsId = 0;    // chosen class, or -1
  // One "name=value" line per condition, as the wizard shows it.
  QString Description;
  TCfgDenyActions DenyActions;
  // Detail page that was active when the user left this filter.
  qint32 DetailActivePage = 0;
};

// The specifics of one category, carried by an entry of a specifics list.
class TAnaFilterSpecObj {
 public:
  explicit TAnaFilterSpecObj(TAnaFilterSpecifics specifics) : Specifics(specifics) {}
  TAnaFilterSpecifics Specifics;
};

// Specifics by category: each entry's text is the category ordinal in decimal; the list owns the objects.
class TAnaFilterSpecList {
 public:
  int Count() const { return int(entries.size()); }
  // Position of the entry with this text, or -1.
  int IndexOf(const QString &key) const;
  QString Strings(int index) const { return entries.at(size_t(index)).first; }
  TAnaFilterSpecObj *Objects(int index) const { return entries.at(size_t(index)).second.get(); }
  void AddObject(const QString &key, std::unique_ptr<TAnaFilterSpecObj> object);
  void Delete(int index);

 private:
  std::vector<std::pair<QString, std::unique_ptr<TAnaFilterSpecObj>>> entries;
};

// Category names by category and column: 0 the word for an inactive state, 1 the singular name, 2 the plural.
// Filled from the message catalogue when the module loads, emptied when it unloads.
extern QString FilterBase_Description[afi_CAG_Altro + 1][3];
void LoadFilterBase_Description();
void ClearFilterBase_Description();
