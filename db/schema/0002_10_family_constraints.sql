-- Relations, contact uses and citizenships that stay true: one current relation per pair of persons, never a
-- person with himself, a use once per number or address, a citizenship once per person and never empty.
-- Rows an older database holds against these rules are settled first, keeping what they tell.

-- A second current relation between the same two persons, or a person's relation with himself, is ended today
-- (the oldest current relation of a pair stays current; the ended rows keep their history).
UPDATE TANAGPT g SET g.dEnd = CURRENT_DATE
 WHERE g.dEnd IS NULL AND g.dDelete IS NULL
   AND (g.iAnaId = g.iAnaId_P
        OR EXISTS (SELECT 1 FROM TANAGPT o
                    WHERE o.iAnaId = g.iAnaId AND o.iAnaId_P = g.iAnaId_P
                      AND o.dEnd IS NULL AND o.dDelete IS NULL AND o.iAnaGptId < g.iAnaGptId));

-- The key of a current relation, empty for an ended or deleted one (a unique index admits many empty keys).
CREATE UNIQUE INDEX UX_ANAGPT_CURRENT ON TANAGPT
  COMPUTED BY (IIF(dEnd IS NULL AND dDelete IS NULL, iAnaId || '/' || iAnaId_P, NULL));

ALTER TABLE TANAGPT ADD CONSTRAINT CK_ANAGPT_NOT_SELF
  CHECK (iAnaId <> iAnaId_P OR dEnd IS NOT NULL OR dDelete IS NOT NULL);

-- A use given twice to a number or an address tells nothing more than once: the copies go.
DELETE FROM TTETTEL t
 WHERE EXISTS (SELECT 1 FROM TTETTEL o WHERE o.iTelId = t.iTelId AND o.iTetId = t.iTetId AND o.iTetTelId < t.iTetTelId);
ALTER TABLE TTETTEL ADD CONSTRAINT UQ_TETTEL_TEL_TET UNIQUE (iTelId, iTetId);

DELETE FROM TTETEML t
 WHERE EXISTS (SELECT 1 FROM TTETEML o WHERE o.iEmlId = t.iEmlId AND o.iTetId = t.iTetId AND o.iTetEmlId < t.iTetEmlId);
ALTER TABLE TTETEML ADD CONSTRAINT UQ_TETEML_EML_TET UNIQUE (iEmlId, iTetId);

-- A citizenship without a state tells nothing; of a citizenship given twice the one with the earliest start stays.
DELETE FROM TANACITT WHERE iStaId IS NULL;
DELETE FROM TANACITT c
 WHERE EXISTS (SELECT 1 FROM TANACITT o
                WHERE o.iAnaId = c.iAnaId AND o.iStaId = c.iStaId
                  AND (COALESCE(o.dStart, DATE '0001-01-01') < COALESCE(c.dStart, DATE '0001-01-01')
                       OR (COALESCE(o.dStart, DATE '0001-01-01') = COALESCE(c.dStart, DATE '0001-01-01')
                           AND o.iAnaCittId < c.iAnaCittId)));
ALTER TABLE TANACITT ALTER iStaId SET NOT NULL;
ALTER TABLE TANACITT ADD CONSTRAINT UQ_ANACITT_ANA_STA UNIQUE (iAnaId, iStaId);
