#include "registry/data/qpaDAnaImport.h"

#include "host/data/ZfGlobalValuesManager.h"
#include "host/db/ZfError.h"
#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/support/ZfCodiceFiscale.h"
#include "host/support/ZfFilterString.h"
#include "host/support/ZfNormalizeString.h"
#include "registry/data/qpaDAnaMerge.h"
#include "registry/data/qpaDAuxAna.h"
#include "registry/data/qpaMAttTypes.h"
#include "registry/data/qpaUPlaceLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <array>
#include <tuple>
#include <initializer_list>
#include <utility>

namespace {

using Binding = std::pair<const char *, QVariant>;

QVariant scalar(TZfSQLConnection *connection, const QString &sql, std::initializer_list<Binding> bindings) {
  TZfQuery q(connection);
  q.SetSQL(sql);
  for (const auto &[name, value] : bindings) q.ParamByName(QLatin1String(name)).SetValue(value);
  q.Open();
  return q.Eof() ? QVariant() : q.Fields(0).Value();
}

// The field keys of a person, with their captions and the other names a column may have.
struct FieldInfo {
  const char *key;
  const char *caption;
  QStringList aliases;
};

const std::vector<FieldInfo> &personFields() {
  static const std::vector<FieldInfo> fields = {
      {"cognome", "Cognome", {}},
      {"nome", "Nome", {}},
      {"sesso", "Sesso", {}},
      {"nascita", "Data di nascita", {"datanascita", "nato", "natoil", "nascita"}},
      {"luogo", "Luogo di nascita", {"luogonascita", "comunenascita", "natoa", "statonascita"}},
      {"cf", "Codice fiscale", {"cf", "codfiscale", "codicefiscale"}},
      {"indirizzo", "Indirizzo", {"via", "residenza"}},
      {"cap", "C.A.P.", {"cap"}},
      {"comune", "Comune", {"comuneresidenza", "citta"}},
      {"telefono", "Telefono", {"tel", "cellulare"}},
      {"email", "E-mail", {"email", "mail", "posta"}},
      {"cittadinanza", "Cittadinanza", {}},
  };
  return fields;
}

const QStringList rolePrefixes = {QString(), QStringLiteral("g1_"), QStringLiteral("g2_")};
const QStringList roleCaptions = {QString(), QStringLiteral("Genitore 1 - "), QStringLiteral("Genitore 2 - ")};
const QStringList roleNames = {QStringLiteral("alunno"), QStringLiteral("genitore 1"), QStringLiteral("genitore 2")};

// A column name reduced to its letters and digits, lower case, without accents.
QString folded(const QString &text) {
  QString out;
  for (const QChar c : ZfRemoveAccents(text).toLower())
    if (c.isLetterOrNumber()) out += c;
  return out;
}

QDate parseDate(const QString &text) {
  const QString t = text.trimmed();
  for (const char *format : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd-MM-yyyy", "d-M-yyyy", "dd.MM.yyyy"}) {
    const QDate d = QDate::fromString(t, QLatin1String(format));
    if (d.isValid()) return d;
  }
  // A spreadsheet's date and time ("01/02/2015 00:00:00").
  const qsizetype blank = t.indexOf(QLatin1Char(' '));
  return blank > 0 ? parseDate(t.left(blank)) : QDate();
}

// 1 male, 2 female, 3 not given; 0 for a text that is none of them.
int parseSex(const QString &text) {
  const QString t = folded(text);
  if (t.isEmpty()) return 3;
  if (t == QLatin1String("m") || t == QLatin1String("maschio") || t == QLatin1String("1")) return 1;
  if (t == QLatin1String("f") || t == QLatin1String("femmina") || t == QLatin1String("2")) return 2;
  return 0;
}

// The digits an omocodic tax code replaced by letters, put back.
QString withDigits(const QString &code) {
  static const QString letters = QStringLiteral("LMNPQRSTUV");
  QString out = code;
  for (int at : {6, 7, 9, 10, 12, 13, 14}) {
    const qsizetype digit = letters.indexOf(out.at(at));
    if (digit >= 0) out[at] = QChar(char16_t(u'0' + digit));
  }
  return out;
}

QString digitsOnly(const QString &text) {
  QString out;
  for (const QChar c : text)
    if (c.isDigit()) out += c;
  return out;
}

bool optionOn(const QString &name) {
  try {
    return xgvmGlobalVar.GetValues(name).toString().trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
  } catch (const EZfError &) {
    return false;
  }
}

bool namesAsTyped() { return optionOn(QStringLiteral("PQPA_LOWCASE_NAMES")); }

}  // namespace

// ---- Mapping ----

QStringList TqpaImportMapping::Fields() {
  QStringList out;
  for (int role = 0; role < qpaImportRoles; ++role) {
    for (const FieldInfo &f : personFields()) out << rolePrefixes[role] + QLatin1String(f.key);
    if (role == qirPupil) out << QStringLiteral("categoria") << QStringLiteral("classe") << QStringLiteral("famiglia");
    else out << rolePrefixes[role] + QStringLiteral("parentela");
  }
  return out;
}

