#include "registry/data/qpaUKonst.h"

#include <QCoreApplication>

namespace qpaUKonst {

namespace {

struct Row {
  int id;
  // The shape QT_TRANSLATE_NOOP3 yields, so that lupdate reads the texts from this table.
  struct {
    const char *source;
    const char *name;
  } text;
  QString (*load)();
};

const Row rows[] = {
    {65520, QT_TRANSLATE_NOOP3("qpaUKonst", "#QPA-W100\nIMPOSSIBILE INSERIRE \nUn indirizzo di questo tipo è già presente", "_qpa_00003"), &_qpa_00003},
    {65521, QT_TRANSLATE_NOOP3("qpaUKonst", "#QPA-W101\nIMPOSSIBILE INSERIRE \nUn indirizzo di questo tipo è già presente per il soggetto indicato", "_qpa_00004"), &_qpa_00004},
    {65522, QT_TRANSLATE_NOOP3("qpaUKonst", "#QPA-W110\nValore non valido per il campo \"Cognome\"", "_qpa_00005"), &_qpa_00005},
    {65523, QT_TRANSLATE_NOOP3("qpaUKonst", "#QPA-W111\nValore non valido per il campo \"Nome\"", "_qpa_00006"), &_qpa_00006},
    {65524, QT_TRANSLATE_NOOP3("qpaUKonst", "#QPA-W200\nNon è stata definita una Categoria Anagrafica", "_qpa_00007"), &_qpa_00007},
    {65525, QT_TRANSLATE_NOOP3("qpaUKonst", "#QPA-W222\nSoggetto anagrafico non presente.\nID = %d", "_qpa_00008"), &_qpa_00008},
    {65526, QT_TRANSLATE_NOOP3("qpaUKonst", "#QPA-ZF01\nxafAnaBase.ClassForm MUST be \"TfmAnaBase\"", "_qpa_00900"), &_qpa_00900},
    {65527, QT_TRANSLATE_NOOP3("qpaUKonst", "#QPA-ZF02\nFrames of type %s MUST be contained in forms of type TfmAnaBase", "_qpa_00901"), &_qpa_00901},
    {65528, QT_TRANSLATE_NOOP3("qpaUKonst", "Ricerca di un soggetto anagrafico", "_qpa_01002"), &_qpa_01002},
    {65529, QT_TRANSLATE_NOOP3("qpaUKonst", "Tutte le classi", "_qpa_01003"), &_qpa_01003},
    {65530, QT_TRANSLATE_NOOP3("qpaUKonst", "Tutte le classi di qualunque sede", "_qpa_01004"), &_qpa_01004},
    {65531, QT_TRANSLATE_NOOP3("qpaUKonst", "Nuova tipologia di indirizzo", "_qpa_01005"), &_qpa_01005},
    {65532, QT_TRANSLATE_NOOP3("qpaUKonst", "Scegli il soggetto da associare al presente indirizzo", "_qpa_01006"), &_qpa_01006},
    {65533, QT_TRANSLATE_NOOP3("qpaUKonst", "I dati visualizzati sono diversi rispetto a quelli registrati nel database\nper il soggetto selezionato. Si desidera aggiornarli ?", "_qpa_01007"), &_qpa_01007},
    {65534, QT_TRANSLATE_NOOP3("qpaUKonst", "Nell'archivio esiste già un soggetto con i seguenti dati:\n\nCognome: %s\nNome: %s\nData di nascita: %s\nLuogo di nascita: %s\n\nSi tratta dello stesso soggetto ?", "_qpa_01008"), &_qpa_01008},
    {65535, QT_TRANSLATE_NOOP3("qpaUKonst", "GENITORE / TUTORE dell'alunno:\n\n%s  %s\n%s", "_qpa_01009"), &_qpa_01009},
    {65504, QT_TRANSLATE_NOOP3("qpaUKonst", "ATTENZIONE! Esiste già un soggetto con il codice anagrafico %s", "_qpa_01010"), &_qpa_01010},
    {65505, QT_TRANSLATE_NOOP3("qpaUKonst", "IMPOSSIBILE CANCELLARE!\nNel curriculum alunni ci sono %d record riferiti a questo soggetto,\ntra gli anni scolastici %s e %s ", "_qpa_01011"), &_qpa_01011},
    {65506, QT_TRANSLATE_NOOP3("qpaUKonst", "FILTRO CORRENTE", "_qpa_01012"), &_qpa_01012},
    {65507, QT_TRANSLATE_NOOP3("qpaUKonst", "Ritorna al filtro precedente ", "_qpa_01013"), &_qpa_01013},
    {65508, QT_TRANSLATE_NOOP3("qpaUKonst", "Impossibile escludere il soggetto dalla categoria anagrafica %s, usata per definire il filtro", "_qpa_01014"), &_qpa_01014},
    {65509, QT_TRANSLATE_NOOP3("qpaUKonst", "Impossibile modificare la categoria anagrafica.Eventualmente cancellarla e reinserirla.", "_qpa_01015"), &_qpa_01015},
    {65510, QT_TRANSLATE_NOOP3("qpaUKonst", "Categoria anagrafica %s già presente!", "_qpa_01016"), &_qpa_01016},
    {65511, QT_TRANSLATE_NOOP3("qpaUKonst", "Scegli il soggetto da cui acquisire l'indirizzo", "_qpa_01017"), &_qpa_01017},
    {65512, QT_TRANSLATE_NOOP3("qpaUKonst", "Tipo di indirizzo da acquisire", "_qpa_01018"), &_qpa_01018},
    {65513, QT_TRANSLATE_NOOP3("qpaUKonst", "Il soggetto selezionato non ha un indirizzo del tipo richiesto", "_qpa_01019"), &_qpa_01019},
    {65514, QT_TRANSLATE_NOOP3("qpaUKonst", "Operazione interrotta!", "_qpa_01030"), &_qpa_01030},
    {65515, QT_TRANSLATE_NOOP3("qpaUKonst", "Operazione possibile solo se il valore rappresenta un numero intero", "_qpa_01040"), &_qpa_01040},
    {65516, QT_TRANSLATE_NOOP3("qpaUKonst", "Tutte le sedi dell'istituto", "_qpa_01041"), &_qpa_01041},
    {65517, QT_TRANSLATE_NOOP3("qpaUKonst", "La presente funzione di calcolo del codice fiscale\nviene fornita come semplice aiuto per l'operatore.\n\nIl codice fiscale calcolato, per quanto valido,\n          POTREBBE NON CORRISPONDERE\na quello assegnato dal Ministero delle Finanze.", "_qpa_01045"), &_qpa_01045},
    {65518, QT_TRANSLATE_NOOP3("qpaUKonst", "Cognome", "_qpa_02001"), &_qpa_02001},
    {65519, QT_TRANSLATE_NOOP3("qpaUKonst", "Nome", "_qpa_02002"), &_qpa_02002},
    {65488, QT_TRANSLATE_NOOP3("qpaUKonst", "Anno di nascita", "_qpa_02003"), &_qpa_02003},
    {65489, QT_TRANSLATE_NOOP3("qpaUKonst", "Data nascita", "_qpa_02004"), &_qpa_02004},
    {65490, QT_TRANSLATE_NOOP3("qpaUKonst", "Luogo nascita", "_qpa_02005"), &_qpa_02005},
    {65491, QT_TRANSLATE_NOOP3("qpaUKonst", "Inattivo", "_qpa_02006"), &_qpa_02006},
    {65492, QT_TRANSLATE_NOOP3("qpaUKonst", "Alunno", "_qpa_02007"), &_qpa_02007},
    {65493, QT_TRANSLATE_NOOP3("qpaUKonst", "Alunni", "_qpa_02008"), &_qpa_02008},
    {65494, QT_TRANSLATE_NOOP3("qpaUKonst", "Genitore / Tutore", "_qpa_02009"), &_qpa_02009},
    {65495, QT_TRANSLATE_NOOP3("qpaUKonst", "Genitori / Tutori", "_qpa_02010"), &_qpa_02010},
    {65496, QT_TRANSLATE_NOOP3("qpaUKonst", "Personale", "_qpa_02011"), &_qpa_02011},
    {65497, QT_TRANSLATE_NOOP3("qpaUKonst", "Personale", "_qpa_02012"), &_qpa_02012},
    {65498, QT_TRANSLATE_NOOP3("qpaUKonst", "Beneficiario", "_qpa_02013"), &_qpa_02013},
    {65499, QT_TRANSLATE_NOOP3("qpaUKonst", "Beneficiari", "_qpa_02014"), &_qpa_02014},
    {65500, QT_TRANSLATE_NOOP3("qpaUKonst", "Tipo", "_qpa_02015"), &_qpa_02015},
    {65501, QT_TRANSLATE_NOOP3("qpaUKonst", "Stato", "_qpa_02016"), &_qpa_02016},
    {65502, QT_TRANSLATE_NOOP3("qpaUKonst", "Categoria", "_qpa_02017"), &_qpa_02017},
    {65503, QT_TRANSLATE_NOOP3("qpaUKonst", "Anno scolastico", "_qpa_02018"), &_qpa_02018},
    {65472, QT_TRANSLATE_NOOP3("qpaUKonst", "Istituto", "_qpa_02019"), &_qpa_02019},
    {65473, QT_TRANSLATE_NOOP3("qpaUKonst", "Classe", "_qpa_02020"), &_qpa_02020},
    {65474, QT_TRANSLATE_NOOP3("qpaUKonst", "Inserimento", "_qpa_02021"), &_qpa_02021},
    {65475, QT_TRANSLATE_NOOP3("qpaUKonst", "consentito", "_qpa_02022"), &_qpa_02022},
    {65476, QT_TRANSLATE_NOOP3("qpaUKonst", "non consentito", "_qpa_02023"), &_qpa_02023},
    {65477, QT_TRANSLATE_NOOP3("qpaUKonst", "Matricola", "_qpa_02024"), &_qpa_02024},
    {65478, QT_TRANSLATE_NOOP3("qpaUKonst", "Cat. Liquidazione", "_qpa_02025"), &_qpa_02025},
    {65479, QT_TRANSLATE_NOOP3("qpaUKonst", "Qualif. Personale", "_qpa_02026"), &_qpa_02026},
    {65480, QT_TRANSLATE_NOOP3("qpaUKonst", "Anno Finanziario", "_qpa_02027"), &_qpa_02027},
    {65481, QT_TRANSLATE_NOOP3("qpaUKonst", "Tipo ", "_qpa_02028"), &_qpa_02028},
    {65482, QT_TRANSLATE_NOOP3("qpaUKonst", "Sede", "_qpa_02029"), &_qpa_02029},
    {65483, QT_TRANSLATE_NOOP3("qpaUKonst", "Altro", "_qpa_02030"), &_qpa_02030},
    {65484, QT_TRANSLATE_NOOP3("qpaUKonst", "Altro", "_qpa_02031"), &_qpa_02031},
};

QString load(int id) {
  for (const Row &row : rows)
    if (row.id == id) return QCoreApplication::translate("qpaUKonst", row.text.source, row.text.name);
  Q_UNREACHABLE();
}

}  // namespace

QString _qpa_00003() { return load(65520); }
QString _qpa_00004() { return load(65521); }
QString _qpa_00005() { return load(65522); }
QString _qpa_00006() { return load(65523); }
QString _qpa_00007() { return load(65524); }
QString _qpa_00008() { return load(65525); }
QString _qpa_00900() { return load(65526); }
QString _qpa_00901() { return load(65527); }
QString _qpa_01002() { return load(65528); }
QString _qpa_01003() { return load(65529); }
QString _qpa_01004() { return load(65530); }
QString _qpa_01005() { return load(65531); }
QString _qpa_01006() { return load(65532); }
QString _qpa_01007() { return load(65533); }
QString _qpa_01008() { return load(65534); }
QString _qpa_01009() { return load(65535); }
QString _qpa_01010() { return load(65504); }
QString _qpa_01011() { return load(65505); }
QString _qpa_01012() { return load(65506); }
QString _qpa_01013() { return load(65507); }
QString _qpa_01014() { return load(65508); }
QString _qpa_01015() { return load(65509); }
QString _qpa_01016() { return load(65510); }
QString _qpa_01017() { return load(65511); }
QString _qpa_01018() { return load(65512); }
QString _qpa_01019() { return load(65513); }
QString _qpa_01030() { return load(65514); }
QString _qpa_01040() { return load(65515); }
QString _qpa_01041() { return load(65516); }
QString _qpa_01045() { return load(65517); }
QString _qpa_02001() { return load(65518); }
QString _qpa_02002() { return load(65519); }
QString _qpa_02003() { return load(65488); }
QString _qpa_02004() { return load(65489); }
QString _qpa_02005() { return load(65490); }
QString _qpa_02006() { return load(65491); }
QString _qpa_02007() { return load(65492); }
QString _qpa_02008() { return load(65493); }
QString _qpa_02009() { return load(65494); }
QString _qpa_02010() { return load(65495); }
QString _qpa_02011() { return load(65496); }
QString _qpa_02012() { return load(65497); }
QString _qpa_02013() { return load(65498); }
QString _qpa_02014() { return load(65499); }
QString _qpa_02015() { return load(65500); }
QString _qpa_02016() { return load(65501); }
QString _qpa_02017() { return load(65502); }
QString _qpa_02018() { return load(65503); }
QString _qpa_02019() { return load(65472); }
QString _qpa_02020() { return load(65473); }
QString _qpa_02021() { return load(65474); }
QString _qpa_02022() { return load(65475); }
QString _qpa_02023() { return load(65476); }
QString _qpa_02024() { return load(65477); }
QString _qpa_02025() { return load(65478); }
QString _qpa_02026() { return load(65479); }
QString _qpa_02027() { return load(65480); }
QString _qpa_02028() { return load(65481); }
QString _qpa_02029() { return load(65482); }
QString _qpa_02030() { return load(65483); }
QString _qpa_02031() { return load(65484); }

const QList<TQpaKonstEntry> &Entries() {
  static const QList<TQpaKonstEntry> entries = [] {
    QList<TQpaKonstEntry> list;
    for (const Row &row : rows)
      list.append({QString::fromLatin1(row.text.name), row.id, QString::fromUtf8(row.text.source), row.load});
    return list;
  }();
  return entries;
}

}  // namespace qpaUKonst
