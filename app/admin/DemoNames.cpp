#include "app/admin/DemoNames.h"

#include <QStringList>

namespace {

std::vector<QString> words(const QString &list) {
  const QStringList parts = list.split(QLatin1Char('|'));
  return {parts.begin(), parts.end()};
}

}  // namespace

// Common surnames of all Italy, with many of the Bologna area, where the demo school stands.
const std::vector<QString> &DemoSurnames() {
  static const std::vector<QString> list = words(QStringLiteral(
      "Rossi|Russo|Ferrari|Esposito|Bianchi|Romano|Colombo|Ricci|Marino|Greco|Bruno|Gallo|Conti|De Luca|"
      "Mancini|Costa|Giordano|Rizzo|Lombardi|Moretti|Barbieri|Fontana|Santoro|Mariani|Rinaldi|Caruso|Ferrara|"
      "Galli|Martini|Leone|Longo|Gentile|Martinelli|Vitale|Lombardo|Serra|Coppola|De Santis|D'Angelo|Marchetti|"
      "Parisi|Villa|Conte|Ferraro|Ferri|Fabbri|Bianco|Marini|Grasso|Valentini|Messina|Sala|De Angelis|Gatti|"
      "Pellegrini|Palumbo|Sanna|Farina|Rizzi|Monti|Cattaneo|Morelli|Amato|Silvestri|Mazza|Testa|Grassi|"
      "Pellegrino|Carbone|Giuliani|Benedetti|Barone|Rossetti|Caputo|Montanari|Guerra|Palmieri|Bernardi|Martino|"
      "Fiore|De Rosa|Ferretti|Bellini|Basile|Riva|Donati|Piras|Vitali|Battaglia|Sartori|Neri|Costantini|Milani|"
      "Pagano|Ruggiero|Sorrentino|D'Amico|Orlando|Negri|Bassi|Bellucci|Bonetti|Borghi|Bertolini|Bertoni|"
      "Bianchini|Bonfiglioli|Bolognesi|Calzolari|Cavazza|Cavalli|Cesari|Cristofori|Dall'Olio|Degli Esposti|"
      "Fantini|Franceschini|Gamberini|Gardini|Grandi|Guidi|Lambertini|Lanzarini|Malaguti|Manfredi|Marchi|"
      "Mazzoni|Melotti|Minarelli|Nanni|Nardi|Orsi|Pancaldi|Parmeggiani|Pasquali|Pedrini|Poggi|Querzè|Rambaldi|"
      "Ropa|Rubbi|Sabbioni|Salmi|Santi|Scagliarini|Sgarbi|Stanzani|Tinti|Tomesani|Trombetti|Vancini|Venturi|"
      "Zanardi|Zanetti|Zucchini|Zuppiroli|Bergonzoni|Alvisi|Ansaloni|Armaroli|Baldini|Benni|Bonazzi|Brighetti|"
      "Buldini|Capelli|Casadei|Cenacchi|Cocchi|Cuppini|Dondi|Evangelisti|Ferioli|Forni|Gherardi|Ghedini|"
      "Giovannini|Guermandi|Lelli|Lodi|Lolli|Maccaferri|Magagnoli|Marzocchi|Mattioli|Mezzetti|Monari|Morandi|"
      "Muratori|Naldi|Nicoli|Pizzirani|Rimondi|Rossini|Sarti|Stagni|Tarozzi|Tassinari|Tugnoli|Vignoli|Zagni|"
      "Zambonelli|Zappoli|Accorsi|Cantù|Pirrò|Nicolò|Fiumanò|Dell'Aquila|D'Alessandro|D'Agostino|Di Stefano|"
      "Lo Russo|La Rosa|Del Prete|Di Pietro|Di Marco|Lo Bianco|D'Ambrosio|Dell'Orto"));
  return list;
}

