#pragma once

#include <QList>
#include <QObject>

class TZfAttBase;
class TZfAttForm;

// The commands of the registry menu's "Tabelle" submenu: the editors of the reference tables the registry
// leans on, reachable directly by the office.
class TdmQpaTabelle : public QObject {
  Q_OBJECT

 public:
  explicit TdmQpaTabelle(QObject *owner = nullptr);

  // The six commands, in menu order; they live as long as this module.
  QList<TZfAttBase *> Commands() const;

  TZfAttForm *xafProvince;
  TZfAttForm *xafComuniItaliani;
  TZfAttForm *xafComuniEsteri;
  TZfAttForm *xafCapFrazioni;
  TZfAttForm *xafProfessioni;
  TZfAttForm *xafTitoliStudio;
};
