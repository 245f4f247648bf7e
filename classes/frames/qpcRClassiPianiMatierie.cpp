#include "classes/frames/qpcRClassiPianiMatierie.h"

#include "host/controls/ZfDBGrid.h"

#include <QTabBar>
#include <QTabWidget>

TfrqpcClassiPianiMaterie::TfrqpcClassiPianiMaterie(QWidget *owner) : TfrZfDBROGrid(owner) {
  pcMain->tabBar()->hide();
  grFrame->AddColumn(QStringLiteral("iMatRmaPstOrdine"), QStringLiteral("Ordine"), 60);
  grFrame->AddColumn(QStringLiteral("sMatLDesc"), QStringLiteral("Materia"), 300);
  grFrame->AddColumn(QStringLiteral("iOanSettimanali"), QStringLiteral("Ore settimanali"), 110);
}
