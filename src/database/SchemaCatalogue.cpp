/*
 * Declares the clinical schema as data. buildTables lists each table with its name, its key column
 * and its columns in order, and clinicalTables builds that list once and hands out the same vector
 * to the end of the program, so a pointer to one of its TableDefs stays valid. findTable and
 * tableDef look tables up in it by name without regard to case. Each column entry gives a type
 * and, where needed, a size and a default, which Row::newRowOf turns into a new row's starting
 * values. clinicalIndexes lists the secondary indexes by table and column names.
 */
#include "database/SchemaCatalogue.h"

#include "database/DatabaseError.h"

namespace diurna {
namespace {

// Short aliases so that the column lists below read as tables.
constexpr ColumnType Counter = ColumnType::Counter;
constexpr ColumnType Integer = ColumnType::Integer;
constexpr ColumnType Short = ColumnType::Short;
constexpr ColumnType YesNo = ColumnType::YesNo;
constexpr ColumnType DateTime = ColumnType::DateTime;
constexpr ColumnType Float = ColumnType::Float;
constexpr ColumnType Text = ColumnType::Text;
constexpr ColumnType Memo = ColumnType::Memo;

// Every column made here carries a bool default, so a new row starts with false unless true is
// passed, as for MerErtek.Ervenyes. The third field stays 0, as in the other entries that set a
// default.
ColumnDef yesNo(const char* name, bool byDefault = false) {
    return {name, YesNo, 0, byDefault};
}

// Each entry is a name, a key column and the columns. The key need not be the first column (lang)
// and need not be a counter (OrvBeallit, MerTerv, VizsDay, Temp, lang, SchemaVersion); for those
// tables a new row holds only the key's default, if it has one. The list order is the creation
// order that clinicalTables promises.
std::vector<TableDef> buildTables() {
    std::vector<TableDef> t;
    // Counter key. Sized Text columns give the size as the third field; Memo columns and unsized
    // Text columns leave it out.
    t.push_back({"VizsOrv",
                 "VizsOrvAz",
                 {{"VizsOrvAz", Counter},
                  {"VezetekNev", Text, 32},
                  {"KeresztNev", Text, 18},
                  {"Pecsetszam", Text, 20},
                  {"Intezet", Text, 50},
                  {"IntezetCim", Text, 50},
                  {"Megye", Text, 50},
                  {"IranySzam", Text, 9},
                  {"Varos", Text, 30},
                  {"Telefon", Text, 25},
                  {"Fax", Text, 25},
                  {"Mobil", Text, 25},
                  {"Email", Text, 40},
                  {"Megjegyzes", Memo}}});
    // Every yesNo column here defaults to false. Magassag and Suly are three-character Text, so
    // normalisedValue keeps them as QString, not numbers. Muszerazonosito is this table's only
    // Text column without a size.
    t.push_back({"Beteg",
                 "BetegAz",
                 {{"BetegAz", Counter},
                  {"VizsOrvAz", Integer},
                  {"VezetekNev", Text, 32},
                  {"KeresztNev", Text, 18},
                  {"Tajszam", Text, 11},
                  {"Szuldat", DateTime},
                  {"Kor", Integer},
                  yesNo("Neme"),
                  {"IranySzam", Text, 9},
                  {"Varos", Text, 30},
                  {"Megye", Text, 50},
                  {"Lakcim", Text, 50},
                  {"Telefon", Text, 25},
                  {"Fax", Text, 25},
                  {"Mobil", Text, 25},
                  {"Email", Text, 40},
                  {"Magassag", Text, 3},
                  {"Suly", Text, 3},
                  {"Felkarkorfogat", Integer},
                  {"Vizsgalat_indikacioja", Memo},
                  {"Diagnozis", Memo},
                  {"Anamnezis", Memo},
                  {"Panasz", Memo},
                  {"Konzilium", Memo},
                  {"Megjegyzes", Memo},
                  {"Velemeny", Memo},
                  yesNo("Muszervan"),
                  {"Muszerazonosito", Text},
                  yesNo("Tiltva"),
                  {"Celnyomas", Integer},
                  {"Mandzsetta", Integer},
                  yesNo("Hibaismetles"),
                  {"F_Hatarertek", Integer},
                  yesNo("F_Vizsgalat")}});
    // The key is JellemzoAzon. BetegAzon is a plain Integer with a single-column index of its own
    // in clinicalIndexes.
    t.push_back({"betegadatok",
                 "JellemzoAzon",
                 {{"JellemzoAzon", Counter},
                  {"BetegAzon", Integer},
                  yesNo("Caucasian"),
                  yesNo("Africanamerican"),
                  yesNo("Hispanic"),
                  yesNo("Asian"),
                  yesNo("Native"),
                  {"Race_egyeb", Text},
                  yesNo("Korai_cardiovasc_betegseg"),
                  yesNo("Hypertinia"),
                  yesNo("Csaladi_diabetes"),
                  yesNo("Cardialis_betegseg_volt"),
                  yesNo("Infarctus"),
                  yesNo("Angina"),
                  yesNo("Pozitiv_coronarogram"),
                  yesNo("Revascularizacio"),
                  yesNo("Congestiv_szivelegtelens"),
                  {"Cardialis_betegseg_egyeb", Text},
                  yesNo("Cerebrovasc_bet_volt"),
                  yesNo("Ischemias_stroke"),
                  yesNo("Verzeses_stroke"),
                  yesNo("TIA"),
                  {"Cerebrovasc_egyeb", Text},
                  yesNo("Vesebetegseg_volt"),
                  yesNo("Vesebetegseg"),
                  yesNo("Dibeteses_nephropathia"),
                  yesNo("Veseelegtelenseg"),
                  {"Vesebet_egyeb", Text},
                  yesNo("Periferias_erbet"),
                  yesNo("Diabetes_volt"),
                  {"Diabetes", Integer},
                  {"Diabetes_egyeb", Text},
                  {"Dohanyzas", Integer},
                  {"Alkohol", Integer},
                  {"Retina_elteres", Integer},
                  yesNo("Athero_plaque"),
                  yesNo("Balkamra_hypertropia"),
                  yesNo("BalkamrahypEKG"),
                  yesNo("BalkamrahypECHO"),
                  yesNo("BalkamrahypRTG")}});
    // Each Float result except Fibrinogen is followed by a Text column ending in _mertegys. All
    // the Float columns normalise to double.
    t.push_back({"Labor",
                 "Laborazon",
                 {{"Laborazon", Counter},
                  {"BetegAz", Integer},
                  {"Labor_datum", DateTime},
                  {"Koleszterin", Float},
                  {"Koleszterin_mertegys", Text},
                  {"HDL_koleszterin", Float},
                  {"HDL_koleszterin_mertegys", Text},
                  {"Triglicerid", Float},
                  {"Triglicerid_mertegys", Text},
                  {"Ehomi_vercukor", Float},
                  {"Ehomi_vercukor_mertegys", Text},
                  {"Fibrinogen", Float},
                  {"Kreatinin", Float},
                  {"Kreatinin_mertegys", Text},
                  {"Vizelet_feherje", Float},
                  {"Vizelet_feherje_mertegys", Text},
                  {"Vizelet_mikroalbumin", Float},
                  {"Vizelet_mikroalb_mertegys", Text},
                  {"Hugysav", Float},
                  {"Hugysav_mertegys", Text}}});
    // Date and time are two DateTime columns, both kept as day counts, and the index on BetegAzon,
    // MeresDatuma and MeresIdeje follows the same order.
    t.push_back({"rendintvernyomas",
                 "VernyAzon",
                 {{"VernyAzon", Counter},
                  {"BetegAzon", Integer},
                  {"MeresDatuma", DateTime},
                  {"MeresIdeje", DateTime},
                  {"Systole", Short},
                  {"Diastole", Short},
                  {"Pulzus", Short}}});
    // Two columns only; Gyogysznev has an index of its own.
    t.push_back({"gyogyszer", "GyogyszAzon", {{"GyogyszAzon", Counter}, {"Gyogysznev", Text}}});
    // Hanyszor is an Integer, while Dozis is free text without a size.
    t.push_back({"betegdozis",
                 "Azon",
                 {{"Azon", Counter},
                  {"BetegAz", Integer},
                  {"GyogyszAzon", Integer},
                  {"Hanyszor", Integer},
                  {"Dozis", Text}}});
    // The European thresholds are what a new physician starts with.
    t.push_back({"OrvBeallit",
                 "OrvAz",
                 {{"OrvAz", Integer},
                  {"SysAkt", Integer, 0, 135},
                  {"DiaAkt", Integer, 0, 85},
                  {"SysPasz", Integer, 0, 120},
                  {"DiaPasz", Integer, 0, 70},
                  {"PP", Integer},
                  yesNo("MAP"),
                  yesNo("Mean"),
                  yesNo("Megjegy")}});
    // The key is the counter PerAz, and OrvAz is a plain Integer. AktInter, PaszInter, SpecInter
    // and VisIdo have no defaults, so a new row leaves them null; VizsDay repeats them.
    t.push_back({"Period",
                 "PerAz",
                 {{"PerAz", Counter},
                  {"OrvAz", Integer},
                  {"PerNev", Text},
                  {"Megjegy", Text},
                  {"AktInter", Integer},
                  {"PaszInter", Integer},
                  {"SpecInter", Integer},
                  {"VisIdo", Integer}}});
    // Keyed by BetegAz, an Integer rather than a counter, so newRowOf leaves the key null until it
    // is set. VizsSzam is the only column with a default, 0.
    t.push_back({"MerTerv",
                 "BetegAz",
                 {{"BetegAz", Integer},
                  {"AktKez", DateTime},
                  {"PaszKez", DateTime},
                  {"SpecKez", DateTime},
                  {"SpecVeg", DateTime},
                  {"VizsSzam", Integer, 0, 0}}});
    // A new examination reads "L" (programmed) until its first download.
    t.push_back({"Vizsgalat",
                 "VizsAz",
                 {{"VizsAz", Counter},
                  {"VizsOrvAz", Integer},
                  {"BetegAz", Integer},
                  {"MuszTipus", Text, 1},
                  {"VizsNev", Integer},
                  {"VizsTipus", Text, 1, "L"},
                  {"MerTervAz", Integer},
                  {"StartIdo", DateTime},
                  {"FelProgIdo", DateTime},
                  {"LekerdIdo", DateTime},
                  {"LastMerSzam", Integer, 0, 0}}});
    // Keyed by VizsAz, the same name as Vizsgalat's counter key. It repeats the start columns of
    // MerTerv and the interval columns of Period, with MerTervNev as text.
    t.push_back({"VizsDay",
                 "VizsAz",
                 {{"VizsAz", Integer},
                  {"MerTervNev", Text},
                  {"AktKez", DateTime},
                  {"AktInter", Integer},
                  {"PaszKez", DateTime},
                  {"PaszInter", Integer},
                  {"SpecKez", DateTime},
                  {"SpecVeg", DateTime},
                  {"SpecInter", Integer},
                  {"VisIdo", Integer}}});
    // VizsAz is a full 32-bit key here like everywhere else: a 16-bit column would cut off
    // every examination above 32767. A new measurement is valid until the user says otherwise.
    t.push_back({"MerErtek",
                 "MerErtAz",
                 {{"MerErtAz", Counter},
                  {"VizsAz", Integer},
                  {"MeresSzam", Short},
                  {"MeresIdo", DateTime},
                  {"Systole", Short},
                  {"Diastole", Short},
                  {"MAP", Short},
                  {"Pulzus", Short},
                  {"Zajos", Short},
                  yesNo("Ebren"),
                  yesNo("Normal"),
                  yesNo("Ervenyes", true),
                  {"Esemeny", Short},
                  {"Megjegyzes", Text, 30}}});
    // The staging rows of one download need a key of their own so that each can be numbered
    // after sorting.
    t.push_back({"VisszaOlv",
                 "Azon",
                 {{"Azon", Counter},
                  {"VizsAz", Integer},
                  {"MeresSzam", Short},
                  {"MeresIdo", DateTime},
                  {"Systole", Short},
                  {"Diastole", Short},
                  {"MAP", Short},
                  {"Pulzus", Short},
                  {"Zajos", Short},
                  yesNo("Ebren"),
                  yesNo("Normal"),
                  {"Esemeny", Short},
                  {"Megjegyzes", Text, 30}}});
    // Esemeny is an Integer here, while MerErtek and VisszaOlv keep theirs as Short. Both
    // normalise to int, so Row reads them alike.
    t.push_back({"Napszak",
                 "NapszAz",
                 {{"NapszAz", Counter},
                  {"VizsAz", Integer},
                  {"MeresIdo", DateTime},
                  {"Esemeny", Integer}}});
    // One selection row per workstation (Munkahely): on a shared server each workstation keeps
    // its own physician and patient. The embedded database has the one row with an empty key.
    t.push_back({"Temp",
                 "Munkahely",
                 {{"Munkahely", Text, 0, ""},
                  {"VizsOrvAz", Integer, 0, -1},
                  {"BetegAz", Integer, 0, -1},
                  {"MuszTipus", Text, 1, "D"},
                  {"Last_Language_Drv", Text, 0, kDefaultLanguageFile}}});
    // The key is the second column, Language_file, and neither column has a size.
    // insertShippedRows fills in the three shipped languages.
    t.push_back({"lang", "Language_file", {{"Language", Text}, {"Language_file", Text}}});
    // Print queues: the counter gives each queued page its place and lets one page be removed.
    // Each workstation queues its own pages (Munkahely, keyed as its selection row is), so that
    // a viewer opened on one workstation never empties another's queue.
    t.push_back({"VSHGprnTemp",
                 "Azon",
                 {{"Azon", Counter},
                  {"Munkahely", Text, 0, ""},
                  {"VizsAz", Integer},
                  {"Napszak1", Integer},
                  {"Eleje1", DateTime},
                  {"Vege1", DateTime},
                  {"Gorbe1", Integer}}});
    // Spells its examination column Vizsaz, as VSVGprntemp does. Column lookups in Row ignore
    // case, so either spelling reads it, and the unquoted statements of SchemaDdl.h leave
    // PostgreSQL one lower-case name.
    t.push_back({"VSKGprntemp",
                 "Azon",
                 {{"Azon", Counter},
                  {"Munkahely", Text, 0, ""},
                  {"Vizsaz", Integer},
                  {"Napszak", Integer},
                  {"Eleje", DateTime},
                  {"Vege", DateTime}}});
    // Here Megjegyzes is a yesNo flag that defaults to false, unlike the Memo or Text columns of
    // that name in VizsOrv, Beteg, MerErtek and VisszaOlv. Megj_mod is a plain Integer.
    t.push_back({"VSVGprntemp",
                 "Azon",
                 {{"Azon", Counter},
                  {"Munkahely", Text, 0, ""},
                  {"Vizsaz", Integer},
                  {"Napsz", Integer},
                  {"Eleje", DateTime},
                  {"Vege", DateTime},
                  yesNo("MAP"),
                  yesNo("Mean"),
                  yesNo("Megjegyzes"),
                  {"Megj_mod", Integer}}});
    // Its one Integer column is also its key. SchemaInstaller inserts a row for each layout it
    // installs or upgrades to and reads the largest one.
    t.push_back({"SchemaVersion", "Version", {{"Version", Integer}}});
    return t;
}

} // namespace

const std::vector<TableDef>& clinicalTables() {
    // A function-local static: it is built on the first call, with initialisation that C++ makes
    // thread-safe, and never rebuilt. Every TableDef reference and pointer handed out therefore
    // stays valid to the end of the program.
    static const std::vector<TableDef> tables = buildTables();
    return tables;
}

const std::vector<IndexDef>& clinicalIndexes() {
    // Each entry is a table name and its indexed columns as one comma-separated list. Names are
    // spelled as in the catalogue, including Vizsaz for the two print queues that use that
    // spelling. VisszaOlv is indexed by MeresIdo alone, without VizsAz.
    static const std::vector<IndexDef> indexes{
        {"VizsOrv", "VezetekNev,KeresztNev"},
        {"VizsOrv", "Pecsetszam"},
        {"Beteg", "VizsOrvAz,VezetekNev,KeresztNev"},
        {"Beteg", "VizsOrvAz,Tajszam"},
        {"Beteg", "VezetekNev,KeresztNev"},
        {"Beteg", "Tajszam"},
        {"betegadatok", "BetegAzon"},
        {"Labor", "BetegAz,Labor_datum"},
        {"rendintvernyomas", "BetegAzon,MeresDatuma,MeresIdeje"},
        {"gyogyszer", "Gyogysznev"},
        {"betegdozis", "BetegAz,GyogyszAzon"},
        {"betegdozis", "GyogyszAzon"},
        {"Period", "OrvAz"},
        {"Vizsgalat", "VizsOrvAz,BetegAz,MuszTipus,VizsNev"},
        {"Vizsgalat", "VizsOrvAz,BetegAz,MuszTipus,VizsTipus"},
        {"Vizsgalat", "BetegAz,VizsOrvAz,FelProgIdo"},
        {"MerErtek", "VizsAz,MeresIdo"},
        {"MerErtek", "VizsAz,MeresSzam"},
        {"VisszaOlv", "MeresIdo"},
        {"Napszak", "VizsAz,MeresIdo,Esemeny"},
        {"VSHGprnTemp", "VizsAz"},
        {"VSKGprntemp", "Vizsaz"},
        {"VSVGprntemp", "Vizsaz"},
    };
    return indexes;
}

const TableDef* findTable(QStringView name) {
    for (const TableDef& table : clinicalTables()) {
        // Case-insensitive, so "beteg" as PostgreSQL reports it and "Beteg" find the same entry.
        // The catalogue's names differ even without regard to case, so the first match is the only
        // one.
        if (name.compare(QLatin1String(table.name), Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

const TableDef& tableDef(QStringView name) {
    if (const TableDef* table = findTable(name))
        return *table;
    // The error carries the name as it was asked for, so a misspelling shows in the message.
    throw DatabaseError(QStringLiteral("the database has no table %1").arg(name));
}

} // namespace diurna