QString TqpaImportMapping::Caption(const QString &field) {
  if (field == QLatin1String("categoria")) return QStringLiteral("Categoria");
  if (field == QLatin1String("classe")) return QStringLiteral("Classe");
  if (field == QLatin1String("famiglia")) return QStringLiteral("Famiglia");
  for (int role = qpaImportRoles - 1; role >= 0; --role) {
    if (!field.startsWith(rolePrefixes[role])) continue;
    const QString key = field.mid(rolePrefixes[role].size());
    if (key == QLatin1String("parentela")) return roleCaptions[role] + QStringLiteral("Parentela");
    for (const FieldInfo &f : personFields())
      if (key == QLatin1String(f.key)) return roleCaptions[role] + QLatin1String(f.caption);
  }
  return field;
}

void TqpaImportMapping::SetColumn(const QString &field, const QString &column) {
  if (column.isEmpty()) columns.remove(field);
  else columns.insert(field, column);
}

TqpaImportMapping TqpaImportMapping::Guess(const QStringList &header) {
  TqpaImportMapping mapping;
  static const QList<QStringList> parentPrefixes = {
      {}, {QStringLiteral("genitore1"), QStringLiteral("g1"), QStringLiteral("padre"), QStringLiteral("tutore1")},
      {QStringLiteral("genitore2"), QStringLiteral("g2"), QStringLiteral("madre"), QStringLiteral("tutore2")}};
  for (const QString &column : header) {
    const QString name = folded(column);
    if (name == QLatin1String("classe") || name == QLatin1String("categoria")) {
      mapping.SetColumn(name, column);
      continue;
    }
    if (name == QLatin1String("famiglia") || name == QLatin1String("codicefamiglia")) {
      mapping.SetColumn(QStringLiteral("famiglia"), column);
      continue;
    }
    int role = qirPupil;
    QString rest = name;
    for (int r = qirParent1; r < qpaImportRoles && role == qirPupil; ++r)
      for (const QString &prefix : parentPrefixes[r])
        if (name.startsWith(prefix) && name.size() > prefix.size()) {
          role = r;
          rest = name.mid(prefix.size());
          break;
        }
    if (role != qirPupil && rest == QLatin1String("parentela")) {
      mapping.SetColumn(rolePrefixes[role] + QStringLiteral("parentela"), column);
      continue;
    }
    if (role == qirPupil && rest.startsWith(QLatin1String("alunno"))) rest = rest.mid(6);
    for (const FieldInfo &f : personFields()) {
      const QString field = rolePrefixes[role] + QLatin1String(f.key);
      if (!mapping.Column(field).isEmpty()) continue;
      if (rest == folded(QLatin1String(f.caption)) || f.aliases.contains(rest)) {
        mapping.SetColumn(field, column);
        break;
      }
    }
  }
  return mapping;
}

TqpaImportMapping TqpaImportMapping::FromText(const QString &text) {
  TqpaImportMapping mapping;
  const QStringList known = Fields();
  for (const QString &line : text.split(QLatin1Char('\n'))) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char('#'))) continue;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    const QString field = eq < 0 ? t : t.left(eq).trimmed();
    if (eq < 0 || !known.contains(field))
      throw EZfError(QStringLiteral("Mappatura delle colonne non valida: \"%1\" non è un campo dell'importazione.").arg(t));
    mapping.SetColumn(field, t.mid(eq + 1).trimmed());
  }
  return mapping;
}

QString TqpaImportMapping::ToText() const {
  QStringList lines;
  for (const QString &field : Fields())
    if (!columns.value(field).isEmpty()) lines << field + QLatin1Char('=') + columns.value(field);
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// ---- Reading and matching ----

TqpaAnaImport::TqpaAnaImport(TZfSQLConnection *connection, TqpaImportFile file, TqpaImportMapping mapping)
    : connection(connection), file(std::move(file)), mapping(std::move(mapping)) {
  for (int i = 0; i < this->file.Header().size(); ++i) headerIndex.insert(this->file.Header().at(i), i);
}

QString TqpaAnaImport::value(const QStringList &values, const QString &field) const {
  const QString column = mapping.Column(field);
  if (column.isEmpty()) return {};
  const int at = headerIndex.value(column, -1);
  return at < 0 ? QString() : values.value(at).trimmed();
}

void TqpaAnaImport::Analyse() {
  for (const QString &field : TqpaImportMapping::Fields()) {
    const QString column = mapping.Column(field);
    if (!column.isEmpty() && !headerIndex.contains(column))
      throw EZfError(QStringLiteral("La colonna \"%1\" indicata per %2 non è nel file.")
                         .arg(column, TqpaImportMapping::Caption(field)));
  }
  if (mapping.Column(QStringLiteral("cognome")).isEmpty() || mapping.Column(QStringLiteral("nome")).isEmpty())
    throw EZfError(QStringLiteral("Indicare le colonne del cognome e del nome dell'alunno."));
  // The decisions already taken on candidates survive a new analysis of the same lines.
  std::vector<std::array<bool, qpaImportRoles>> decisions;
  for (const TqpaImportRow &row : rows)
    decisions.push_back({row.persons[0].takeCandidate, row.persons[1].takeCandidate, row.persons[2].takeCandidate});
  rows.assign(file.Rows().size(), TqpaImportRow());
  twinsByCode.clear();
  twinsByData.clear();
  onlyLetters = optionOn(QStringLiteral("PQPA_ONLYALPHA_NAMES"));
  places.clear();
  homePlaces.clear();
  classes.clear();
  categories.clear();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i < decisions.size())
      for (int role = 0; role < qpaImportRoles; ++role) rows[i].persons[role].takeCandidate = decisions[i][size_t(role)];
    readRow(i, rows[i]);
    if (rows[i].refusal.isEmpty()) match(rows[i], i);
  }
  groupFamilies();
  for (TqpaImportRow &row : rows)
    if (row.refusal.isEmpty()) planAdditions(row);
}

