#include "registry/frames/qpaUExtLookup.h"

#include "host/controls/ZfSearchDialogIntf.h"
#include "host/data/ZfQueryCollection.h"
#include "host/forms/ZfSearch.h"
#include "host/interaction/ZfClassRegistry.h"
#include "host/interaction/ZfInteraction.h"
#include "registry/data/qpaUKonst.h"

#include <QDialog>
#include <memory>

TExtraLookup::TExtraLookup() : SearchFormClass(QStringLiteral("TfmQpaSearch")), SelectedRow{QVariant()} {}

QString TExtraLookup::DialogCommandText(const QString &sql) {
  // Only the statement's own ORDER BY clause goes: not a word that holds "ORDER", nor the clause of a subquery.
  return ZfSearchCommandText(QString(sql).replace(QStringLiteral("##WHERE##"), QStringLiteral("1=1")));
}

void TExtraLookup::ExecLookup(QObject *owner, int startColumn, const QString &caption, const QStringList &titles) {
  if (!Connection || SQL.isEmpty()) return;
  Caption = caption;
  InternalExcecLookup(owner, titles, startColumn);
}

void TExtraLookup::InternalExcecLookup(QObject *, const QStringList &titles, int startColumn) {
  if (!GetClass(SearchFormClass)) return;
  std::unique_ptr<QObject> created(CreateByName(SearchFormClass, nullptr));
  auto *dialog = dynamic_cast<IZfSearchDialog *>(created.get());
  if (!dialog)
    throw EZfInternalError(QStringLiteral("La classe %1 non è una finestra di ricerca.").arg(SearchFormClass), 0,
                           TZfErrorKind::ClassNotFound);
  auto *search = dynamic_cast<TfmZfSearch *>(created.get());
  if (search) search->SetAutoDestroy(false);
  dialog->Dialog()->setWindowTitle(Caption);
  if (Width > 0) {
    if (search)
      search->SetWidth(Width);
    else
      dialog->Dialog()->resize(Width, dialog->Dialog()->height());
  }
  dialog->SetDBConnection(Connection);
  const QString withoutPlaceholders = QString(SQL).replace(QStringLiteral("##WHERE##"), QStringLiteral("1=1"));
  dialog->SetCommandText(withoutPlaceholders);
  dialog->SetInitialKey(InitialKey);
  dialog->SetCommandText(DialogCommandText(search ? search->CommandText() : withoutPlaceholders));

  for (int i = 0; i < titles.size(); ++i) {
    TZfSearchField &field = dialog->GetFields(i);
    field.Visible = !titles[i].isEmpty();
    field.Indexed = field.Visible;
    if (field.Visible) field.Caption = titles[i];
  }
  // The registry's own search (TfmQpaSearch) opens on the first row that begins with the text searched.
  if (created->metaObject()->indexOfMethod("StartingPosPerform(int)") >= 0) {
    created->setProperty("StartingPosText", SearchString);
    QMetaObject::invokeMethod(created.get(), "StartingPosPerform", Q_ARG(int, startColumn));
  }
  if (search) {
    search->SetMaintenanceFormClass(MaintenanceFormClass);
    search->OnMaintenance = OnMaintenance;
  }

  const int result = ZfShowModal(dialog->Dialog());
  if (result == IDOK) {
    TZfQueryCollection *rows = dialog->GetDataSet();
    KeyValue = rows->FieldByName(KeyField).Value();
    SelectedRow.clear();
    for (int j = 0; j < rows->FieldCount(); ++j) SelectedRow << rows->Fields(j).Value();
  } else {
    KeyValue = QString();
  }
  ModalResult = result;
}

QVariant TExtraLookup::GetSelectedRowField(int index) const {
  if (SelectedRow.isEmpty() || index < 0 || index >= SelectedRow.size()) return QString();
  return SelectedRow.at(index);
}

int ChooseSoggetto(TZfSQLConnection *connection, const QString &sql, const QString &title) {
  TExtraLookup lookup;
  lookup.KeyField = QStringLiteral("iAnaID");
  lookup.Connection = connection;
  lookup.SQL = sql;
  lookup.Width = 650;
  lookup.ExecLookup(nullptr, 0, title,
                    {QString(), qpaUKonst::_qpa_02001(), qpaUKonst::_qpa_02002(), qpaUKonst::_qpa_02004(),
                     qpaUKonst::_qpa_02005()});
  return lookup.ModalResult == IDOK ? lookup.KeyValue.toInt() : 0;
}
