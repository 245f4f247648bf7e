#pragma once

#include "host/data/ZfQueryCollection.h"  // the data source and the grid frame need the whole classes
#include "host/data/ZfDataSource.h"
#include "host/frames/ZfFrameDBRWGridAna.h"

#include <QPointer>

class QFormLayout;
class QLabel;
class TdmModAnaDB;
class IAnaBaseForm;
class TZfQueryCollection;

// What the detail pages of the registry window share: they live only in a TfmAnaBase (any other owner raises the
// _qpa_00901 error), edit one of its data module's detail lists for the person of its person list, lay out their
// row on the detail page, show the current record's values on Shift+Alt+Ctrl+right click there, and take their
// list out of the synchronised ones when they go.
class TfrAnaDetail : public TfrZfDBRWGridAna {
  Q_OBJECT

 public:
  TfrAnaDetail(QWidget *owner, const QString &className);
  ~TfrAnaDetail() override;

  IAnaBaseForm *FormAnaBase() const { return form; }
  TdmModAnaDB *AnaDB() const { return dataModule; }

 protected:
  // Binds the frame to the list and shows the list page.
  void BindList(TZfQueryCollection *list);
  // A labelled row of the detail page; the label is named name.
  QLabel *AddDetailRow(const QString &name, const QString &caption, QWidget *control);
  QFormLayout *DetailLayout() const { return detailLayout; }
  bool eventFilter(QObject *watched, QEvent *event) override;
  // The first column of the row the user chooses in the generic search form over sql (null when cancelled): one
  // caption per column, an empty one hiding the column; the second column is the one searched.
  QVariant ChooseFromList(const QString &sql, const QString &title, const QStringList &captions, int width);

 private:
  IAnaBaseForm *form;
  QPointer<TdmModAnaDB> dataModule;
  QFormLayout *detailLayout;
  QString listName;
};
