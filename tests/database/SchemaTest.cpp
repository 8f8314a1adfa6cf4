/*
 * Checks the layout and seed data the schema ships on both backends. kExpectedColumns lists the
 * tables and columns the program needs, and each is looked up through the connection's record in
 * any spelling. Other tests check the shipped selection row and languages, the column defaults on
 * rows posted through append or inserted by plain SQL, examination keys wider than 16 bits, and
 * that rows and SchemaVersion survive reopen().
 */
#include "DatabaseTest.h"
#include "database/DatabaseError.h"
#include "database/SchemaCatalogue.h"

#include <QSqlRecord>

namespace diurna::test {
namespace {

// The tables and columns every other part of the program relies on.
const std::vector<std::pair<const char*, const char*>> kExpectedColumns{
    {"VizsOrv", "VizsOrvAz VezetekNev KeresztNev Pecsetszam Intezet IntezetCim Megye IranySzam "
                "Varos Telefon Fax Mobil Email Megjegyzes"},
    {"Beteg", "BetegAz VizsOrvAz VezetekNev KeresztNev Tajszam Szuldat Kor Neme IranySzam Varos "
              "Megye Lakcim Telefon Fax Mobil Email Magassag Suly Felkarkorfogat "
              "Vizsgalat_indikacioja Diagnozis Anamnezis Panasz Konzilium Megjegyzes Velemeny "
              "Muszervan Muszerazonosito Tiltva Celnyomas Mandzsetta Hibaismetles F_Hatarertek "
              "F_Vizsgalat"},
    {"betegadatok",
     "JellemzoAzon BetegAzon Caucasian Africanamerican Hispanic Asian Native Race_egyeb "
     "Korai_cardiovasc_betegseg Hypertinia Csaladi_diabetes Cardialis_betegseg_volt Infarctus "
     "Angina Pozitiv_coronarogram Revascularizacio Congestiv_szivelegtelens "
     "Cardialis_betegseg_egyeb Cerebrovasc_bet_volt Ischemias_stroke Verzeses_stroke TIA "
     "Cerebrovasc_egyeb Vesebetegseg_volt Vesebetegseg Dibeteses_nephropathia Veseelegtelenseg "
     "Vesebet_egyeb Periferias_erbet Diabetes_volt Diabetes Diabetes_egyeb Dohanyzas Alkohol "
     "Retina_elteres Athero_plaque Balkamra_hypertropia BalkamrahypEKG BalkamrahypECHO "
     "BalkamrahypRTG"},
    {"Labor", "Laborazon BetegAz Labor_datum Koleszterin Koleszterin_mertegys HDL_koleszterin "
              "HDL_koleszterin_mertegys Triglicerid Triglicerid_mertegys Ehomi_vercukor "
              "Ehomi_vercukor_mertegys Fibrinogen Kreatinin Kreatinin_mertegys Vizelet_feherje "
              "Vizelet_feherje_mertegys Vizelet_mikroalbumin Vizelet_mikroalb_mertegys Hugysav "
              "Hugysav_mertegys"},
    {"rendintvernyomas", "VernyAzon BetegAzon MeresDatuma MeresIdeje Systole Diastole Pulzus"},
    {"gyogyszer", "GyogyszAzon Gyogysznev"},
    {"betegdozis", "Azon BetegAz GyogyszAzon Hanyszor Dozis"},
    {"OrvBeallit", "OrvAz SysAkt DiaAkt SysPasz DiaPasz PP MAP Mean Megjegy"},
    {"Period", "PerAz OrvAz PerNev Megjegy AktInter PaszInter SpecInter VisIdo"},
    {"MerTerv", "BetegAz AktKez PaszKez SpecKez SpecVeg VizsSzam"},
    {"Vizsgalat", "VizsAz VizsOrvAz BetegAz MuszTipus VizsNev VizsTipus MerTervAz StartIdo "
                  "FelProgIdo LekerdIdo LastMerSzam"},
    {"VizsDay",
     "VizsAz MerTervNev AktKez AktInter PaszKez PaszInter SpecKez SpecVeg SpecInter VisIdo"},
    {"MerErtek", "MerErtAz VizsAz MeresSzam MeresIdo Systole Diastole MAP Pulzus Zajos Ebren "
                 "Normal Ervenyes Esemeny Megjegyzes"},
    {"VisszaOlv", "VizsAz MeresSzam MeresIdo Systole Diastole MAP Pulzus Zajos Ebren Normal "
                  "Esemeny Megjegyzes"},
    {"Napszak", "NapszAz VizsAz MeresIdo Esemeny"},
    {"Temp", "VizsOrvAz BetegAz MuszTipus Last_Language_Drv"},
    {"lang", "Language Language_file"},
    {"VSHGprnTemp", "VizsAz Napszak1 Eleje1 Vege1 Gorbe1"},
    {"VSKGprntemp", "Vizsaz Napszak Eleje Vege"},
    {"VSVGprntemp", "Vizsaz Napsz Eleje Vege MAP Mean Megjegyzes Megj_mod"},
};

class SchemaTest : public DatabaseTest {};

TEST_P(SchemaTest, HoldsEveryTableAndColumnTheProgramUses) {
    for (const auto& [table, columns] : kExpectedColumns) {
        // Any spelling reaches the table, as the program's own SQL spells names freely.
        const QSqlRecord record = db().connection().record(QString::fromLatin1(table).toLower());
        ASSERT_FALSE(record.isEmpty()) << table;
        for (const QString& column : QString::fromLatin1(columns).split(QLatin1Char(' ')))
            EXPECT_GE(record.indexOf(column), 0) << table << "." << column.toStdString();
    }
    // Mixed-case table and column names in free SQL must still run.
    EXPECT_NO_THROW(db().query(QStringLiteral("SELECT vizsaz, MERESIDO FROM merERTEK")));
}

TEST_P(SchemaTest, ShipsTheSelectionRowAndTheThreeLanguages) {
    const CurrentSelection selection = db().selection();
    // An unposted selection reads -1 for both keys, "D" and "Eng.msg".
    EXPECT_EQ(selection.vizsOrvAz, -1);
    EXPECT_EQ(selection.betegAz, -1);
    EXPECT_EQ(selection.muszTipus, QStringLiteral("D"));
    EXPECT_EQ(selection.lastLanguageDrv, QStringLiteral("Eng.msg"));

    // Ordering by Language_file gives Cze, Eng, Hun, which fixes the order of the expected list.
    Cursor languages = db().select(u"lang", {}, {QStringLiteral("Language_file")});
    QStringList files;
    for (const Row& row : languages)
        files << row.text(u"Language_file") + QLatin1Char('=') + row.text(u"Language");
    EXPECT_EQ(files,
              (QStringList{QStringLiteral("Cze.msg=Čeština"), QStringLiteral("Eng.msg=English"),
                           QStringLiteral("Hun.msg=Magyar")}));
}

TEST_P(SchemaTest, NewRowsTakeTheDefaultsTheProgramReliesOn) {
    Row examination = db().append(u"Vizsgalat");
    examination.setInteger(u"BetegAz", 1);
    db().post(examination);
    // The default "L" appears on the posted row itself, so post brings column defaults back into
    // the Row.
    EXPECT_EQ(examination.text(u"VizsTipus"), QStringLiteral("L"));

    // Rows appended through plain SQL get the same defaults from the columns themselves.
    db().execute(QStringLiteral("INSERT INTO MerErtek (VizsAz, MeresSzam) VALUES (:v, 1)"),
                 {{QStringLiteral("v"), examination.key()}});
    const Cursor measurements = db().measurements(examination.key());
    ASSERT_EQ(measurements.count(), 1);
    // A row inserted with only VizsAz and MeresSzam still gets Ervenyes true from the column
    // default.
    EXPECT_TRUE(measurements.rows().front().flag(u"Ervenyes"));

    // The first call creates physician 7's settings with the defaults checked below. The second
    // call returns that same row, so OrvBeallit holds one row.
    const Row settings = db().ensurePhysicianSettings(7);
    EXPECT_EQ(settings.integer(u"SysAkt"), 135);
    EXPECT_EQ(settings.integer(u"DiaAkt"), 85);
    EXPECT_EQ(settings.integer(u"SysPasz"), 120);
    EXPECT_EQ(settings.integer(u"DiaPasz"), 70);
    EXPECT_FALSE(settings.flag(u"MAP"));
    EXPECT_FALSE(settings.flag(u"Mean"));
    EXPECT_FALSE(settings.flag(u"Megjegy"));
    EXPECT_EQ(db().ensurePhysicianSettings(7).integer(u"OrvAz"), 7);
    EXPECT_EQ(db().count(u"OrvBeallit"), 1);
}

TEST_P(SchemaTest, StoresExaminationKeysAboveSixteenBitsWithTheirMeasurements) {
    // The keys straddle 32767/32768 and go up to 2,000,000, so each must be stored and read back
    // unchanged in both VizsAz columns.
    for (const int vizsAz : {32767, 32768, 40000, 2'000'000}) {
        Row measurement = db().append(u"MerErtek");
        measurement.setInteger(u"VizsAz", vizsAz);
        measurement.setInteger(u"MeresSzam", 1);
        db().post(measurement);
        const Cursor stored = db().measurements(vizsAz);
        ASSERT_EQ(stored.count(), 1) << vizsAz;
        EXPECT_EQ(stored.rows().front().integer(u"VizsAz"), vizsAz);
    }
}

TEST_P(SchemaTest, AReopenedDatabaseKeepsItsRowsAndLayout) {
    Row physician = db().append(u"VizsOrv");
    physician.setText(u"VezetekNev", QStringLiteral("Kovács"));
    db().post(physician);
    // After reopen() the posted physician, the three languages and a SchemaVersion equal to
    // kSchemaVersion must all still be there.
    reopen();
    EXPECT_EQ(db().count(u"VizsOrv"), 1);
    EXPECT_EQ(db().count(u"lang"), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Version FROM SchemaVersion")).toInt(),
              kSchemaVersion);
}

DIURNA_ON_BOTH_BACKENDS(SchemaTest);

} // namespace
} // namespace diurna::test