// What the import would add to the persons of the registry a line names; a new person gets everything.
void TqpaAnaImport::planAdditions(TqpaImportRow &row) {
  const auto none = [this](const QString &sql, int person, const QVariant &other = {}) {
    TZfQuery q(connection);
    q.SetSQL(sql);
    q.ParamByName(QStringLiteral("a")).SetValue(person);
    if (q.FindParam(QStringLiteral("b"))) q.ParamByName(QStringLiteral("b")).SetValue(other);
    q.Open();
    return q.Fields(0).AsInteger() == 0;
  };
  const TqpaImportPerson &pupil = row.persons[qirPupil];
  for (int role = 0; role < qpaImportRoles; ++role) {
    TqpaImportPerson &p = row.persons[role];
    p.additions.clear();
    if (!p.present || !p.matched) continue;
    const int category = role == qirPupil ? row.category : int(afi_CAG_Tutori);
    if (none(QStringLiteral("SELECT COUNT(*) FROM TANACAG WHERE iAnaId = :a AND iCagId = :b"), p.matched, category))
      p.additions << QStringLiteral("categoria %1").arg(CategoryName(category));
    if (p.homePlace &&
        none(QStringLiteral("SELECT COUNT(*) FROM TANAABT aa INNER JOIN TABTLOC al ON al.iAnaAbtId = aa.iAnaAbtId WHERE "
                            "aa.iAnaId = :a AND al.iLocId = 1 AND aa.dEnd IS NULL AND aa.dDelete IS NULL AND al.dEnd IS "
                            "NULL AND al.dDelete IS NULL"),
             p.matched))
      p.additions << QStringLiteral("residenza");
    if (!p.phone.isEmpty()) {
      bool known = false;
      TZfQuery q(connection);
      q.SetSQL(QStringLiteral("SELECT sTelTelefono FROM TTEL_TELEFONO WHERE iAnaId = :a"));
      q.ParamByName(QStringLiteral("a")).SetValue(p.matched);
      for (q.Open(); !q.Eof() && !known; q.Next()) known = digitsOnly(q.Fields(0).AsString()) == digitsOnly(p.phone);
      if (!known) p.additions << QStringLiteral("telefono");
    }
    if (!p.email.isEmpty() &&
        none(QStringLiteral("SELECT COUNT(*) FROM TEML_EMAIL WHERE iAnaId = :a AND LOWER(TRIM(sEmlEMail)) = :b"), p.matched,
             p.email.toLower()))
      p.additions << QStringLiteral("e-mail");
    if (p.citizenship && none(QStringLiteral("SELECT COUNT(*) FROM TANACITT WHERE iAnaId = :a"), p.matched))
      p.additions << QStringLiteral("cittadinanza");
    if (role != qirPupil && (!pupil.matched || none(QStringLiteral("SELECT COUNT(*) FROM TANAGPT WHERE iAnaId = :a AND "
                                                                   "iAnaId_P = :b AND dEnd IS NULL AND dDelete IS NULL"),
                                                    pupil.matched, p.matched)))
      p.additions << QStringLiteral("parentela con l'alunno");
    if (role == qirPupil && row.clsPst &&
        none(QStringLiteral("SELECT COUNT(*) FROM TSIT_SITUAZIONI sit INNER JOIN TCLSPST cp ON cp.iClsPstId = "
                            "sit.iClsPstId INNER JOIN TCLS_CLASSI c ON c.iClsId = cp.iClsId INNER JOIN TCLSPST mine ON "
                            "mine.iClsPstId = :b INNER JOIN TCLS_CLASSI mc ON mc.iClsId = mine.iClsId INNER JOIN "
                            "TANS_ANNISCOLAST ans ON mc.dStart BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine "
                            "WHERE sit.iAnaId = :a AND sit.iSitOrdine = 1 AND c.dStart BETWEEN ans.dAnsZefroInizio AND "
                            "ans.dAnsZefroFine"),
             p.matched, row.clsPst))
      p.additions << QStringLiteral("classe %1").arg(row.className);
  }
}

