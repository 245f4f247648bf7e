#pragma once

class TZfSQLConnection;

/// Reads the main window's school-year, institute and financial-year selectors again, after the school's
/// institutes or years changed; nothing happens without a main window (a test, a command-line program).
void QpsReloadContext(TZfSQLConnection *connection);
