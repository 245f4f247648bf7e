#include "host/report/ZfReportChooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfmZfReportChooser::TfmZfReportChooser(const QList<TZfReportDef> &reports, QWidget *owner)
    : QDialog(owner), reports(reports) {
  setObjectName(QStringLiteral("fmZfReportChooser"));
  setWindowTitle(QStringLiteral("Stampe"));
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Scegliere la stampa:"), this));
  lbReports = new QListWidget(this);
  lbReports->setObjectName(QStringLiteral("lbReports"));
  for (const TZfReportDef &r : reports) lbReports->addItem(r.title);
  lbReports->setCurrentRow(0);
  layout->addWidget(lbReports, 1);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Anteprima"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(lbReports, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  resize(420, 360);
}

TZfReportDef TfmZfReportChooser::Chosen() const {
  const int row = lbReports->currentRow();
  return row >= 0 && row < reports.size() ? reports.at(row) : TZfReportDef();
}
