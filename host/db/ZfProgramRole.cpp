#include "host/db/ZfProgramRole.h"

#include "host/db/ZfQuery.h"
#include "host/db/ZfSQLConnection.h"
#include "host/db/ZfTransaction.h"

QString TZfProgramRole::Name() { return QStringLiteral("SEGRETERIA_UTENTI"); }

void TZfProgramRole::Grant(TZfSQLConnection *connection) {
  TZfTransaction transaction(connection);
  transaction.StartTransaction();
  TZfQuery q(connection);
  // The object names come from the catalogue and are quoted, so no name can change what a GRANT does.
  q.SetSQL(QStringLiteral(
      "EXECUTE BLOCK AS "
      "DECLARE n VARCHAR(63); DECLARE v SMALLINT; "
      "BEGIN "
      "  IF (NOT EXISTS (SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'SEGRETERIA_UTENTI')) THEN "
      "    EXECUTE STATEMENT 'CREATE ROLE SEGRETERIA_UTENTI'; "
      "  FOR SELECT TRIM(RDB$RELATION_NAME), IIF(RDB$VIEW_BLR IS NULL, 0, 1) FROM RDB$RELATIONS "
      "      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :n, :v DO "
      "    EXECUTE STATEMENT 'GRANT SELECT, INSERT, UPDATE, DELETE, REFERENCES ON \"' || REPLACE(n, '\"', '\"\"') || "
      "                      '\" TO ROLE SEGRETERIA_UTENTI'; "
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
      "END"));
  q.ExecSQL();
  transaction.Commit();
}
