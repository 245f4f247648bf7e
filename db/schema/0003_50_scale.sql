/* A category's persons in name order: each category row carries its person's
   name search key, so that a list of one category walks the index
   (iCagId, key) and reads only the rows it shows, whatever the size of the
   school. The key is the person's own: the triggers keep it equal to
   TANA_ANAGRAFICHE.sAnaCognomeNomeIdx whatever writes either table. */

ALTER TABLE TANACAG ADD sAnaCognomeNomeIdx VARCHAR(201);

SET TERM ^ ;

/* A category row takes its person's key, whatever the writer gave. A row new
   to its person locks the person first: a rename by another transaction at
   the same time cannot miss the row nor leave it the former key. */
CREATE TRIGGER TANACAG_NAMEKEY FOR TANACAG ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
DECLARE VARIABLE sKey VARCHAR(201);
BEGIN
  IF (INSERTING OR NEW.iAnaId IS DISTINCT FROM OLD.iAnaId) THEN
    SELECT ana.sAnaCognomeNomeIdx FROM TANA_ANAGRAFICHE ana WHERE ana.iAnaId = NEW.iAnaId WITH LOCK INTO :sKey;
  ELSE
    SELECT ana.sAnaCognomeNomeIdx FROM TANA_ANAGRAFICHE ana WHERE ana.iAnaId = NEW.iAnaId INTO :sKey;
  NEW.sAnaCognomeNomeIdx = sKey;
END^

/* A person's new key goes to each of its category rows. */
CREATE TRIGGER TANA_ANAGRAFICHE_NAMEKEY FOR TANA_ANAGRAFICHE ACTIVE AFTER UPDATE POSITION 0 AS
BEGIN
  IF (NEW.sAnaCognomeNomeIdx IS DISTINCT FROM OLD.sAnaCognomeNomeIdx) THEN
    UPDATE TANACAG cag SET cag.sAnaCognomeNomeIdx = NEW.sAnaCognomeNomeIdx WHERE cag.iAnaId = NEW.iAnaId;
END^

SET TERM ; ^

UPDATE TANACAG cag
   SET cag.sAnaCognomeNomeIdx = (SELECT ana.sAnaCognomeNomeIdx FROM TANA_ANAGRAFICHE ana WHERE ana.iAnaId = cag.iAnaId);

CREATE INDEX IX_ANACAG_CAG_NAMEKEY ON TANACAG (iCagId, sAnaCognomeNomeIdx);
