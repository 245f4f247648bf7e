/* One name for each registry category, the same the program uses in its menus,
   titles and messages: payees are "Beneficiari", the last category is "Altro".
   A school that renamed a category keeps its own name: only the shipped text
   is replaced. */
UPDATE TCAG_ANACATEG SET sCagLDescZefro = 'Beneficiari'
 WHERE iCagId = 4 AND sCagLDescZefro = 'Percipienti';
UPDATE TCAG_ANACATEG SET sCagSDescZefro = 'Beneficiario'
 WHERE iCagId = 4 AND sCagSDescZefro = 'Percipiente';
UPDATE TCAG_ANACATEG SET sCagLDescZefro = 'Altro'
 WHERE iCagId = 5 AND sCagLDescZefro = 'Altri';