const std::vector<QString> &DemoMaleNames() {
  static const std::vector<QString> list = words(QStringLiteral(
      "Alessandro|Andrea|Antonio|Alberto|Alessio|Angelo|Arturo|Aldo|Bruno|Carlo|Claudio|Christian|Daniele|"
      "Davide|Dario|Diego|Domenico|Edoardo|Emanuele|Enrico|Ettore|Fabio|Fabrizio|Federico|Filippo|Francesco|"
      "Franco|Gabriele|Giacomo|Gianluca|Gian Marco|Giorgio|Giovanni|Giuseppe|Giulio|Gregorio|Guido|Ivan|Jacopo|"
      "Leonardo|Lorenzo|Luca|Luciano|Luigi|Manuel|Marco|Mario|Massimo|Matteo|Mattia|Maurizio|Michele|Mirko|"
      "Nicola|Nicolò|Niccolò|Noè|Paolo|Pier Paolo|Pietro|Raffaele|Riccardo|Roberto|Rocco|Salvatore|Samuele|"
      "Sergio|Simone|Stefano|Tommaso|Valerio|Vincenzo|Vittorio|Walter|Emiliano|Cesare|Ludovico|Elia|Gioele|"
      "Denis|Giancarlo|Gianni|Renato|Silvio|Ugo|Umberto|Vito|Achille|Alfredo|Armando|Benedetto|Carmine|"
      "Corrado|Cosimo|Damiano|Enzo|Fausto|Flavio|Gaetano|Ignazio|Marcello|Mauro|Pasquale|Sandro|Tiziano|"
      "Valentino"));
  return list;
}

const std::vector<QString> &DemoFemaleNames() {
  static const std::vector<QString> list = words(QStringLiteral(
      "Alessandra|Alessia|Alice|Anna|Anna Maria|Angela|Arianna|Aurora|Barbara|Beatrice|Benedetta|Bianca|"
      "Camilla|Carla|Carlotta|Caterina|Chiara|Claudia|Cristina|Daniela|Debora|Elena|Eleonora|Elisa|Elisabetta|"
      "Emma|Erica|Federica|Francesca|Gaia|Giada|Ginevra|Giorgia|Giovanna|Giulia|Graziella|Greta|Ilaria|Irene|"
      "Laura|Letizia|Lucia|Ludovica|Luisa|Manuela|Margherita|Maria|Maria Grazia|Maria Chiara|Marina|Marta|"
      "Martina|Matilde|Michela|Monica|Nadia|Noemi|Paola|Patrizia|Rachele|Rebecca|Roberta|Rosa|Rossella|"
      "Sabrina|Sara|Serena|Silvia|Simona|Sofia|Stefania|Tiziana|Valentina|Valeria|Veronica|Viola|Vittoria|"
      "Agnese|Adele|Alba|Antonella|Asia|Azzurra|Cecilia|Costanza|Diana|Emanuela|Enrica|Fabiola|Fiorella|"
      "Gabriella|Gloria|Isabella|Lara|Lisa|Loredana|Marisa|Nicoletta|Ornella|Rita|Sonia|Teresa"));
  return list;
}

const std::vector<QString> &DemoStreets() {
  static const std::vector<QString> list = words(QStringLiteral(
      "Via Roma|Via Giuseppe Garibaldi|Via Giuseppe Mazzini|Via Cavour|Via Giacomo Matteotti|Via Antonio Gramsci|"
      "Via XX Settembre|Via IV Novembre|Via Dante Alighieri|Via Giuseppe Verdi|Via Guglielmo Marconi|"
      "Via della Repubblica|Via Emilia|Via San Vitale|Strada Maggiore|Via dell'Indipendenza|Via Saragozza|"
      "Via Don Giovanni Minzoni|Via Piave|Via Trento|Via Trieste|Via dei Mille|Viale della Libertà|Viale Europa|"
      "Piazza dei Martiri|Via Fratelli Rosselli|Via Aldo Moro|Via Giovanni Pascoli|Via Giosuè Carducci|"
      "Via Giacomo Leopardi|Via Alessandro Manzoni|Via Ugo Foscolo|Via Francesco Petrarca|Via Galileo Galilei|"
      "Via Alessandro Volta|Via Giacomo Puccini|Via Gioachino Rossini|Via Vincenzo Bellini|Via dell'Artigianato|"
      "Via dei Tigli|Via delle Querce|Via dei Ciliegi|Via del Lavoro|Via Vittorio Veneto|Via Papa Giovanni XXIII|"
      "Via Cesare Battisti|Via Nazario Sauro|Via Guglielmo Oberdan|Via Sandro Pertini|Via Enrico Berlinguer|"
      "Via della Pace|Via dei Gelsi|Via Andrea Costa|Via Massarenti|Via Toscana|Via Murri|Via San Donato|"
      "Via del Pratello|Via Castiglione|Via Zamboni"));
  return list;
}

