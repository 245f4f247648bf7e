#pragma once

// Person filters as the filter wizard builds them, for the tests of the registry data module and the registry
// benchmark: the select parts a filter starts with and the record that carries them.

#include "host/support/ZfFormat.h"
#include "registry/data/qpaDDBFilter.h"
#include "registry/data/qpaMAttTypes.h"
#include "registry/data/qpaUQrySupport.h"

#include <QString>
#include <QStringList>

namespace qpaTestFilters {

inline QString PersonColumns() {
  return QStringLiteral(
      "SELECT DISTINCT ANA.iAnaId, ANA.sAnaCognome, ANA.sAnaNome, ANA.dAnaNascita, ANA.sAnaCodFiscale, "
      "ANA.iIOCtrlCode, ANA.sAnaCognomeNomeIdx, ANA.iSrpcID, ANA.iSrpcID AS iSrpcIDCom, ANA.iSrpcID AS iSrpcIDSta, "
      "SRPC.icomid, SRPC.istaid, ANACAG.iAnaCagId, ANACAG.sAnaCagCode, CAG.iCagId, CAG.sCagLDescZefro, "
      "SEX.sSexSDesc, ANASTC.iAnaStcId, ANASTC.iStcSexId, ANA.iVomID, VOM.sVomDesc, ");
}

inline QString PersonJoins() {
  return QStringLiteral(
      "FROM TANA_ANAGRAFICHE ANA INNER JOIN TANACAG ANACAG ON ANA.iAnaId = ANACAG.iAnaId "
      "INNER JOIN TCAG_ANACATEG CAG ON CAG.iCagId = ANACAG.iCagId "
      "LEFT JOIN TVOM_VIVOMORTO VOM ON VOM.iVomID = ANA.iVomID LEFT JOIN TSRPC SRPC ON ANA.isrpcid = SRPC.isrpcid "
      "LEFT JOIN TANASTC ANASTC ON ANA.iAnaId = ANASTC.iAnaId "
      "LEFT JOIN TSTCSEX STCSEX ON STCSEX.iStcSexId = ANASTC.iStcSexId "
      "LEFT JOIN TSTCNEW STCNEW ON STCNEW.iStcNewId = STCSEX.iStcNewId "
      "LEFT JOIN TSEX_SESSO SEX ON SEX.iSexId = STCSEX.iSexId ");
}

// Parents and guardians, payees, others.
inline QString PersonSelect() {
  return PersonColumns() + QStringLiteral("ANA.ISEXID, ANA.LANACONSPRIVACY, ANA.SANAPWPERT, 'kqb_ANA_Select' AS qid ") +
         PersonJoins() + QStringLiteral("WHERE (ANA.dDelete IS NULL)");
}

// Staff: the person select with their personnel and compensation rows.
inline QString StaffSelect() {
  return PersonColumns() + QStringLiteral("ANA.ISEXID, ANA.LANACONSPRIVACY, ANA.SANAPWPERT, 'kqb_ANA_Select' AS qid ") +
         PersonJoins() +
         QStringLiteral("LEFT JOIN TANAPER_PERSONALE ANAPER ON ANACAG.ianacagid=ANAPER.ianacagid "
                        "LEFT JOIN TACOM_COMPENSI ACOM ON ACOM.IANAPERID=ANAPER.IANAPERID "
                        "LEFT JOIN TAPER_PERSONALE APER ON APER.IANAPERID = ANAPER.IANAPERID "
                        "WHERE (ANA.dDelete IS NULL)");
}

// Pupils of a school year, with their class.
inline QString PupilSelect() {
  return PersonColumns() +
         QStringLiteral(
             "cls.IDWGSEDID, cls.IDWGID, cls.SCLSDESC AS SCLSDESC, ANA.ISEXID, ANA.LANACONSPRIVACY, ANA.SANAPWPERT, "
             "sed.SSEDMECCOD, 'kqb_ANA_ALU_Select' AS qid, 0 AS TheEnd "
             "FROM TANA_ANAGRAFICHE ana INNER JOIN TANACAG anacag ON ana.iAnaId = anacag.iAnaId "
             "INNER JOIN TCAG_ANACATEG cag ON cag.iCagId = anacag.iCagId "
             "LEFT JOIN TVOM_VIVOMORTO vom ON vom.iVomID = ana.iVomID "
             "LEFT JOIN TSIT_SITUAZIONI sit ON ana.IANAID = sit.IANAID "
             "LEFT JOIN TCLSPST clspst ON clspst.ICLSPSTID = sit.ICLSPSTID "
             "LEFT JOIN VCLS_CLASSI cls ON cls.ICLSID = clspst.ICLSID "
             "LEFT JOIN TANASTC anastc ON ana.iAnaId = anastc.iAnaId "
             "LEFT JOIN TSTCSEX stcsex ON stcsex.iStcSexId = anastc.iStcSexId "
             "LEFT JOIN TSTCNEW stcnew ON stcnew.iStcNewId = stcsex.iStcNewId "
             "LEFT JOIN TSEX_SESSO sex ON sex.iSexId = stcsex.iSexId "
             "LEFT JOIN TSRPC srpc ON ana.isrpcid = srpc.isrpcid "
             "LEFT JOIN VSED_SEDI sed ON sed.IDWGSEDID = cls.IDWGSEDID "
             "WHERE (ana.DDELETE IS NULL)");
}

// The persons of a category in surname order, with the extra fragments given, as the wizard's record holds them.
inline TAnaFilter CategoryFilter(TAnaFilterCAG category, const QString &select = PersonSelect(),
                                 const QStringList &fragments = {}) {
  TAnaFilter filter;
  filter.Categoria = category;
  filter.FilterType = filterMany;
  filter.SqlSelect = LoadQueryStr(select) + QLatin1Char(' ');
  filter.SqlWhere = Format(AnaFilters[0], {int(category)}) + fragments.join(QString()) + QStringLiteral(" ORDER BY ") +
                    AnaOrdersBy[0] + QLatin1Char(' ');
  return filter;
}

}  // namespace qpaTestFilters
