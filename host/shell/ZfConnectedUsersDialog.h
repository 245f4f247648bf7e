#pragma once

#include "host/ZfHostGlobal.h"
#include "host/data/ZfWorkstations.h"

#include <QDialog>

class QTableWidget;

/// "Utenti collegati": the workstations attached to the database, one a row (this one marked).
class ZFHOST_EXPORT TZfConnectedUsersDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TZfConnectedUsersDialog(const QList<TZfWorkstation> &attached, QWidget *parent = nullptr);

  QTableWidget *grCollegati;
};
