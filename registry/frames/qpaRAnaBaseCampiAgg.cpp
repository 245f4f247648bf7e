#include "registry/frames/qpaRAnaBaseCampiAgg.h"

#include "registry/data/qpaDDB.h"
#include "registry/frames/qpaRAnaBase.h"
#include "registry/shell/qpaFcAnaBase.h"

TfrAnaCampiAgg::TfrAnaCampiAgg(QWidget *owner) : TfrZfCampiAgg(owner) {
  TfmAnaBase *form = TestOwnerCorrectType(owner, QStringLiteral("TfrAnaCampiAgg"));
  setObjectName(QStringLiteral("frAnaCampiAgg"));
  SetDBConnection(form->AnaDB()->Connessione());
  SetTableName(QStringLiteral("TANA_ANAGRAFICHE"));
  SetAnaCategory(int(form->AnaDB()->GetAnaFilter_Filtro().Categoria));
  SetDataSource(form->frAnaSubject->xdsMain);
  Rebuild();
}
