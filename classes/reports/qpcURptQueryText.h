#pragma once

#include <QString>

// The statements of the classes module's report datasets.
namespace qpcURptQueryText {
QString Materie();
QString PianiStudio();
QString MateriePst();
QString Classi();
QString ClassiPst();
QString ClsMat();
QString ClsMatAna();
QString Ana();
QString AnaCls();
QString AnaClsMat();
QString OreSettimanali();
QString AreeDisciplinari();
QString AnniCorso();
QString Sezioni();
QString Sperimentazioni();
QString Indirizzi();
// The classes of a school year of an institute, and the pupils placed in a class.
QString ClassiAnno();
QString AlunniClasse();
// Per class and subject of its plans, the plan's weekly hours against those assigned to teachers.
QString ControlloOre();
}  // namespace qpcURptQueryText
