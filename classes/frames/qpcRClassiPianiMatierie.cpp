#include "classes/frames/qpcRClassiPianiMatierie.h"

#include "host/controls/ZfDBGrid.h"

#include <QTabBar>
#include <QTabWidget>

TfrqpcClassiPianiMaterie::TfrqpcClassiPianiMaterie(QWidget *owner) : TfrZfDBROGrid(owner) {
  pcMain->tabBar()->hide();
  // Without its tabs the page control is no Tab stop: the keys would stop on a bar no one sees.
  pcMain->setFocusPolicy(Qt::NoFocus);
  grFrame->AddColumn(QStringLiteral("iMatRmaPstOrdine"), QStringLiteral("Ordine"), 60);
  grFrame->AddColumn(QStringLiteral("sMatLDesc"), QStringLiteral("Materia"), 300);
  grFrame->AddColumn(QStringLiteral("iOanSettimanali"), QStringLiteral("Ore settimanali"), 110);
}
