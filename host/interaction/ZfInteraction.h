#pragma once

#include "host/ZfHostGlobal.h"

#include <QFlags>
#include <QList>
#include <QMap>
#include <QString>

class QDialog;

// Windows button codes: what a message box or a modal dialog answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDALL = 8;
constexpr int IDNOTOALL = 9;
constexpr int IDYESTOALL = 10;

// Windows message-box flags: buttons (low nibble), icon, default button.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;

/// Kind of a message dialog (its icon and default title).
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

/// Buttons of a message dialog; the dialog answers the matching Windows code.
enum TMsgDlgBtn : unsigned {
  mbYes = 0x001,
  mbNo = 0x002,
  mbOK = 0x004,
  mbCancel = 0x008,
  mbAbort = 0x010,
  mbRetry = 0x020,
  mbIgnore = 0x040,
  mbAll = 0x080,
  mbNoToAll = 0x100,
  mbYesToAll = 0x200,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

enum class TZfMessageIcon { None, Information, Question, Warning, Error };

/// One message box as the service receives it: buttons are Windows codes in the order shown.
struct ZFHOST_EXPORT TZfMessage {
  QString title;
  QString text;
  TZfMessageIcon icon = TZfMessageIcon::None;
  QList<int> buttons;
  int defaultButton = IDOK;
  int helpContext = 0;
  QString helpFile;
  /// Captions of buttons that say what they do ("Ricarica e riapplica"), by code; the others show the usual one.
  QMap<int, QString> captions;
};

/// A file to choose: a caption, a filter in the "Text file (*.txt)|*.txt|All file (*.*)|*.*" form, the default
/// extension added to a name typed without one, and where to start.
struct ZFHOST_EXPORT TZfFileRequest {
  enum Mode { Open, SaveAs };
  Mode mode = SaveAs;
  QString caption;
  QString filter;
  QString defaultExt;
  QString initialPath;
  bool confirmOverwrite = true;
};

/// The one way the host and the modules talk to the user. The program installs the widget service; tests install
/// a scripted one. Every operation runs on the user-interface thread.
class ZFHOST_EXPORT TZfInteraction {
 public:
  virtual ~TZfInteraction();
  /// Shows the message and answers the Windows code of the button chosen.
  virtual int MessageBox(const TZfMessage &message) = 0;
  /// Asks for one line of text; false when the user cancels (value is then unchanged).
  virtual bool InputQuery(const QString &caption, const QString &prompt, QString &value) = 0;
  /// The file chosen, or an empty text when the user cancels.
  virtual QString FileName(const TZfFileRequest &request) = 0;
  /// Runs the dialog modally and answers its result (IDOK, IDCANCEL, ...).
  virtual int ShowModal(QDialog *dialog) = 0;
};

/// Replaces the service and answers the previous one (nullptr: back to the widget service).
ZFHOST_EXPORT TZfInteraction *ZfSetInteraction(TZfInteraction *service);
ZFHOST_EXPORT TZfInteraction &ZfInteraction();

/// The message box of the Windows API: flags are MB_ buttons | MB_ICON | MB_DEFBUTTON; answers IDOK, IDYES, ...
ZFHOST_EXPORT int ZfMessageBox(const QString &text, unsigned flags = MB_OK, int helpContext = 0);
/// The same with a title of the caller's choice.
ZFHOST_EXPORT int ZfDocMessageBox(const QString &title, const QString &text, unsigned flags = MB_OK,
                                  int helpContext = 0);
/// A message dialog with any set of buttons; defaultButton is one of them (otherwise the first is default).
ZFHOST_EXPORT int ZfMessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0,
                               TMsgDlgBtn defaultButton = mbOK);
/// Asks for one line of text; false when the user cancels.
ZFHOST_EXPORT bool ZfInputQuery(const QString &caption, const QString &prompt, QString &value);
/// The save-as dialog: the chosen path (with the default extension when none was typed), or empty.
ZFHOST_EXPORT QString ZfSaveAsDialog(const QString &caption, const QString &filter, const QString &defaultExt,
                                     const QString &initialPath = {});
/// The open dialog for an existing file: the chosen path or empty.
ZFHOST_EXPORT QString ZfOpenDialog(const QString &caption, const QString &filter, const QString &initialPath = {});
/// Runs a dialog modally through the service; answers IDOK, IDCANCEL or the dialog's own result.
ZFHOST_EXPORT int ZfShowModal(QDialog *dialog);

/// The message a box built from Windows flags carries (buttons, icon, default); used by every service.
ZFHOST_EXPORT TZfMessage ZfMessageFromFlags(const QString &title, const QString &text, unsigned flags, int helpContext);
/// The Italian caption of a button code ("Sì", "No", "Annulla", ...).
ZFHOST_EXPORT QString ZfButtonCaption(int code);
/// A "Desc (*.a)|*.a|Other|*.*" filter in Qt's "Desc (*.a);;Other (*.*)" form.
ZFHOST_EXPORT QString ZfQtFileFilter(const QString &filter);
/// The path with the default extension ("*.txt", ".txt" or "txt") added when the name has no extension.
ZFHOST_EXPORT QString ZfWithDefaultExt(const QString &path, const QString &defaultExt);
