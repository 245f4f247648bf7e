#pragma once

// The statements of the classes module: lists, statement lists of the editable datasets, lookups.
namespace qpcUQueryText {

// Subjects
extern const char *const MaterieSelect;
extern const char *const MaterieInsert;
extern const char *const MaterieRmaInsert;
extern const char *const MaterieUpdate;
extern const char *const MaterieRmaUpdate;
extern const char *const MaterieRmaDelete;
extern const char *const MaterieDelete;
extern const char *const MateriePianiUsers;

// Study plans and their subject rows
extern const char *const PianiStudioSelect;
extern const char *const PianiMaterieSelect;
extern const char *const PianiMaterieInsert;
extern const char *const PianiMaterieCMDUpdate;
extern const char *const PianiMaterieUpdate;
extern const char *const PianiMaterieCMDDelete;
extern const char *const PianiMaterieDelete;
extern const char *const PianiMaterieLockPlan;
extern const char *const PianiMaterieSameSubject;
extern const char *const OrderPianiMaterie;

// Tracks
extern const char *const IndirizziSelect;

// Classes
extern const char *const ClassiSelect;
extern const char *const ClassiInsert;
extern const char *const ClassiUpdate;
extern const char *const ClassiDelete;
extern const char *const ClassiReferences;
extern const char *const OrderClassi;
extern const char *const ClassiPianiSelect;
extern const char *const ClassiPianiInsert;
extern const char *const ClassiPianiDelete;
extern const char *const ClassiPianiReferences;

// Teacher assignments
extern const char *const CMDMaterieSelect;
extern const char *const CMDDocentiSelect;
extern const char *const CMDDocentiInsert;
extern const char *const CMDDocentiUpdate;
extern const char *const CMDDocentiDelete;
extern const char *const CMDDocentiCoordinatori;

// School years
extern const char *const AnniScolSelect;
extern const char *const AnniScolUpdate;

// Lookups of the classes editor
extern const char *const LookupAnniCorso;
extern const char *const LookupSezioni;
extern const char *const LookupIndirizzi;
extern const char *const LookupSedi;
extern const char *const LookupSpecSper;
extern const char *const LookupPianiStudio;
extern const char *const LookupDiplomi;
extern const char *const SearchSperTipiScuola;
extern const char *const SearchSperDefaultTipo;

}  // namespace qpcUQueryText
