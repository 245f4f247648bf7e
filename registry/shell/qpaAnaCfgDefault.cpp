#include "registry/shell/qpaAnaCfgDefault.h"

#include "host/db/ZfError.h"
#include "host/interaction/ZfClassRegistry.h"
#include "registry/shell/qpaMAtt.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char *const categoryKeys[afi_CAG_Altro + 1] = {"nessuna", "alunni", "tutori", "personale", "beneficiari",
                                                     "altro"};

const char *const denyNames[] = {"deaDenyAnaEdit",        "deaDenyAnaInsert",       "deaDenyAnaDelete",
                                 "deaDenySmartFilter",    "deaDenyFind",            "deaDenyStatoCivile",
                                 "deaDenyVivente",        "deaDenyTitStudio",       "deaDenyProfessioni",
                                 "deaDenyExtraFilterInfo", "deaDenyPrivacyCheck"};

const char *const specificNames[] = {"afdlgInsNO",       "afdlgInsYES",       "afdlgSede_Sel",   "afdlgClasse_Sel",
                                     "afdlgClasse_All",  "afdlgOrder_Nome",   "afdlgOrder_DN",   "afdlgOrder_CF",
                                     "afdlgOrder_Code",  "afdlgFltNoAns",     "afdlgFltAnf",     "afdlgSkipCnd",
                                     "afdlgSkipIstituto", "afdlgSkipSede",    "afdlgSkipAS",     "afdlgSkipOther",
                                     "afdlgSkipOrder",   "afdlgSkipEnd",      "afdlgSkipANF",    "afdlgNoSkipCAGChoose"};

[[noreturn]] void malformed(const QString &what) {
  throw EZfError(QStringLiteral("Configurazione delle categorie anagrafiche non valida: %1.").arg(what));
}

int categoryOf(const QString &key) {
  for (int c = afi_CAG_None; c <= afi_CAG_Altro; ++c)
    if (key.compare(QLatin1String(categoryKeys[c]), Qt::CaseInsensitive) == 0) return c;
  malformed(QStringLiteral("categoria sconosciuta \"%1\"").arg(key));
}

template <size_t N>
int memberOf(const char *const (&names)[N], const QString &name, const QString &kind) {
  for (size_t i = 0; i < N; ++i)
    if (name == QLatin1String(names[i])) return int(i);
  malformed(QStringLiteral("%1 sconosciuto \"%2\"").arg(kind, name));
}

TAnaFilterCAGs categorySet(const QJsonValue &value, const QString &key) {
  if (value.isUndefined()) return {};
  if (!value.isArray()) malformed(QStringLiteral("\"%1\" deve essere un elenco").arg(key));
  TAnaFilterCAGs set;
  for (const QJsonValue &item : value.toArray()) set.Include(TAnaFilterCAG(categoryOf(item.toString())));
  return set;
}

}  // namespace

QByteArray TAnaCfgDefault::DefaultText() {
  // Pupils, parents and guardians, staff, payees and other persons, with the pages a school office uses for each.
  return QByteArrayLiteral(R"({
  "categorieAmmesse": ["alunni", "tutori", "personale", "beneficiari", "altro"],
  "categorieNascoste": [],
  "categorie": {
    "alunni": {
      "pagine": [
        {"classe": ["TfrAnaAbt"], "titolo": "Indirizzi"},
        {"classe": ["TfrAnaGpt"], "titolo": "Genitori / Tutori"},
        {"classe": ["TfrAnaTel"], "titolo": "Telefoni"},
        {"classe": ["TfrAnaEMail"], "titolo": "E-mail"},
        {"classe": ["TfrAnaCitt", "TfrQpaAnaCitt"], "titolo": "Cittadinanza"},
        {"classe": ["TfrAnaCAg"], "titolo": "Categorie"},
        {"classe": ["TfrAnaCA"], "titolo": "Campi aggiuntivi"}
      ],
      "divieti": ["deaDenyStatoCivile", "deaDenyTitStudio", "deaDenyProfessioni"],
      "specifiche": ["afdlgInsYES", "afdlgOrder_Nome"],
      "help": 11
    },
    "tutori": {
      "pagine": [
        {"classe": ["TfrAnaAbt"], "titolo": "Indirizzi"},
        {"classe": ["TfrAnaFigliRO", "TfrQpaAnaFigliRO"], "titolo": "Figli"},
        {"classe": ["TfrAnaTel"], "titolo": "Telefoni"},
        {"classe": ["TfrAnaEMail"], "titolo": "E-mail"},
        {"classe": ["TfrAnaCitt", "TfrQpaAnaCitt"], "titolo": "Cittadinanza"},
        {"classe": ["TfrAnaCAg"], "titolo": "Categorie"}
      ],
      "divieti": [],
      "specifiche": ["afdlgInsYES", "afdlgOrder_Nome"],
      "help": 12
    },
    "personale": {
      "pagine": [
        {"classe": ["TfrAnaPer"], "titolo": "Dati del personale"},
        {"classe": ["TfrAnaAbt"], "titolo": "Indirizzi"},
        {"classe": ["TfrAnaTel"], "titolo": "Telefoni"},
        {"classe": ["TfrAnaEMail"], "titolo": "E-mail"},
        {"classe": ["TfrAnaCitt", "TfrQpaAnaCitt"], "titolo": "Cittadinanza"},
        {"classe": ["TfrAnaCAg"], "titolo": "Categorie"},
        {"classe": ["TfrAnaCA"], "titolo": "Campi aggiuntivi"}
      ],
      "divieti": [],
      "specifiche": ["afdlgInsYES", "afdlgOrder_Nome"],
      "help": 13
    },
    "beneficiari": {
      "pagine": [
        {"classe": ["TfrAnaAbt"], "titolo": "Indirizzi"},
        {"classe": ["TfrAnaTel"], "titolo": "Telefoni"},
        {"classe": ["TfrAnaEMail"], "titolo": "E-mail"},
        {"classe": ["TfrAnaCAg"], "titolo": "Categorie"}
      ],
      "divieti": ["deaDenyAnaEdit", "deaDenyAnaInsert", "deaDenyAnaDelete", "deaDenyTitStudio", "deaDenyProfessioni"],
      "specifiche": ["afdlgInsYES", "afdlgOrder_Nome"],
      "help": 14
    },
    "altro": {
      "pagine": [
        {"classe": ["TfrAnaAbt"], "titolo": "Indirizzi"},
        {"classe": ["TfrAnaTel"], "titolo": "Telefoni"},
        {"classe": ["TfrAnaEMail"], "titolo": "E-mail"},
        {"classe": ["TfrAnaCAg"], "titolo": "Categorie"}
      ],
      "divieti": [],
      "specifiche": ["afdlgInsYES", "afdlgOrder_Nome"],
      "help": 15
    }
  }
}
)");
}

