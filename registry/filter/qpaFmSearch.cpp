#include "registry/filter/qpaFmSearch.h"

#include "host/data/ZfQueryCollection.h"
#include "host/interaction/ZfClassRegistry.h"
#include "registry/data/qpaUUnitInit.h"

#include <QFrame>

namespace {

void Register() { RegisterClass<TfmQpaSearch>(QStringLiteral("TfmQpaSearch")); }
void UnRegister() { UnRegisterClass(QStringLiteral("TfmQpaSearch")); }
[[maybe_unused]] const bool unitInit = QpaAddUnitInit("qpaFmSearch", &Register, &UnRegister);

}  // namespace

TfmQpaSearch::TfmQpaSearch(QWidget *owner) : TfmZfSearch(owner) {
  setObjectName(QStringLiteral("fmQpaSearch"));
  setWindowTitle(QStringLiteral("fmQpaSearch"));
  Panel3->setCursor(Qt::ForbiddenCursor);
}

void TfmQpaSearch::StartingPosPerform(int column) {
  startingPosColumn = column;
  startingPosOn = true;
}

void TfmQpaSearch::StartingPosLocate() {
  if (!startingPosOn || startingPosColumn < 0 || StartingPosText.isEmpty()) return;
  TZfQueryCollection *dataSet = GetDataSet();
  if (!dataSet || !dataSet->Active() || startingPosColumn >= dataSet->FieldCount()) return;
  dataSet->Locate(dataSet->Fields(startingPosColumn).FieldName(), StartingPosText, loCaseInsensitive | loPartialKey);
}

void TfmQpaSearch::FormShow() {
  TfmZfSearch::FormShow();
  StartingPosLocate();
}
