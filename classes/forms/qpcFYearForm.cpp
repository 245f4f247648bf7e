#include "classes/forms/qpcFYearForm.h"

#include <QComboBox>
#include <QDate>
#include <QSignalBlocker>
#include <QToolBar>

void TfmqpcYearForm::FillcbAnniScolastici() {
  TfmZfuFASDwg::FillcbAnniScolastici();
  if (cbAnniScolastici->currentIndex() >= 0 || cbAnniScolastici->count() == 0) return;
  // No current school year of the user: the year of today's date, else the latest.
  const QSignalBlocker block(cbAnniScolastici);
  const QDate today = QDate::currentDate();
  int chosen = cbAnniScolastici->count() - 1;
  for (int i = 0; i < cbAnniScolastici->count(); ++i) {
    cbAnniScolastici->setCurrentIndex(i);
    if (GetSelectedAnsZefroInizio() <= today && today <= GetSelectedAnsZefroFine()) chosen = i;
  }
  cbAnniScolastici->setCurrentIndex(chosen);
}

void TfmqpcYearForm::FillcbIstituti() {
  TfmZfuFASDwg::FillcbIstituti();
  if (cbIstituti->currentIndex() < 0 && cbIstituti->count() > 0) {
    const QSignalBlocker block(cbIstituti);
    cbIstituti->setCurrentIndex(0);
    xoaIstituto->show();
  } else {
    xoaIstituto->hide();
  }
}
