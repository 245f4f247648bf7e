#include "classes/frames/qpcRClassiPianiMatierie.h"

#include "host/controls/ZfDBGrid.h"

#include <QTabBar>
#include <QTabWidget>

TfrqpcClassiPianiMaterie::TfrqpcClassiPianiMaterie(QWidget *owner) : TfrZfDBROGrid(owner) {
  pcMain->tabBar()->hide();
  grFrame->AddColumn(QStringLiteral("iMatRmaPstOrdine"), QStringLiteral("Ordine"));
  grFrame->AddColumn(QStringLiteral("sMatLDesc"), QStringLiteral("Materia"));
  grFrame->AddColumn(QStringLiteral("iOanSettimanali"), QStringLiteral("Ore settimanali"));
}