void TqpaAnaImport::readRow(size_t index, TqpaImportRow &row) {
  const QStringList &values = file.Rows().at(index);
  row.line = file.LineOf(index);
  row.family = value(values, QStringLiteral("famiglia"));
  row.className = value(values, QStringLiteral("classe"));
  const QString category = value(values, QStringLiteral("categoria"));
  if (!category.isEmpty()) {
    // The category of the line's person, by its name, its singular or its number; pupils when none is given.
    if (categories.isEmpty()) {
      // The names of the database's rows and those the menus and messages give the registry's categories.
      TZfQuery q(connection);
      q.SetSQL(QStringLiteral("SELECT iCagId, sCagLDescZefro, sCagSDescZefro FROM TCAG_ANACATEG WHERE dDelete IS NULL "
                              "AND dEnd IS NULL"));
      for (q.Open(); !q.Eof(); q.Next())
        for (int i = 0; i < 3; ++i) categories.insert(folded(q.Fields(i).AsString()), q.Fields(0).AsInteger());
      CategoryName(afi_CAG_Alunni);
      for (int c = afi_CAG_Alunni; c <= afi_CAG_Altro; ++c)
        for (int i = 1; i < 3; ++i)
          if (!FilterBase_Description[c][i].isEmpty()) categories.insert(folded(FilterBase_Description[c][i]), c);
    }
    row.category = categories.value(folded(category), 0);
    if (row.category == 0)
      return void(row.refusal = QStringLiteral("categoria sconosciuta \"%1\"").arg(category));
    // The registry's windows write no payees of their own.
    if (row.category == afi_CAG_ben)
      return void(row.refusal = QStringLiteral("la categoria %1 non si importa").arg(CategoryName(afi_CAG_ben)));
  }
  for (int role = 0; role < qpaImportRoles && row.refusal.isEmpty(); ++role) readPerson(values, role, row);
  if (row.refusal.isEmpty() && row.category != afi_CAG_Alunni &&
      (!row.className.isEmpty() || row.persons[qirParent1].present || row.persons[qirParent2].present))
    row.refusal = QStringLiteral("la classe e i genitori si indicano solo per gli alunni");
  if (!row.refusal.isEmpty() || row.className.isEmpty()) return;
  // A class of the current school year, by its name (year of course and section, "1A"); in one institute only.
  const QString name = row.className.toUpper().remove(QLatin1Char(' '));
  if (!classes.contains(name)) {
    TZfQuery q(connection);
    q.SetSQL(QStringLiteral(
        "SELECT (SELECT FIRST 1 clspst.iClsPstId FROM TCLSPST clspst WHERE clspst.iClsId = v.iClsId AND "
        "clspst.dDelete IS NULL ORDER BY clspst.dStart DESC, clspst.iClsPstId) FROM VCLS_CLASSI v "
        "INNER JOIN TCLS_CLASSI cls ON cls.iClsId = v.iClsId INNER JOIN TANS_ANNISCOLAST ans ON "
        "cls.dStart BETWEEN ans.dAnsZefroInizio AND ans.dAnsZefroFine WHERE CURRENT_DATE BETWEEN "
        "ans.dAnsZefroInizio AND ans.dAnsZefroFine AND cls.dDelete IS NULL AND UPPER(TRIM(v.sClsDesc)) = :d"));
    q.ParamByName(QStringLiteral("d")).SetValue(name);
    int found = 0, clsPst = 0;
    for (q.Open(); !q.Eof(); q.Next()) {
      ++found;
      clsPst = q.Fields(0).IsNull() ? 0 : q.Fields(0).AsInteger();
    }
    QString refusal;
    if (found == 0) refusal = QStringLiteral("la classe \"%1\" non esiste nell'anno scolastico in corso");
    else if (found > 1) refusal = QStringLiteral("la classe \"%1\" esiste in più istituti dell'anno scolastico in corso");
    else if (clsPst == 0) refusal = QStringLiteral("la classe \"%1\" non ha un piano di studi");
    classes.insert(name, {refusal, clsPst});
  }
  const auto &[refusal, clsPst] = classes.value(name);
  row.clsPst = clsPst;
  if (!refusal.isEmpty()) row.refusal = refusal.arg(row.className);
}

