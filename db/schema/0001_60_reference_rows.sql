/* Rows shipped with the system. The programs rely on several of their keys
   (categories 1-5, sex 1-3, civil statuses 1-10 and 13-15, living status 1,
   number category 1, guardianship and parental authority 1, kinship degree 22,
   teacher type 1, track 1). Place lists are not shipped here: they are loaded
   from their own files once the schema exists. */

-- Registry categories
INSERT INTO TCAG_ANACATEG (iCagId, sCagLDescZefro, sCagSDescZefro) VALUES (1, 'Alunni', 'Alunno');
INSERT INTO TCAG_ANACATEG (iCagId, sCagLDescZefro, sCagSDescZefro) VALUES (2, 'Genitori/Tutori', 'Genitore/Tutore');
INSERT INTO TCAG_ANACATEG (iCagId, sCagLDescZefro, sCagSDescZefro) VALUES (3, 'Personale', 'Personale');
INSERT INTO TCAG_ANACATEG (iCagId, sCagLDescZefro, sCagSDescZefro) VALUES (4, 'Percipienti', 'Percipiente');
INSERT INTO TCAG_ANACATEG (iCagId, sCagLDescZefro, sCagSDescZefro) VALUES (5, 'Altri', 'Altro');

-- Sexes: 3 is the default of a new person.
INSERT INTO TSEX_SESSO (iSexId, sSexLDesc, sSexSDesc) VALUES (1, 'Maschio', 'M');
INSERT INTO TSEX_SESSO (iSexId, sSexLDesc, sSexSDesc) VALUES (2, 'Femmina', 'F');
INSERT INTO TSEX_SESSO (iSexId, sSexLDesc, sSexSDesc) VALUES (3, 'Non specificato', 'N');

INSERT INTO TVOM_VIVOMORTO (iVomId, sVomDesc) VALUES (1, 'Vivente');
INSERT INTO TVOM_VIVOMORTO (iVomId, sVomDesc) VALUES (2, 'Deceduto');

/* Civil statuses. 1-10 are pairs (odd: male form, even: female form) that a
   change of sex swaps; 11 is the status not given, which stands for the
   defaults 14 (sex 1), 13 (sex 2) and 15 (any other sex). */
INSERT INTO TSTCOLD (iStcOldId, sStcOldLDesc, sStcOldSDesc) VALUES (1, 'Celibe', 'Celibe');
INSERT INTO TSTCOLD (iStcOldId, sStcOldLDesc, sStcOldSDesc) VALUES (2, 'Nubile', 'Nubile');
INSERT INTO TSTCOLD (iStcOldId, sStcOldLDesc, sStcOldSDesc) VALUES (3, 'Coniugato', 'Coniugato');
INSERT INTO TSTCOLD (iStcOldId, sStcOldLDesc, sStcOldSDesc) VALUES (4, 'Coniugata', 'Coniugata');
INSERT INTO TSTCOLD (iStcOldId, sStcOldLDesc, sStcOldSDesc) VALUES (5, 'Vedovo', 'Vedovo');
INSERT INTO TSTCOLD (iStcOldId, sStcOldLDesc, sStcOldSDesc) VALUES (6, 'Vedova', 'Vedova');
INSERT INTO TSTCOLD (iStcOldId, sStcOldLDesc, sStcOldSDesc) VALUES (7, 'Separato', 'Separato');
INSERT INTO TSTCOLD (iStcOldId, sStcOldLDesc, sStcOldSDesc) VALUES (8, 'Separata', 'Separata');
INSERT INTO TSTCOLD (iStcOldId, sStcOldLDesc, sStcOldSDesc) VALUES (9, 'Divorziato', 'Divorziato');
INSERT INTO TSTCOLD (iStcOldId, sStcOldLDesc, sStcOldSDesc) VALUES (10, 'Divorziata', 'Divorziata');
INSERT INTO TSTCOLD (iStcOldId, sStcOldLDesc, sStcOldSDesc) VALUES (11, 'Non indicato', 'Non indicato');

