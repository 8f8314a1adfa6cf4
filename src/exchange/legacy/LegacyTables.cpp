#include "exchange/legacy/LegacyTables.h"

#include <stdexcept>

namespace diurna {
namespace {

QStringList names(const char* spaced) {
    return QString::fromLatin1(spaced).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

std::vector<LegacyTable> buildTables() {
    std::vector<LegacyTable> t;
    t.push_back({"VizsOrv",
                 nullptr,
                 "VizsOrvAz",
                 false,
                 names("KeresztNev VezetekNev Pecsetszam Intezet IntezetCim Megye Iranyszam "
                       "Varos Telefon Fax Mobil Email Megjegyzes"),
                 {}});
    t.push_back({"Period",
                 "OrvAz",
                 nullptr,
                 false,
                 names("PerNev VisIdo AktInter PaszInter SpecInter Megjegy"),
                 {}});
    t.push_back({"OrvBeallit",
                 "OrvAz",
                 nullptr,
                 true,
                 names("SysAkt DiaAkt SysPasz DiaPasz PP Megjegy MAP Mean"),
                 {}});
    t.push_back({"Beteg", "VizsOrvAz", "BetegAz", false,
                 names("Keresztnev Vezeteknev Kor Lakcim Megye Iranyszam Varos Telefon Fax "
                       "Mobil Email Neme Magassag Suly Panasz Diagnozis Anamnezis Konzilium "
                       "Tajszam Muszervan Felkarkorfogat Velemeny Vizsgalat_indikacioja "
                       "Megjegyzes Muszerazonosito Tiltva Celnyomas Mandzsetta Hibaismetles "
                       "F_Hatarertek F_Vizsgalat"),
                 names("Szuldat")});
    t.push_back(
        {"betegadatok",
         "BetegAzon",
         nullptr,
         true,
         names("Race_egyeb Korai_cardiovasc_betegseg Infarctus Angina Cardialis_betegseg_egyeb "
               "Ischemias_stroke Verzeses_stroke Cerebrovasc_egyeb Vesebetegseg "
               "Dibeteses_nephropathia Vesebet_egyeb Periferias_erbet Diabetes_volt Diabetes "
               "Diabetes_egyeb Dohanyzas Alkohol Retina_elteres Balkamra_hypertropia "
               "Athero_plaque Hypertinia Pozitiv_coronarogram Revascularizacio "
               "Congestiv_szivelegtelens TIA Veseelegtelenseg Csaladi_diabetes "
               "Cerebrovasc_bet_volt Vesebetegseg_volt Cardialis_betegseg_volt Caucasian "
               "Africanamerican Hispanic Asian Native BalkamrahypEKG BalkamrahypECHO "
               "BalkamrahypRTG"),
         {}});
    t.push_back({"MerTerv",
                 "BetegAz",
                 nullptr,
                 true,
                 names("AktKez PaszKez SpecKez SpecVeg VizsSzam"),
                 {}});
    t.push_back({"Labor",
                 "BetegAz",
                 nullptr,
                 false,
                 names("Koleszterin Koleszterin_mertegys HDL_koleszterin "
                       "HDL_koleszterin_mertegys Triglicerid Triglicerid_mertegys "
                       "Ehomi_vercukor Ehomi_vercukor_mertegys Fibrinogen Kreatinin "
                       "Kreatinin_mertegys Vizelet_feherje Vizelet_Feherje_mertegys "
                       "Vizelet_mikroalbumin Vizelet_mikroalb_mertegys Hugysav Hugysav_mertegys "
                       "Labor_datum"),
                 {}});
    t.push_back({"rendintvernyomas",
                 "BetegAzon",
                 nullptr,
                 false,
                 names("MeresDatuma MeresIdeje Systole Diastole Pulzus"),
                 {}});
    // MerTervAz keeps its old value: the examination names the preset it was programmed with.
    t.push_back({"Vizsgalat",
                 "BetegAz",
                 "VizsAz",
                 false,
                 names("VizsNev VizsTipus MuszTipus LastMerSzam MerTervAz StartIdo FelProgIdo "
                       "LekerdIdo"),
                 {}});
    t.push_back({"MerErtek", "VizsAz", nullptr, false,
                 names("MeresSzam MeresIdo Systole Diastole MAP Pulzus Ebren Normal Ervenyes "
                       "Esemeny Megjegyzes"),
                 names("Zajos")});
    t.push_back({"Napszak", "VizsAz", nullptr, false, names("MeresIdo Esemeny"), {}});
    // One protocol row per examination, as the key of the table says.
    t.push_back({"VizsDay",
                 "VizsAz",
                 nullptr,
                 true,
                 names("MerTervNev VisIdo AktKez AktInter PaszKez PaszInter SpecKez SpecVeg "
                       "SpecInter"),
                 {}});
    return t;
}

} // namespace

const std::vector<LegacyTable>& legacyTables() {
    static const std::vector<LegacyTable> tables = buildTables();
    return tables;
}

const LegacyTable& legacyTable(const char* name) {
    for (const LegacyTable& table : legacyTables()) {
        if (qstricmp(table.name, name) == 0)
            return table;
    }
    throw std::logic_error(std::string("no legacy table ") + name);
}

Outcome checkLegacyLayout(const LegacyTable& table, const QStringList& columns) {
    if (columns.isEmpty())
        return Failure{QStringLiteral("the table %1 is missing").arg(QLatin1String(table.name))};
    QStringList needed = table.columns;
    for (const char* key : {table.ownerColumn, table.ownKey}) {
        if (key)
            needed << QString::fromLatin1(key);
    }
    for (const QString& column : needed) {
        if (!columns.contains(column, Qt::CaseInsensitive))
            return Failure{QStringLiteral("the table %1 has no column %2")
                               .arg(QLatin1String(table.name), column)};
    }
    return succeeded();
}

const QStringList& requiredLegacyFiles() {
    static const QStringList files = names("Beteg.db Betegadatok.db Betegdozis.db gyogyszer.db "
                                           "labor.db MerErtek.db MerTerv.db VizsOrv.db "
                                           "Vizsgalat.db");
    return files;
}

} // namespace diurna