// By cadastral code or by name, ranked as the place lookups rank them: the period valid on the date first, then
// the periods still open, then the latest ended. Every period of a text is read once per analysis.
const TqpaPlacePeriod *TqpaAnaImport::birthPlace(const QString &text, const QDate &date) {
  const QString key = text.toUpper();
  auto it = places.find(key);
  if (it == places.end()) {
    const bool byCode = QRegularExpression(QStringLiteral("^[A-Z][0-9]{3}$")).match(key).hasMatch();
    TZfQuery q(connection);
    q.SetSQL(QStringLiteral("SELECT srpc.iSrpcId, srpc.iComId, srpc.sSrpcCodCata, srpc.dStart, srpc.dEnd FROM TSRPC "
                            "srpc LEFT JOIN TCOM_COMUNI com ON com.iComId = srpc.iComId LEFT JOIN TSTA_STATI sta ON "
                            "sta.iStaId = srpc.iStaId WHERE srpc.dDelete IS NULL AND ") +
             (byCode ? QStringLiteral("UPPER(srpc.sSrpcCodCata) = :t")
                     : QStringLiteral("(UPPER(com.sComDesc) = :t OR (srpc.iComId IS NULL AND UPPER(sta.sStaLDesc) = :t))")) +
             QStringLiteral(" ORDER BY srpc.iSrpcId"));
    q.ParamByName(QStringLiteral("t")).SetValue(key);
    std::vector<TqpaPlacePeriod> periods;
    for (q.Open(); !q.Eof(); q.Next())
      periods.push_back({q.Fields(0).AsInteger(), !q.Fields(1).IsNull(), q.Fields(2).AsString().toUpper(),
                         q.Fields(3).IsNull() ? QDate(1, 1, 1) : q.Fields(3).AsDate(),
                         q.Fields(4).IsNull() ? QDate() : q.Fields(4).AsDate()});
    it = places.insert(key, periods);
  }
  const TqpaPlacePeriod *best = nullptr;
  const auto rank = [&date](const TqpaPlacePeriod &p) {
    const bool valid = p.start <= date && (!p.end.isValid() || p.end >= date);
    return std::make_tuple(valid ? 0 : 1, p.end.isValid() ? 1 : 0, -p.end.toJulianDay());
  };
  for (const TqpaPlacePeriod &p : *it)
    if (!best || rank(p) < rank(*best)) best = &p;
  return best;
}