TAnaCfgDefault TAnaCfgDefault::Default() { return Parse(DefaultText()); }

TAnaCfgDefault TAnaCfgDefault::Parse(const QByteArray &text) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(text, &error);
  if (error.error != QJsonParseError::NoError)
    malformed(QStringLiteral("%1 (carattere %2)").arg(error.errorString()).arg(error.offset));
  if (!document.isObject()) malformed(QStringLiteral("manca l'oggetto principale"));
  const QJsonObject root = document.object();
  TAnaCfgDefault cfg;
  cfg.allowed = categorySet(root.value(QStringLiteral("categorieAmmesse")), QStringLiteral("categorieAmmesse"));
  cfg.hidden = categorySet(root.value(QStringLiteral("categorieNascoste")), QStringLiteral("categorieNascoste"));
  const QJsonObject categories = root.value(QStringLiteral("categorie")).toObject();
  for (auto it = categories.begin(); it != categories.end(); ++it) {
    TAnaCfgCategory &category = cfg.categories[size_t(categoryOf(it.key()))];
    const QJsonObject entry = it.value().toObject();
    for (const QJsonValue &page : entry.value(QStringLiteral("pagine")).toArray()) {
      const QJsonObject item = page.toObject();
      TAnaCfgPage cfgPage;
      const QJsonValue classes = item.value(QStringLiteral("classe"));
      if (classes.isString()) cfgPage.classes << classes.toString();
      for (const QJsonValue &name : classes.toArray()) cfgPage.classes << name.toString();
      cfgPage.classes.removeAll(QString());
      if (cfgPage.classes.isEmpty()) malformed(QStringLiteral("una pagina di \"%1\" non ha classe").arg(it.key()));
      cfgPage.caption = item.value(QStringLiteral("titolo")).toString(cfgPage.classes.first());
      category.pages << cfgPage;
    }
    for (const QJsonValue &name : entry.value(QStringLiteral("divieti")).toArray())
      category.deny.Include(TCfgDenyAction(memberOf(denyNames, name.toString(), QStringLiteral("divieto"))));
    for (const QJsonValue &name : entry.value(QStringLiteral("specifiche")).toArray())
      category.specifics.Include(
          TAnaFilterSpecific(memberOf(specificNames, name.toString(), QStringLiteral("specifica"))));
    category.helpContext = entry.value(QStringLiteral("help")).toInt(0);
  }
  return cfg;
}

TAnaCfgDefault TAnaCfgDefault::FromFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EZfError(QStringLiteral("Impossibile leggere la configurazione delle categorie anagrafiche %1: %2.")
                       .arg(path, file.errorString()));
  return Parse(file.readAll());
}

void TAnaCfgDefault::Apply(TdmModAnaAtt *module) const {
  module->CategorieAmmesse(allowed.IsEmpty() ? TAnaFilterCAGs{afi_CAG_None} : allowed);
  module->CategorieNascoste(hidden);
  for (int c = afi_CAG_None; c <= afi_CAG_Altro; ++c) {
    const auto category = TAnaFilterCAG(c);
    if (!(allowed + hidden).Contains(category)) continue;
    module->FilterDialogSpecificsDef(category, categories[size_t(c)].specifics);
    module->SetFilterDialogHelpContext(category, categories[size_t(c)].helpContext);
  }
  const TAnaCfgDefault copy = *this;
  module->OnCfgAnaCateg = [copy](TAnaFilterCAG category, QStringList &frames, QStringList &names,
                                 TCfgDenyActions &deny) {
    copy.Pages(category, frames, names);
    deny = deny + copy.categories[size_t(category)].deny;
  };
}

void TAnaCfgDefault::Pages(TAnaFilterCAG category, QStringList &frames, QStringList &names) const {
  for (const TAnaCfgPage &page : categories[size_t(category)].pages) {
    for (const QString &name : page.classes) {
      // Pages whose frame is not part of this program yet are left out.
      if (!GetClass(name)) continue;
      frames << name;
      names << page.caption;
      break;
    }
  }
}
