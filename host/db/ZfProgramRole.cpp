#include "host/db/ZfProgramRole.h"

#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"

QString TZfProgramRole::Name() { return QStringLiteral("SEGRETERIA_UTENTI"); }

void TZfProgramRole::Grant(TZfSQLConnection *connection) {
  // The users and their rights change only through the procedures that check the caller (PZFU_*); the turn
  // rows are only locked.
  const QString readOnly = QStringLiteral("'TZFU_UTENTI', 'TZFR_DIRITTI', 'TZFUZFR'");
  const QString lockOnly = QStringLiteral("'TSEM_SEMAFORI'");
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  TZfQuery q(connection);
  // The object names come from the catalogue and are quoted, so no name can change what a GRANT does.
  q.SetSQL(QStringLiteral(
      "EXECUTE BLOCK AS "
      "DECLARE n VARCHAR(63); DECLARE v SMALLINT; DECLARE w VARCHAR(6); "
      "BEGIN "
      "  IF (NOT EXISTS (SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'SEGRETERIA_UTENTI')) THEN "
      "    EXECUTE STATEMENT 'CREATE ROLE SEGRETERIA_UTENTI'; "
      "  FOR SELECT TRIM(RDB$RELATION_NAME), IIF(RDB$VIEW_BLR IS NULL, 0, 1) FROM RDB$RELATIONS "
      "      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :n, :v DO "
      "  BEGIN "
      "    EXECUTE STATEMENT 'GRANT ' || CASE "
      "        WHEN n IN (%1) THEN 'SELECT, REFERENCES' "
      "        WHEN n IN (%2) THEN 'SELECT, UPDATE' "
      "        ELSE 'SELECT, INSERT, UPDATE, DELETE, REFERENCES' END || "
      "      ' ON \"' || REPLACE(n, '\"', '\"\"') || '\" TO ROLE SEGRETERIA_UTENTI'; "
      "    FOR SELECT DISTINCT CASE p.RDB$PRIVILEGE WHEN 'I' THEN 'INSERT' WHEN 'U' THEN 'UPDATE' ELSE 'DELETE' END "
      "        FROM RDB$USER_PRIVILEGES p WHERE p.RDB$USER = 'SEGRETERIA_UTENTI' AND p.RDB$RELATION_NAME = :n "
      "        AND ((:n IN (%1) AND p.RDB$PRIVILEGE IN ('I', 'U', 'D')) "
      "          OR (:n IN (%2) AND p.RDB$PRIVILEGE IN ('I', 'D'))) INTO :w DO "
      "      EXECUTE STATEMENT 'REVOKE ' || w || ' ON \"' || REPLACE(n, '\"', '\"\"') || "
      "                        '\" FROM ROLE SEGRETERIA_UTENTI'; "
      "  END "
      "  FOR SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
      "      AND RDB$PACKAGE_NAME IS NULL INTO :n DO "
      "    EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE \"' || REPLACE(n, '\"', '\"\"') || "
      "                      '\" TO ROLE SEGRETERIA_UTENTI'; "
      "  FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :n DO "
      "    EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE \"' || REPLACE(n, '\"', '\"\"') || "
      "                      '\" TO ROLE SEGRETERIA_UTENTI'; "
      "  FOR SELECT TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :n DO "
      "    EXECUTE STATEMENT 'GRANT USAGE ON EXCEPTION \"' || REPLACE(n, '\"', '\"\"') || "
      "                      '\" TO ROLE SEGRETERIA_UTENTI'; "
      "END").arg(readOnly, lockOnly));
  q.ExecSQL();
  transaction.Commit();
}
