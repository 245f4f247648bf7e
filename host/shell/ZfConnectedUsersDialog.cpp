#include "host/shell/ZfConnectedUsersDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TZfConnectedUsersDialog::TZfConnectedUsersDialog(const QList<TZfWorkstation> &attached, QWidget *parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("fmZfUtentiCollegati"));
  setWindowTitle(QStringLiteral("Utenti collegati"));
  auto *layout = new QVBoxLayout(this);
  auto *count = new QLabel(attached.size() == 1 ? QStringLiteral("1 postazione collegata alla base dati")
                                                : QStringLiteral("%1 postazioni collegate alla base dati")
                                                      .arg(attached.size()),
                           this);
  count->setObjectName(QStringLiteral("laConteggio"));
  layout->addWidget(count);
  grCollegati = new QTableWidget(int(attached.size()), 4, this);
  grCollegati->setObjectName(QStringLiteral("grCollegati"));
  grCollegati->setHorizontalHeaderLabels(
      {QStringLiteral("Utente"), QStringLiteral("Computer"), QStringLiteral("Programma"), QStringLiteral("Collegato dal")});
  grCollegati->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grCollegati->setSelectionBehavior(QAbstractItemView::SelectRows);
  grCollegati->verticalHeader()->hide();
  for (int row = 0; row < attached.size(); ++row) {
    const TZfWorkstation &w = attached[row];
    const QStringList cells{w.mine ? QStringLiteral("%1 (questa postazione)").arg(w.user) : w.user, w.computer,
                            w.program, w.since.toString(QStringLiteral("dd/MM/yyyy hh:mm"))};
    for (int column = 0; column < cells.size(); ++column)
      grCollegati->setItem(row, column, new QTableWidgetItem(cells[column]));
  }
  grCollegati->resizeColumnsToContents();
  grCollegati->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(grCollegati);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Chiudi"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(620, 300);
}
