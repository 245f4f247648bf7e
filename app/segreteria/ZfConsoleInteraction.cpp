#include "app/segreteria/ZfConsoleInteraction.h"

#include <QDialog>
#include <cstdio>

TZfConsoleInteraction::TZfConsoleInteraction() : err(stderr) {}

int TZfConsoleInteraction::MessageBox(const TZfMessage &message) {
  err << message.title << ": " << message.text << "\n";
  err.flush();
  for (int declined : {IDNO, IDCANCEL})
    if (message.buttons.contains(declined)) return declined;
  return message.defaultButton;
}

bool TZfConsoleInteraction::InputQuery(const QString &, const QString &, QString &) { return false; }

QString TZfConsoleInteraction::FileName(const TZfFileRequest &) { return {}; }

int TZfConsoleInteraction::ShowModal(QDialog *dialog) {
  err << dialog->windowTitle() << ": annullato, nessuna finestra in un avvio senza interazione\n";
  err.flush();
  return IDCANCEL;
}