INSERT INTO TSTCNEW (iStcNewId, sStcNewLDesc) VALUES (1, 'Celibe/Nubile');
INSERT INTO TSTCNEW (iStcNewId, sStcNewLDesc) VALUES (2, 'Coniugato/a');
INSERT INTO TSTCNEW (iStcNewId, sStcNewLDesc) VALUES (3, 'Vedovo/a');
INSERT INTO TSTCNEW (iStcNewId, sStcNewLDesc) VALUES (4, 'Separato/a');
INSERT INTO TSTCNEW (iStcNewId, sStcNewLDesc) VALUES (5, 'Divorziato/a');
INSERT INTO TSTCNEW (iStcNewId, sStcNewLDesc) VALUES (6, 'Non indicato');

INSERT INTO TSTCSEX (iStcSexId, iSexId, iStcOldId, iStcNewId, iLocked) VALUES (1, 1, 1, 1, 1);
INSERT INTO TSTCSEX (iStcSexId, iSexId, iStcOldId, iStcNewId, iLocked) VALUES (2, 2, 2, 1, 1);
INSERT INTO TSTCSEX (iStcSexId, iSexId, iStcOldId, iStcNewId, iLocked) VALUES (3, 1, 3, 2, 1);
INSERT INTO TSTCSEX (iStcSexId, iSexId, iStcOldId, iStcNewId, iLocked) VALUES (4, 2, 4, 2, 1);
INSERT INTO TSTCSEX (iStcSexId, iSexId, iStcOldId, iStcNewId, iLocked) VALUES (5, 1, 5, 3, 1);
INSERT INTO TSTCSEX (iStcSexId, iSexId, iStcOldId, iStcNewId, iLocked) VALUES (6, 2, 6, 3, 1);
INSERT INTO TSTCSEX (iStcSexId, iSexId, iStcOldId, iStcNewId, iLocked) VALUES (7, 1, 7, 4, 1);
INSERT INTO TSTCSEX (iStcSexId, iSexId, iStcOldId, iStcNewId, iLocked) VALUES (8, 2, 8, 4, 1);
INSERT INTO TSTCSEX (iStcSexId, iSexId, iStcOldId, iStcNewId, iLocked) VALUES (9, 1, 9, 5, 1);
INSERT INTO TSTCSEX (iStcSexId, iSexId, iStcOldId, iStcNewId, iLocked) VALUES (10, 2, 10, 5, 1);
INSERT INTO TSTCSEX (iStcSexId, iSexId, iStcOldId, iStcNewId, iLocked) VALUES (13, 2, 11, 6, 1);
INSERT INTO TSTCSEX (iStcSexId, iSexId, iStcOldId, iStcNewId, iLocked) VALUES (14, 1, 11, 6, 1);
INSERT INTO TSTCSEX (iStcSexId, iSexId, iStcOldId, iStcNewId, iLocked) VALUES (15, 3, 11, 6, 1);

-- Telephone number categories: 1 is shown for a number without one.
INSERT INTO TTNC_TELNUMCAT (iTncId, sTncDesc) VALUES (1, 'Generico');
INSERT INTO TTNC_TELNUMCAT (iTncId, sTncDesc) VALUES (2, 'Casa');
INSERT INTO TTNC_TELNUMCAT (iTncId, sTncDesc) VALUES (3, 'Cellulare');
INSERT INTO TTNC_TELNUMCAT (iTncId, sTncDesc) VALUES (4, 'Ufficio');
INSERT INTO TTNC_TELNUMCAT (iTncId, sTncDesc) VALUES (5, 'Fax');

-- Contact uses; scope 0 both, 1 e-mail only, 2 telephone only.
INSERT INTO TTET_TIPIEMLTEL (iTetId, sTetLDesc, sTetSDesc, iTetScope, iCagId)
    VALUES (1, 'Comunicazioni della scuola', 'Comunicazioni', 0, NULL);
INSERT INTO TTET_TIPIEMLTEL (iTetId, sTetLDesc, sTetSDesc, iTetScope, iCagId)
    VALUES (2, 'Avvisi di assenza e ritardo dell''alunno', 'Assenze', 0, 2);
INSERT INTO TTET_TIPIEMLTEL (iTetId, sTetLDesc, sTetSDesc, iTetScope, iCagId)
    VALUES (3, 'Invio di pagelle e documenti', 'Documenti', 1, NULL);
INSERT INTO TTET_TIPIEMLTEL (iTetId, sTetLDesc, sTetSDesc, iTetScope, iCagId)
    VALUES (4, 'Circolari al personale', 'Circolari', 1, 3);