void TqpaAnaImport::readPerson(const QStringList &values, int role, TqpaImportRow &row) {
  TqpaImportPerson &p = row.persons[role];
  const QString prefix = rolePrefixes[role];
  const auto get = [&](const char *key) { return value(values, prefix + QLatin1String(key)); };
  // Names as the person window writes them: upper case unless the school keeps them as typed.
  p.surname = namesAsTyped() ? get("cognome") : get("cognome").toUpper();
  p.name = namesAsTyped() ? get("nome") : get("nome").toUpper();
  const QString birthText = get("nascita"), placeText = get("luogo"), sexText = get("sesso");
  const QString municipality = get("comune"), citizenship = get("cittadinanza"), kinship = get("parentela");
  p.taxCode = get("cf").toUpper().remove(QLatin1Char(' '));
  p.address = get("indirizzo");
  p.cap = get("cap");
  p.phone = get("telefono");
  p.email = get("email");
  p.present = role == qirPupil || !(p.surname + p.name + birthText + p.taxCode).isEmpty();
  if (!p.present) return;
  const QString who = RoleName(row, role);
  const auto refuse = [&](const QString &why) { row.refusal = who + QStringLiteral(": ") + why; };
  if (p.surname.isEmpty()) return refuse(QStringLiteral("manca il cognome"));
  if (p.name.isEmpty()) return refuse(QStringLiteral("manca il nome"));
  // What the person rules refuse, refused here for the line alone.
  if (onlyLetters && TJQRNormalizeString(p.surname) != p.surname)
    return refuse(QStringLiteral("il cognome \"%1\" ha caratteri non ammessi").arg(p.surname));
  if (onlyLetters && TJQRNormalizeString(p.name) != p.name)
    return refuse(QStringLiteral("il nome \"%1\" ha caratteri non ammessi").arg(p.name));
  if (!birthText.isEmpty()) {
    p.birth = parseDate(birthText);
    if (!p.birth.isValid() || p.birth > QDate::currentDate())
      return refuse(QStringLiteral("data di nascita non valida \"%1\"").arg(birthText));
  } else if (role == qirPupil) {
    return refuse(QStringLiteral("manca la data di nascita"));
  }
  p.sex = parseSex(sexText);
  if (p.sex == 0) return refuse(QStringLiteral("sesso non valido \"%1\" (M o F)").arg(sexText));

  QString placeCode;
  if (!placeText.isEmpty()) {
    const TqpaPlacePeriod *place = birthPlace(placeText, p.birth.isValid() ? p.birth : QDate::currentDate());
    if (!place) return refuse(QStringLiteral("luogo di nascita sconosciuto \"%1\"").arg(placeText));
    (place->municipality ? p.birthPlaceCom : p.birthPlaceSta) = place->id;
    placeCode = place->code;
  }

  if (!p.taxCode.isEmpty()) {
    if (!ControlCodiceFiscale(p.taxCode)) return refuse(QStringLiteral("codice fiscale non valido \"%1\"").arg(p.taxCode));
    const QString code = withDigits(p.taxCode);
    const int day = code.mid(9, 2).toInt();
    const int sexOfCode = day > 40 ? 2 : 1;
    if (p.sex == 3) p.sex = sexOfCode;
    QString expected;
    try {
      expected = MakeCodiceFiscale(p.surname, p.name, placeCode.isEmpty() ? code.mid(11, 4) : placeCode,
                                   p.sex == 2 ? QLatin1Char('F') : QLatin1Char('M'),
                                   p.birth.isValid() ? p.birth : QDate(2000, 1, 1));
    } catch (const EZfError &) {
      return refuse(QStringLiteral("il codice fiscale non si può confrontare con cognome e nome"));
    }
    if (code.left(6) != expected.left(6))
      return refuse(QStringLiteral("il codice fiscale %1 non corrisponde a cognome e nome").arg(p.taxCode));
    if (p.birth.isValid() && code.mid(6, 5) != expected.mid(6, 5))
      return refuse(QStringLiteral("il codice fiscale %1 non corrisponde alla data di nascita o al sesso").arg(p.taxCode));
    if (!placeCode.isEmpty() && code.mid(11, 4) != placeCode)
      return refuse(QStringLiteral("il codice fiscale %1 non corrisponde al luogo di nascita").arg(p.taxCode));
  }

  if (!p.address.isEmpty() || !municipality.isEmpty()) {
    if (p.address.isEmpty()) return refuse(QStringLiteral("manca l'indirizzo del comune \"%1\"").arg(municipality));
    if (municipality.isEmpty()) return refuse(QStringLiteral("manca il comune dell'indirizzo"));
    // An address is written in a municipality that exists today.
    const auto known = homePlaces.constFind(municipality.toUpper());
    if (known == homePlaces.constEnd()) {
      TZfQuery q(connection);
      q.SetSQL(QStringLiteral("SELECT srpc.iSrpcId FROM TSRPC srpc INNER JOIN TCOM_COMUNI com ON com.iComId = "
                              "srpc.iComId LEFT JOIN TSTA_STATI sta ON sta.iStaId = srpc.iStaId WHERE srpc.dDelete IS "
                              "NULL AND (srpc.dEnd IS NULL OR srpc.dEnd >= CURRENT_DATE) AND (UPPER(com.sComDesc) = :t OR "
                              "UPPER(srpc.sSrpcCodCata) = :t)") +
               QpaPlaceOrder(QStringLiteral("CURRENT_DATE")));
      q.ParamByName(QStringLiteral("t")).SetValue(municipality.toUpper());
      q.Open();
      homePlaces.insert(municipality.toUpper(), q.Eof() ? 0 : q.Fields(0).AsInteger());
    }
    p.homePlace = homePlaces.value(municipality.toUpper());
    if (!p.homePlace) return refuse(QStringLiteral("comune dell'indirizzo sconosciuto \"%1\"").arg(municipality));
  }

  if (!citizenship.isEmpty()) {
    const QVariant state = scalar(connection,
                                  QStringLiteral("SELECT FIRST 1 iStaId FROM TSTA_STATI WHERE UPPER(sStaCittLDesc) = :t "
                                                 "OR UPPER(sStaCittSDesc) = :t OR UPPER(sStaLDesc) = :t ORDER BY iStaId"),
                                  {{"t", citizenship.toUpper()}});
    if (!state.isValid()) return refuse(QStringLiteral("cittadinanza sconosciuta \"%1\"").arg(citizenship));
    p.citizenship = state.toInt();
  }

  if (role != qirPupil) {
    if (!kinship.isEmpty()) {
      const QVariant degree =
          scalar(connection, QStringLiteral("SELECT iGptId FROM TGPT_GRADOPARENT WHERE UPPER(sGptSDesc) = :t"),
                 {{"t", kinship.toUpper()}});
      if (!degree.isValid()) return refuse(QStringLiteral("parentela sconosciuta \"%1\"").arg(kinship));
      p.kinship = degree.toInt();
      p.kinshipGiven = true;
    } else {
      p.kinship = p.sex == 1 ? 1 : p.sex == 2 ? 2 : 22;  // father, mother, not given
    }
  }
}

