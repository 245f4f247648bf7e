#pragma once

#include "host/ZfHostGlobal.h"

#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

/// The help of a window: a help file (a module's, e.g. "Classi.chm") and a context number in it.
class ZFHOST_EXPORT TZfHelpTopic {
 public:
  virtual ~TZfHelpTopic();
  QString HelpFile() const { return helpFile; }
  void SetHelpFile(const QString &value) { helpFile = value; }
  /// 0 or less: the help file's first page.
  int HelpContext() const { return helpContext; }
  void SetHelpContext(int value) { helpContext = value; }
  /// Opens the help window on this topic.
  void ShowHelp() const;

 private:
  QString helpFile;
  int helpContext = 0;
};

/// The page of a help topic. Pages live under docs/help as "<file>-<context>.html" (the help file's name
/// without its extension, e.g. "Classi-4.html"), "<file>.html" for the file as a whole, and "index.html"; a topic
/// without a page of its own falls back in that order. No help file: the program's own help ("segreteria").
ZFHOST_EXPORT QUrl ZfHelpPage(const QString &helpFile, int helpContext);
/// Shows the help window on a topic; answers the page shown.
ZFHOST_EXPORT QUrl ZfShowHelp(const QString &helpFile, int helpContext);

/// The window the help window belongs to (the main window): it closes with it. While a modal dialog is open the
/// help window belongs to the dialog, so it stays usable above it.
ZFHOST_EXPORT void ZfSetHelpOwner(QWidget *owner);

/// The help window: one per program, brought forward on every request; Esc closes it.
class ZFHOST_EXPORT TfmZfHelp : public QWidget {
  Q_OBJECT

 public:
  static TfmZfHelp *Instance();
  void ShowPage(const QUrl &page);
  QUrl CurrentPage() const;

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  explicit TfmZfHelp(QWidget *parent = nullptr);
  QTextBrowser *tbHelp;
};
