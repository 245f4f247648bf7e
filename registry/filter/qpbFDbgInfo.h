#pragma once

#include <QDialog>
#include <QStringList>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// A diagnostic viewer: a title above a block of text lines in a fixed-pitch memo.
class TfmDbgInfo : public QDialog {
  Q_OBJECT

 public:
  explicit TfmDbgInfo(QWidget *owner = nullptr);

  QLabel *paTitle;
  QPlainTextEdit *meOut;
  QFrame *Panel1;
  QPushButton *buClose;

 protected:
  void showEvent(QShowEvent *event) override;
};

// Shows the viewer modally with a copy of the lines.
void ShowDebugInfo(const QString &title, const QStringList &lines);
// The same for one text; its line breaks make separate lines.
void ShowDebugInfo(const QString &title, const QString &text);