void TqpaAnaImport::match(TqpaImportRow &row, size_t index) {
  for (int role = 0; role < qpaImportRoles; ++role) {
    TqpaImportPerson &p = row.persons[role];
    if (!p.present) continue;
    const QString key = AnaNameSearchKey(p.surname) + QLatin1Char(' ') + AnaNameSearchKey(p.name);
    // The same person earlier in the file: the same valid tax code, or the same names and birth date (unless both
    // have different tax codes); a parent without either, the same names in the same family. Pupils are looked for
    // among pupils, parents among parents.
    const QString kind = role == qirPupil ? QStringLiteral("A|") : QStringLiteral("G|");
    const auto twin = [&](const TqpaFileTwin &t) {
      p.twinRow = t.row;
      p.twinRole = t.role;
    };
    const QString byData = p.birth.isValid() ? kind + key + QLatin1Char('|') + p.birth.toString(Qt::ISODate)
                           : role != qirPupil && !row.family.isEmpty() ? kind + key + QStringLiteral("|famiglia ") + row.family
                                                                       : QString();
    if (!p.taxCode.isEmpty() && twinsByCode.contains(kind + p.taxCode)) {
      twin(twinsByCode.value(kind + p.taxCode));
    } else if (!byData.isEmpty() && twinsByData.contains(byData)) {
      const TqpaFileTwin t = twinsByData.value(byData);
      const QString otherCode = rows[size_t(t.row)].persons[t.role].taxCode;
      if (p.taxCode.isEmpty() || otherCode.isEmpty()) twin(t);
    }
    if (p.twinRow < 0) {
      const TqpaFileTwin self{int(index), role};
      if (!p.taxCode.isEmpty()) twinsByCode.insert(kind + p.taxCode, self);
      if (!byData.isEmpty() && !twinsByData.contains(byData)) twinsByData.insert(byData, self);
    }
    if (p.twinRow >= 0) continue;

    // The live registry: the valid tax code first.
    if (!p.taxCode.isEmpty()) {
      const QVariant found = scalar(connection,
                                    QStringLiteral("SELECT FIRST 1 iAnaId FROM TANA_ANAGRAFICHE WHERE dDelete IS NULL "
                                                   "AND sAnaCodFiscale = :c ORDER BY iAnaId"),
                                    {{"c", p.taxCode}});
      if (found.isValid()) {
        p.matched = found.toInt();
        p.matchedBy = QStringLiteral("codice fiscale");
      }
    }
    // Then the registry's search keys of the names and the birth date.
    if (!p.matched && p.birth.isValid()) {
      TZfQuery q(connection);
      q.SetSQL(QStringLiteral("SELECT iAnaId, sAnaCognome, sAnaNome, sAnaCodFiscale FROM TANA_ANAGRAFICHE WHERE dDelete "
                              "IS NULL AND dAnaNascita = :d ORDER BY iAnaId"));
      q.ParamByName(QStringLiteral("d")).SetValue(p.birth);
      const QString surnameKey = AnaNameSearchKey(p.surname), nameKey = AnaNameSearchKey(p.name);
      for (q.Open(); !q.Eof(); q.Next()) {
        const QString storedCode = q.Fields(3).AsString().trimmed().toUpper();
        // A person whose own valid tax code differs is someone else with the same names.
        if (!p.taxCode.isEmpty() && !storedCode.isEmpty() && storedCode != p.taxCode) continue;
        const QString s = AnaNameSearchKey(q.Fields(1).AsString()), n = AnaNameSearchKey(q.Fields(2).AsString());
        if (n != nameKey) continue;
        if (s == surnameKey) {
          p.matched = q.Fields(0).AsInteger();
          p.matchedBy = QStringLiteral("cognome, nome e data di nascita");
          break;
        }
        const int distance = TqpaAnaMerge::EditDistance(s, surnameKey);
        if (!p.candidate && distance >= 1 && distance <= 2) {
          p.candidate = q.Fields(0).AsInteger();
          p.candidateText = QStringLiteral("%1 %2 (n. %3)").arg(q.Fields(1).AsString(), q.Fields(2).AsString()).arg(p.candidate);
        }
      }
    }
    // A parent without birth date or tax code: one of the pupil's own current parents of the same names.
    if (!p.matched && role != qirPupil && !p.birth.isValid() && p.taxCode.isEmpty()) {
      const TqpaImportPerson &pupil = row.persons[qirPupil];
      const int pupilId = pupil.matched ? pupil.matched : (pupil.takeCandidate ? pupil.candidate : 0);
      if (pupilId > 0) {
        TZfQuery q(connection);
        q.SetSQL(QStringLiteral("SELECT gen.iAnaId, gen.sAnaCognome, gen.sAnaNome FROM TANAGPT anagpt INNER JOIN "
                                "TANA_ANAGRAFICHE gen ON gen.iAnaId = anagpt.iAnaId_P WHERE anagpt.iAnaId = :a AND "
                                "anagpt.dEnd IS NULL AND anagpt.dDelete IS NULL AND gen.dDelete IS NULL"));
        q.ParamByName(QStringLiteral("a")).SetValue(pupilId);
        for (q.Open(); !q.Eof(); q.Next())
          if (AnaNameSearchKey(q.Fields(1).AsString()) + QLatin1Char(' ') + AnaNameSearchKey(q.Fields(2).AsString()) == key) {
            p.matched = q.Fields(0).AsInteger();
            p.matchedBy = QStringLiteral("cognome e nome tra i genitori dell'alunno");
            break;
          }
      }
    }
    if (p.matched) p.candidate = 0;
    if (!p.matched && p.candidate && p.takeCandidate) {
      p.matched = p.candidate;
      p.matchedBy = QStringLiteral("scelta dell'utente");
    }
    // A parent of the registry whose sex the file does not give is father or mother by the registry's sex.
    if (p.matched && role != qirPupil && !p.kinshipGiven && p.sex == 3) {
      const int sex = scalar(connection, QStringLiteral("SELECT iSexId FROM TANA_ANAGRAFICHE WHERE iAnaId = :a"),
                             {{"a", p.matched}})
                          .toInt();
      p.kinship = sex == 1 ? 1 : sex == 2 ? 2 : 22;
    }
  }
}

