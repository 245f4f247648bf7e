#pragma once

#include "host/ZfHostGlobal.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

/// A command the host shows in a module's menu: caption, position, icon, shortcut, help, state.
class ZFHOST_EXPORT TZfAttBase : public QObject {
  Q_OBJECT

 public:
  explicit TZfAttBase(QObject *owner = nullptr);

  QString Caption() const { return caption; }
  void SetCaption(const QString &value);
  int Order() const { return order; }
  void SetOrder(int value);
  /// Index into the module's command images; -1: no image.
  int ImageIndex() const { return imageIndex; }
  void SetImageIndex(int value);
  QKeySequence ShortCut() const { return shortCut; }
  void SetShortCut(const QKeySequence &value);
  /// -1: no help topic of its own.
  int HelpContext() const { return helpContext; }
  void SetHelpContext(int value);
  QString HelpFile() const { return helpFile; }
  void SetHelpFile(const QString &value);
  bool Visible() const { return visible; }
  void SetVisible(bool value);
  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  /// The submenu of the module's menu the command appears in; empty: the module's menu itself.
  QString SubMenu() const { return subMenu; }
  void SetSubMenu(const QString &value);

  /// Runs the command; errors pass to the caller (the menu reports them through the interaction service).
  virtual void Execute() = 0;

 signals:
  /// Sent when a property the menu shows changes.
  void Changed();

 private:
  QString caption;
  int order = 0;
  int imageIndex = -1;
  QKeySequence shortCut;
  int helpContext = -1;
  QString helpFile;
  bool visible = true;
  bool enabled = true;
  QString subMenu;
};

/// A command that opens a form created by class name. Execute runs BeforeExecute (a false flag or an error stops
/// the command); with MultipleInstance false and its window open, it brings that window forward and stops;
/// otherwise it creates the form of ClasseForm, runs OnInizializedForm (an error releases the form and passes on),
/// shows the form as a child window, or modally followed by OnModalExit, and ends with AfterExecute.
class ZFHOST_EXPORT TZfAttForm : public TZfAttBase {
  Q_OBJECT

 public:
  explicit TZfAttForm(QObject *owner = nullptr);

  QString ClasseForm() const { return classeForm; }
  void SetClasseForm(const QString &value) { classeForm = value; }
  bool ModalForm() const { return modalForm; }
  void SetModalForm(bool value) { modalForm = value; }
  bool MultipleInstance() const { return multipleInstance; }
  void SetMultipleInstance(bool value) { multipleInstance = value; }

  std::function<void(TZfAttForm *command, bool &execute)> BeforeExecute;
  std::function<void(TZfAttForm *command)> AfterExecute;
  std::function<void(QWidget *form, TZfAttForm *command)> OnInizializedForm;
  std::function<void(QWidget *form, int modalResult)> OnModalExit;

  void Execute() override;
  /// The open windows this command created, oldest first.
  QList<QWidget *> Forms() const;

 private:
  QWidget *createForm();

  QString classeForm;
  bool modalForm = false;
  bool multipleInstance = true;
  QList<QPointer<QWidget>> forms;
};

/// A command that opens the host's list of the reports of one application code.
class ZFHOST_EXPORT TZfAttReport : public TZfAttBase {
  Q_OBJECT

 public:
  explicit TZfAttReport(QObject *owner = nullptr);

  QString CodAppl() const { return codAppl; }
  void SetCodAppl(const QString &value) { codAppl = value; }
  /// Runs before the list is shown: the module tells the service what its reports are for (the current person).
  std::function<void(TZfAttReport *command)> BeforeExecute;

  void Execute() override;

 private:
  QString codAppl;
};
