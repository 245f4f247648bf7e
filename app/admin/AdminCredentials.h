#pragma once

#include <QString>
#include <QStringList>

class QTextStream;
class TZfSQLConnection;

/// Who segreteria-admin works as on a server database: --user NAME (or ISC_USER; SYSDBA by default) with the
/// password from --password-file FILE (its first line), from ISC_PASSWORD, or asked on the terminal without echo.
/// The password is never taken from the command line, where other users of the machine could read it.
struct TAdminCredentials {
  QString user = QStringLiteral("SYSDBA");
  QString password;
};

/// Takes "NAME VALUE" out of args and answers VALUE (empty when NAME is missing); EZfError when VALUE is missing.
QString TakeOption(QStringList &args, const QString &name);
/// Takes the credential options out of args. Raises EZfError for an unreadable password file.
TAdminCredentials TakeCredentials(QStringList &args);
/// For a server database without a password yet, asks for it on the terminal.
void CompleteCredentials(TAdminCredentials &credentials, const QString &database, QTextStream &err);
/// Gives the connection the user and password.
void ApplyCredentials(TZfSQLConnection &connection, const TAdminCredentials &credentials);
/// Reads one line from the terminal without showing it; empty when there is no terminal.
QString ReadSecretLine(const QString &prompt, QTextStream &err);