// Rows that share a person are one family (union of the rows a twin points to, and of equal family keys).
void TqpaAnaImport::groupFamilies() {
  std::vector<int> parent(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) parent[i] = int(i);
  const std::function<int(int)> find = [&](int i) { return parent[size_t(i)] == i ? i : parent[size_t(i)] = find(parent[size_t(i)]); };
  QHash<QString, int> families;
  for (size_t i = 0; i < rows.size(); ++i) {
    for (const TqpaImportPerson &p : rows[i].persons)
      if (p.twinRow >= 0) parent[size_t(find(int(i)))] = find(p.twinRow);
    if (!rows[i].family.isEmpty()) {
      const auto it = families.constFind(rows[i].family);
      if (it == families.constEnd()) families.insert(rows[i].family, int(i));
      else parent[size_t(find(int(i)))] = find(*it);
    }
  }
  for (size_t i = 0; i < rows.size(); ++i) rows[i].group = find(int(i));
}

QString TqpaAnaImport::CategoryName(int category) {
  if (FilterBase_Description[afi_CAG_Alunni][2].isEmpty()) LoadFilterBase_Description();
  return category > afi_CAG_None && category <= afi_CAG_Altro ? FilterBase_Description[category][2] : QString();
}

QString TqpaAnaImport::RoleName(const TqpaImportRow &row, int role) {
  return role == qirPupil && row.category != afi_CAG_Alunni ? QStringLiteral("persona") : roleNames[role];
}

QString TqpaAnaImport::Outcome(const TqpaImportRow &row, int role) {
  const TqpaImportPerson &p = row.persons[role];
  if (!row.refusal.isEmpty()) return QStringLiteral("scartata: ") + row.refusal;
  if (!p.present) return {};
  if (p.twinRow >= 0) return QStringLiteral("la stessa persona di una riga precedente");
  if (p.matched)
    return QStringLiteral("corrisponde alla persona n. %1 (%2); %3")
        .arg(p.matched)
        .arg(p.matchedBy,
             p.additions.isEmpty() ? QStringLiteral("nulla da aggiungere")
                                   : QStringLiteral("da aggiungere: ") + p.additions.join(QStringLiteral(", ")));
  if (p.candidate) return QStringLiteral("nuova; simile a %1, stessa data di nascita: da decidere").arg(p.candidateText);
  return QStringLiteral("nuova");
}

TqpaImportReport TqpaAnaImport::Preview() const {
  TqpaImportReport report;
  for (const TqpaImportRow &row : rows) {
    if (!row.refusal.isEmpty()) {
      ++report.skipped;
      report.lines << QStringLiteral("riga %1: scartata: %2").arg(row.line).arg(row.refusal);
      continue;
    }
    for (int role = 0; role < qpaImportRoles; ++role) {
      const TqpaImportPerson &p = row.persons[role];
      if (!p.present) continue;
      if (p.twinRow < 0 && !p.matched) ++report.created;
      else if (p.matched) ++report.linked;
      report.lines << QStringLiteral("riga %1, %2 %3 %4: %5")
                          .arg(row.line)
                          .arg(RoleName(row, role), p.surname, p.name, Outcome(row, role));
    }
  }
  return report;
}

void TqpaAnaImport::writeReport(TqpaImportReport &report) const {
  if (file.Path().isEmpty()) return;
  const QFileInfo source(file.Path());
  const QString path = source.absoluteDir().filePath(source.completeBaseName() + QStringLiteral("-esito.csv"));
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EZfError(QStringLiteral("Impossibile scrivere l'esito dell'importazione in \"%1\": %2").arg(path, out.errorString()));
  QTextStream stream(&out);
  stream.setEncoding(QStringConverter::Utf8);
  stream.setGenerateByteOrderMark(true);
  const auto cell = [](QString text) { return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); };
  stream << "Riga;Persona;Cognome;Nome;Esito\r\n";
  for (const TqpaImportRow &row : rows) {
    if (!row.refusal.isEmpty()) {
      stream << row.line << ";;;;" << cell(QStringLiteral("scartata: ") + row.refusal) << "\r\n";
      continue;
    }
    for (int role = 0; role < qpaImportRoles; ++role) {
      const TqpaImportPerson &p = row.persons[role];
      if (!p.present) continue;
      stream << row.line << ';' << cell(RoleName(row, role)) << ';' << cell(p.surname) << ';' << cell(p.name) << ';'
             << cell(row.done.value(role)) << "\r\n";
    }
  }
  report.reportPath = path;
}