INSERT INTO TTET_TIPIEMLTEL (iTetId, sTetLDesc, sTetSDesc, iTetScope, iCagId)
    VALUES (5, 'Reperibilità per emergenze', 'Emergenze', 2, NULL);
INSERT INTO TTET_TIPIEMLTEL (iTetId, sTetLDesc, sTetSDesc, iTetScope, iCagId)
    VALUES (6, 'Avvisi tramite SMS', 'SMS', 2, NULL);
INSERT INTO TTET_TIPIEMLTEL (iTetId, sTetLDesc, sTetSDesc, iTetScope, iCagId)
    VALUES (7, 'Chiamate per supplenze', 'Supplenze', 2, 3);

-- Address location types
INSERT INTO TLOC_LOCAZIONI (iLocId, sLocSDesc) VALUES (1, 'Residenza');
INSERT INTO TLOC_LOCAZIONI (iLocId, sLocSDesc) VALUES (2, 'Domicilio');
INSERT INTO TLOC_LOCAZIONI (iLocId, sLocSDesc) VALUES (3, 'Recapito');

-- Guardianship and parental authority: 1 means yes.
INSERT INTO TTUT_TUTORATO (iTutId, sTutDesc) VALUES (1, 'SI');
INSERT INTO TTUT_TUTORATO (iTutId, sTutDesc) VALUES (2, 'NO');
INSERT INTO TPTA_PATRIAPOTESTA (iPtaId, sPtaLDesc) VALUES (1, 'SI');
INSERT INTO TPTA_PATRIAPOTESTA (iPtaId, sPtaLDesc) VALUES (2, 'NO');

-- Kinship degrees (shown in upper case); 22 is given to a relation saved without one.
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (1, 'PADRE');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (2, 'MADRE');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (3, 'TUTORE');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (4, 'TUTRICE');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (5, 'NONNO');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (6, 'NONNA');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (7, 'FRATELLO');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (8, 'SORELLA');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (9, 'ZIO');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (10, 'ZIA');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (11, 'PATRIGNO');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (12, 'MATRIGNA');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (13, 'AFFIDATARIO');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (14, 'AFFIDATARIA');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (15, 'CUGINO');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (16, 'CUGINA');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (17, 'BISNONNO');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (18, 'BISNONNA');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (19, 'DELEGATO');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (20, 'ALTRO PARENTE');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (21, 'ALTRO');
INSERT INTO TGPT_GRADOPARENT (iGptId, sGptSDesc) VALUES (22, 'NON SPECIFICATO');

-- Teacher or administrative staff: 1 is a teacher.
INSERT INTO TDCT_DOCENTEATA (iDctId, sDctLDesc, iDctCodice) VALUES (1, 'Docente', 1);
INSERT INTO TDCT_DOCENTEATA (iDctId, sDctLDesc, iDctCodice) VALUES (2, 'ATA', 2);

/* Professions and study titles, upper case as their editors write them.
   The classifications have no editor of their own, so they are shipped. */
INSERT INTO TPRFLEG (iPrfLegId, sPrfLegSDesc, sPrfLegLDesc) VALUES (1, 'DIRIGENTI E IMPRENDITORI', 'LEGISLATORI, IMPRENDITORI E ALTA DIRIGENZA');
INSERT INTO TPRFLEG (iPrfLegId, sPrfLegSDesc, sPrfLegLDesc) VALUES (2, 'PROFESSIONI INTELLETTUALI', 'PROFESSIONI INTELLETTUALI, SCIENTIFICHE E DI ELEVATA SPECIALIZZAZIONE');
INSERT INTO TPRFLEG (iPrfLegId, sPrfLegSDesc, sPrfLegLDesc) VALUES (3, 'PROFESSIONI TECNICHE', 'PROFESSIONI TECNICHE');
INSERT INTO TPRFLEG (iPrfLegId, sPrfLegSDesc, sPrfLegLDesc) VALUES (4, 'IMPIEGATI', 'PROFESSIONI ESECUTIVE NEL LAVORO D''UFFICIO');
INSERT INTO TPRFLEG (iPrfLegId, sPrfLegSDesc, sPrfLegLDesc) VALUES (5, 'COMMERCIO E SERVIZI', 'PROFESSIONI QUALIFICATE NELLE ATTIVITÀ COMMERCIALI E NEI SERVIZI');
INSERT INTO TPRFLEG (iPrfLegId, sPrfLegSDesc, sPrfLegLDesc) VALUES (6, 'ARTIGIANI E AGRICOLTORI', 'ARTIGIANI, OPERAI SPECIALIZZATI E AGRICOLTORI');
INSERT INTO TPRFLEG (iPrfLegId, sPrfLegSDesc, sPrfLegLDesc) VALUES (7, 'CONDUTTORI DI IMPIANTI', 'CONDUTTORI DI IMPIANTI, OPERAI DI MACCHINARI E CONDUCENTI DI VEICOLI');
INSERT INTO TPRFLEG (iPrfLegId, sPrfLegSDesc, sPrfLegLDesc) VALUES (8, 'PROFESSIONI NON QUALIFICATE', 'PROFESSIONI NON QUALIFICATE');
INSERT INTO TPRFLEG (iPrfLegId, sPrfLegSDesc, sPrfLegLDesc) VALUES (9, 'FORZE ARMATE', 'FORZE ARMATE');
INSERT INTO TPRFLEG (iPrfLegId, sPrfLegSDesc, sPrfLegLDesc) VALUES (10, 'CONDIZIONI NON PROFESSIONALI', 'CONDIZIONI NON PROFESSIONALI');

INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (1, 'IMPRENDITORE', 'IMPRENDITORE');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (2, 'DIRIGENTE', 'DIRIGENTE');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (3, 'MEDICO', 'MEDICO');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (4, 'AVVOCATO', 'AVVOCATO');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (5, 'INGEGNERE', 'INGEGNERE');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (6, 'INSEGNANTE', 'INSEGNANTE');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (7, 'INFERMIERE', 'INFERMIERE');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (8, 'TECNICO', 'TECNICO');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (9, 'IMPIEGATO', 'IMPIEGATO');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (10, 'COMMERCIANTE', 'COMMERCIANTE');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (11, 'ARTIGIANO', 'ARTIGIANO');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (12, 'AGRICOLTORE', 'AGRICOLTORE');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (13, 'OPERAIO', 'OPERAIO');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (14, 'AUTISTA', 'AUTISTA');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (15, 'COLLABORATORE DOMESTICO', 'COLLABORATORE DOMESTICO');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (16, 'MILITARE', 'MILITARE');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (17, 'CASALINGA/O', 'CASALINGA/O');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (18, 'STUDENTE', 'STUDENTE');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (19, 'PENSIONATO', 'PENSIONATO');
INSERT INTO TPRF_PROFESSIONI (iPrfId, sPrfLDesc, sPrfSDesc) VALUES (20, 'IN CERCA DI OCCUPAZIONE', 'DISOCCUPATO');

INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (1, 1, 1, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (2, 1, 2, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (3, 2, 3, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (4, 2, 4, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (5, 2, 5, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (6, 2, 6, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (7, 3, 7, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (8, 3, 8, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (9, 4, 9, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (10, 5, 10, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (11, 6, 11, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (12, 6, 12, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (13, 7, 13, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (14, 7, 14, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (15, 8, 15, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (16, 9, 16, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (17, 10, 17, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (18, 10, 18, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (19, 10, 19, 1);
INSERT INTO TPRFLEGPRF (iPrfLegPrfId, iPrfLegId, iPrfId, iLocked) VALUES (20, 10, 20, 1);

INSERT INTO TTSDLEG (iTsdLegId, sTsdLegSDesc, sTsdLegLDesc) VALUES (1, 'PRIMARIA', 'ISTRUZIONE PRIMARIA');
INSERT INTO TTSDLEG (iTsdLegId, sTsdLegSDesc, sTsdLegLDesc) VALUES (2, 'SECONDARIA DI PRIMO GRADO', 'ISTRUZIONE SECONDARIA DI PRIMO GRADO');
INSERT INTO TTSDLEG (iTsdLegId, sTsdLegSDesc, sTsdLegLDesc) VALUES (3, 'SECONDARIA DI SECONDO GRADO', 'ISTRUZIONE SECONDARIA DI SECONDO GRADO');
INSERT INTO TTSDLEG (iTsdLegId, sTsdLegSDesc, sTsdLegLDesc) VALUES (4, 'FORMAZIONE PROFESSIONALE', 'ISTRUZIONE E FORMAZIONE PROFESSIONALE');
INSERT INTO TTSDLEG (iTsdLegId, sTsdLegSDesc, sTsdLegLDesc) VALUES (5, 'TERZIARIA', 'ISTRUZIONE UNIVERSITARIA E ALTA FORMAZIONE');

INSERT INTO TTSD_TITOLOSTUDI (iTsdId, sTsdLDesc, sTsdSDesc) VALUES (1, 'LICENZA DI SCUOLA ELEMENTARE', 'LICENZA ELEMENTARE');
INSERT INTO TTSD_TITOLOSTUDI (iTsdId, sTsdLDesc, sTsdSDesc) VALUES (2, 'DIPLOMA DI LICENZA CONCLUSIVO DEL PRIMO CICLO', 'LICENZA MEDIA');
INSERT INTO TTSD_TITOLOSTUDI (iTsdId, sTsdLDesc, sTsdSDesc) VALUES (3, 'DIPLOMA DI ISTRUZIONE SECONDARIA SUPERIORE', 'DIPLOMA DI MATURITÀ');
INSERT INTO TTSD_TITOLOSTUDI (iTsdId, sTsdLDesc, sTsdSDesc) VALUES (4, 'QUALIFICA PROFESSIONALE', 'QUALIFICA PROFESSIONALE');
INSERT INTO TTSD_TITOLOSTUDI (iTsdId, sTsdLDesc, sTsdSDesc) VALUES (5, 'DIPLOMA PROFESSIONALE DI TECNICO', 'DIPLOMA PROFESSIONALE');
INSERT INTO TTSD_TITOLOSTUDI (iTsdId, sTsdLDesc, sTsdSDesc) VALUES (6, 'LAUREA DI PRIMO LIVELLO', 'LAUREA TRIENNALE');
INSERT INTO TTSD_TITOLOSTUDI (iTsdId, sTsdLDesc, sTsdSDesc) VALUES (7, 'LAUREA MAGISTRALE O VECCHIO ORDINAMENTO', 'LAUREA MAGISTRALE');
INSERT INTO TTSD_TITOLOSTUDI (iTsdId, sTsdLDesc, sTsdSDesc) VALUES (8, 'DIPLOMA ACCADEMICO DI ALTA FORMAZIONE ARTISTICA E MUSICALE', 'DIPLOMA AFAM');
INSERT INTO TTSD_TITOLOSTUDI (iTsdId, sTsdLDesc, sTsdSDesc) VALUES (9, 'DOTTORATO DI RICERCA', 'DOTTORATO DI RICERCA');

INSERT INTO TTSDLEGTSD (iTsdLegTsdId, iTsdLegId, iTsdId, iLocked) VALUES (1, 1, 1, 1);
INSERT INTO TTSDLEGTSD (iTsdLegTsdId, iTsdLegId, iTsdId, iLocked) VALUES (2, 2, 2, 1);
INSERT INTO TTSDLEGTSD (iTsdLegTsdId, iTsdLegId, iTsdId, iLocked) VALUES (3, 3, 3, 1);
INSERT INTO TTSDLEGTSD (iTsdLegTsdId, iTsdLegId, iTsdId, iLocked) VALUES (4, 4, 4, 1);
INSERT INTO TTSDLEGTSD (iTsdLegTsdId, iTsdLegId, iTsdId, iLocked) VALUES (5, 4, 5, 1);
INSERT INTO TTSDLEGTSD (iTsdLegTsdId, iTsdLegId, iTsdId, iLocked) VALUES (6, 5, 6, 1);
INSERT INTO TTSDLEGTSD (iTsdLegTsdId, iTsdLegId, iTsdId, iLocked) VALUES (7, 5, 7, 1);
INSERT INTO TTSDLEGTSD (iTsdLegTsdId, iTsdLegId, iTsdId, iLocked) VALUES (8, 5, 8, 1);
INSERT INTO TTSDLEGTSD (iTsdLegTsdId, iTsdLegId, iTsdId, iLocked) VALUES (9, 5, 9, 1);

-- Study track 1: the track of a class saved without one; never offered for choice.
INSERT INTO TIND_INDIRIZZO (iIndId, sIndLDesc, sIndSDesc, iLocked) VALUES (1, 'Ordinario', 'ORD', 1);

-- Users' tracks get keys above 1000000.
INSERT INTO TCNT_CONTATORI (SCNTTABLENAME, ICNTVALUE) VALUES ('TIND_INDIRIZZO', 1000000);