const std::vector<TDemoNamesake> &DemoNamesakes() {
  static const std::vector<TDemoNamesake> list = {
      {QStringLiteral("Galileo Galilei"), QStringLiteral("Galilei")},
      {QStringLiteral("Leonardo da Vinci"), QStringLiteral("Da Vinci")},
      {QStringLiteral("Enrico Fermi"), QStringLiteral("Fermi")},
      {QStringLiteral("Alessandro Volta"), QStringLiteral("Volta")},
      {QStringLiteral("Guglielmo Marconi"), QStringLiteral("Marconi")},
      {QStringLiteral("Giosuè Carducci"), QStringLiteral("Carducci")},
      {QStringLiteral("Dante Alighieri"), QStringLiteral("Alighieri")},
      {QStringLiteral("Alessandro Manzoni"), QStringLiteral("Manzoni")},
      {QStringLiteral("Ugo Foscolo"), QStringLiteral("Foscolo")},
      {QStringLiteral("Giacomo Leopardi"), QStringLiteral("Leopardi")},
      {QStringLiteral("Luigi Galvani"), QStringLiteral("Galvani")},
      {QStringLiteral("Evangelista Torricelli"), QStringLiteral("Torricelli")},
      {QStringLiteral("Augusto Righi"), QStringLiteral("Righi")},
      {QStringLiteral("Marco Minghetti"), QStringLiteral("Minghetti")},
      {QStringLiteral("Laura Bassi"), QStringLiteral("Bassi")},
      {QStringLiteral("Maria Montessori"), QStringLiteral("Montessori")},
      {QStringLiteral("Rita Levi-Montalcini"), QStringLiteral("Levi-Montalcini")},
      {QStringLiteral("Primo Levi"), QStringLiteral("Levi")},
      {QStringLiteral("Italo Calvino"), QStringLiteral("Calvino")},
      {QStringLiteral("Cesare Beccaria"), QStringLiteral("Beccaria")},
      {QStringLiteral("Pier Paolo Pasolini"), QStringLiteral("Pasolini")},
      {QStringLiteral("Giovanni Pascoli"), QStringLiteral("Pascoli")},
      {QStringLiteral("Luigi Pirandello"), QStringLiteral("Pirandello")},
      {QStringLiteral("Grazia Deledda"), QStringLiteral("Deledda")},
      {QStringLiteral("Antonio Gramsci"), QStringLiteral("Gramsci")},
      {QStringLiteral("Piero Gobetti"), QStringLiteral("Gobetti")},
      {QStringLiteral("Giuseppe Mazzini"), QStringLiteral("Mazzini")},
      {QStringLiteral("Camillo Benso di Cavour"), QStringLiteral("Cavour")},
      {QStringLiteral("Gaetano Salvemini"), QStringLiteral("Salvemini")},
      {QStringLiteral("Elsa Morante"), QStringLiteral("Morante")},
      {QStringLiteral("Natalia Ginzburg"), QStringLiteral("Ginzburg")},
      {QStringLiteral("Giordano Bruno"), QStringLiteral("Bruno")},
      {QStringLiteral("Niccolò Machiavelli"), QStringLiteral("Machiavelli")},
      {QStringLiteral("Francesco Petrarca"), QStringLiteral("Petrarca")},
      {QStringLiteral("Giovanni Boccaccio"), QStringLiteral("Boccaccio")},
      {QStringLiteral("Ludovico Ariosto"), QStringLiteral("Ariosto")},
      {QStringLiteral("Torquato Tasso"), QStringLiteral("Tasso")},
      {QStringLiteral("Giuseppe Verdi"), QStringLiteral("Verdi")},
      {QStringLiteral("Federico Fellini"), QStringLiteral("Fellini")},
      {QStringLiteral("Luigi Einaudi"), QStringLiteral("Einaudi")},
      {QStringLiteral("Sandro Pertini"), QStringLiteral("Pertini")},
      {QStringLiteral("Aldo Moro"), QStringLiteral("Moro")},
      {QStringLiteral("Giovanni Falcone"), QStringLiteral("Falcone")},
      {QStringLiteral("Paolo Borsellino"), QStringLiteral("Borsellino")},
  };
  return list;
}

const std::vector<QString> &DemoMailDomains() {
  static const std::vector<QString> list = words(QStringLiteral(
      "gmail.com|libero.it|alice.it|hotmail.it|yahoo.it|tiscali.it|virgilio.it|outlook.it|fastwebnet.it|icloud.com"));
  return list;
}

const std::vector<QString> &DemoMobilePrefixes() {
  static const std::vector<QString> list = words(QStringLiteral(
      "320|324|327|328|329|331|333|334|335|338|339|340|342|345|346|347|348|349|350|351|366|370|371|377|380|"
      "388|389|391|392|393"));
  return list;
}
