#include "registry/reference/qpaMTabelle.h"

#include "host/data/ZfQueryCollection.h"
#include "host/db/ZfError.h"
#include "host/forms/ZfAttForm.h"
#include "registry/data/qpaUGlobalVar.h"
#include "registry/geo/qpaFCapFrazioni.h"
#include "registry/geo/qpaFComuniEsteri.h"
#include "registry/geo/qpaFProvincie.h"
#include "registry/geo/qpaFSearchFraCap.h"
#include "registry/geo/qpaFSearchLoco.h"
#include "registry/reference/qpaFPrfManager.h"
#include "registry/reference/qpaFTstManager.h"

#include <QComboBox>

namespace {

const QString subMenu = QStringLiteral("Tabelle");
// After the registry's own commands.
constexpr int firstOrder = 100;

// The forms are named through their classes, which also keeps their units (and their registration by name) in
// any program that links the module's sources as a library.
template <class T>
QString nameOf() {
  return QLatin1String(T::staticMetaObject.className());
}

TZfAttForm *command(QObject *owner, const char *name, const QString &caption, const QString &form, int order) {
  auto *c = new TZfAttForm(owner);
  c->setObjectName(QLatin1String(name));
  c->SetCaption(caption);
  c->SetClasseForm(form);
  c->SetSubMenu(subMenu);
  c->SetOrder(firstOrder + order);
  c->SetModalForm(true);
  return c;
}

// The municipalities of the home state, or of the first foreign state of the list.
void openMunicipalities(QWidget *form, bool home) {
  auto *editor = qobject_cast<TfmQpaComuniEsteri *>(form);
  if (!editor) return;
  editor->FillStates();
  int state = nQpaStandardNationId;
  for (int i = 0; !home && i < editor->cbStato->count(); ++i) {
    if (editor->cbStato->itemData(i).toInt() != nQpaStandardNationId) {
      state = editor->cbStato->itemData(i).toInt();
      break;
    }
  }
  editor->SetStatoId(state);
  editor->xqcComuni->Open();
}

}  // namespace

TdmQpaTabelle::TdmQpaTabelle(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("dmQpaTabelle"));
  // The searches the lookups create by name.
  (void)nameOf<TfmQpaSearchLoco>();
  (void)nameOf<TfmQpaSearchFraCap>();
  xafProvince = command(this, "xafProvince", QStringLiteral("Province"), nameOf<TfmQpaProvincie>(), 0);
  xafComuniItaliani =
      command(this, "xafComuniItaliani", QStringLiteral("Comuni italiani"), nameOf<TfmQpaComuniEsteri>(), 1);
  xafComuniItaliani->OnInizializedForm = [](QWidget *form, TZfAttForm *) { openMunicipalities(form, true); };
  xafComuniEsteri = command(this, "xafComuniEsteri", QStringLiteral("Comuni esteri"), nameOf<TfmQpaComuniEsteri>(), 2);
  xafComuniEsteri->OnInizializedForm = [](QWidget *form, TZfAttForm *) { openMunicipalities(form, false); };
  xafCapFrazioni =
      command(this, "xafCapFrazioni", QStringLiteral("C.A.P. / Frazioni / Quartieri"), nameOf<TfmQpaCapFrazioni>(), 3);
  xafCapFrazioni->OnInizializedForm = [](QWidget *form, TZfAttForm *) {
    auto *editor = qobject_cast<TfmQpaCapFrazioni *>(form);
    if (!editor) return;
    editor->SetPlaceChoice(true);
    // The list belongs to one place: without a choice there is nothing to show.
    if (!editor->ChooseComune()) ZfAbort();
  };
  xafProfessioni = command(this, "xafProfessioni", QStringLiteral("Professioni"), nameOf<TfmQpaPrfManager>(), 4);
  xafTitoliStudio = command(this, "xafTitoliStudio", QStringLiteral("Titoli di studio"), nameOf<TfmQpaTstManager>(), 5);
}

QList<TZfAttBase *> TdmQpaTabelle::Commands() const {
  return {xafProvince, xafComuniItaliani, xafComuniEsteri, xafCapFrazioni, xafProfessioni, xafTitoliStudio};
}
