#pragma once

#include "registry/data/qpaMAttTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QWidget;
class TZfAttForm;
class TZfAttReport;
class TZfSQLConnection;

// The host's configuration of one category: the detail frames to show (class names, in tab order), their tab
// captions and the actions forbidden for it. Frames and names are handed in empty, deny empty.
using TNotifyCfgAnaCateg =
    std::function<void(TAnaFilterCAG categoria, QStringList &frames, QStringList &names, TCfgDenyActions &deny)>;

// The registry's command module: the commands "Dati anagrafici" and "Stampe", and the configuration the host gives every registry
// window it opens (allowed and hidden categories, per-category frames and deny sets, the filter wizard's specifics
// and help contexts, the connection). One instance, kept in dmModAnaAtt while it lives.
class TdmModAnaAtt : public QObject {
  Q_OBJECT

 public:
  explicit TdmModAnaAtt(QObject *owner = nullptr);
  ~TdmModAnaAtt() override;

  void CategorieAmmesse(TAnaFilterCAGs categories) { allowed = categories; }
  TAnaFilterCAGs GetCategorieAmmesse() const { return allowed; }
  void CategorieNascoste(TAnaFilterCAGs categories) { hidden = categories; }
  TAnaFilterCAGs GetCategorieNascoste() const { return hidden; }
  // Stores the specifics of a category, replacing (and moving to the end) an earlier entry of the same category.
  void FilterDialogSpecificsDef(TAnaFilterCAG category, TAnaFilterSpecifics specifics);
  const TAnaFilterSpecList &FilterSpecifics() const { return filterSpecifics; }
  void SetFilterDialogHelpContext(TAnaFilterCAG category, int context);
  int GetFilterDialogHelpContext(TAnaFilterCAG category) const;

  void SetConnessione(TZfSQLConnection *connection) { connessione = connection; }
  TZfSQLConnection *Connessione() const { return connessione; }
  TNotifyCfgAnaCateg OnCfgAnaCateg;
  bool Initialized() const { return initialized; }

  // Checks that the connection is assigned.
  void Init();
  // Gives a registry window its per-category configuration; a form of another class is refused (_qpa_00900).
  void CfgFormAnaBase(QWidget *form);

  TZfAttForm *xafAnaBase;
  // "Stampe": the registry's reports, for the persons of the registry window in front (else the last one opened).
  TZfAttReport *xarReport;

 private:
  void xafAnaBaseBeforeExecute(TZfAttForm *command, bool &execute);
  void xafAnaBaseInizializedForm(QWidget *form, TZfAttForm *command);
  QList<int> frontWindowPersons() const;

  TAnaFilterCAGs allowed{afi_CAG_None};
  TAnaFilterCAGs hidden;
  TAnaFilterSpecList filterSpecifics;
  std::array<int, afi_CAG_Altro + 1> filterHelpContexts{};
  TZfSQLConnection *connessione = nullptr;
  bool initialized = false;
};

// The command module while it exists, else nullptr.
extern TdmModAnaAtt *dmModAnaAtt;
