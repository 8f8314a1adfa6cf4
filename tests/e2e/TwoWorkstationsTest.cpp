// Two workstations on one PostgreSQL database, each a home folder of its own with its own login
// role (when the test server has a second one), downloading and importing at the same time:
// every round both download a monitor for the same patient and both import the same exchange
// file, four diurna-cli processes at once. Afterwards no row is missing or doubled, the patient's
// examination numbers are all different, and each workstation's selection and print queues are
// its own. DIURNA_WORKSTATION_ROUNDS sets the number of rounds (a few by default).

#include "CliRunner.h"
#include "ExaminationFixture.h"
#include "ScratchPostgresDatabase.h"
#include "SimulatorProcess.h"
#include "TestHome.h"
#include "analysis/PrintQueueStore.h"
#include "database/DataModule.h"
#include "frame/Configuration.h"
#include "frame/ProgramSettings.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace diurna;
using namespace diurna::test;

namespace {

int rounds() {
    const int asked = qEnvironmentVariableIntValue("DIURNA_WORKSTATION_ROUNDS");
    return asked > 0 ? asked : 3;
}

constexpr int kImportedMeasurements = 96;

const QStringList kPlan{"--start",           "2025-08-20 21:50",
                        "--hours",           "24",
                        "--awake",           "06:00",
                        "--asleep",          "22:00",
                        "--awake-interval",  "15",
                        "--asleep-interval", "30"};

// What the sender's exchange file of round `round` holds: a physician, a patient and drugs that
// the shared database does not know yet, so that both imports try to add them. Fixed widths keep
// one round's names from being the first letters of another's.
ExaminationShape shapeOfRound(int round) {
    ExaminationShape shape;
    const QString n = QStringLiteral("%1").arg(round, 3, 10, QLatin1Char('0'));
    shape.physicianFamily = QStringLiteral("Orvos") + n;
    shape.physicianStamp = QStringLiteral("77") + n;
    shape.patientFamily = QStringLiteral("Beteg") + n;
    shape.tajszam = QStringLiteral("123456") + n;
    shape.measurements = kImportedMeasurements;
    shape.drugs = {QStringLiteral("Bisoprolol") + n, QStringLiteral("Amlodipin") + n};
    return shape;
}

// A diurna-cli process started now; finished() waits for it.
class CliProcess {
  public:
    explicit CliProcess(const QStringList& args) {
        process_.start(buildBinDir() + QStringLiteral("/diurna-cli"), args);
    }
    CliRun finished() {
        CliRun run;
        if (!process_.waitForFinished(120000)) {
            process_.kill();
            process_.waitForFinished();
        }
        run.exitCode = process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
        run.out = QString::fromUtf8(process_.readAllStandardOutput());
        run.err = QString::fromUtf8(process_.readAllStandardError());
        return run;
    }

  private:
    QProcess process_;
};

// One workstation: a home folder whose configuration reaches the shared database.
struct Workstation {
    TestHome home;
    QString identifier;

    QStringList cli(const QStringList& args) const {
        return QStringList{QStringLiteral("--home"), home.path()} + args;
    }
};

class TwoWorkstations : public testing::Test {
  protected:
    void SetUp() override {
        if (!postgresAvailable())
            GTEST_SKIP() << "no PostgreSQL test server (DIURNA_TEST_PG_HOST is not set)";
        database_ = std::make_unique<ScratchPostgresDatabase>();
        configure(first_, database_->settings().user);
        const QString second = secondTestRole();
        configure(second_, second.isEmpty() ? database_->settings().user : second);
    }

    void configure(Workstation& workstation, const QString& user) {
        auto configuration = Configuration::load(workstation.home.home());
        ASSERT_TRUE(configuration) << configuration.error().toStdString();
        const ProgramSettings::Database server = database_->settings();
        ASSERT_TRUE(configuration->write(
            QStringLiteral("DATABASE"),
            ConfigValues{{QStringLiteral("dbType"), QString::number(server.dbType)},
                         {QStringLiteral("Host"), server.host},
                         {QStringLiteral("Port"), QString::number(server.port)},
                         {QStringLiteral("Database"), server.name},
                         {QStringLiteral("User"), user},
                         {QStringLiteral("Role"), server.role}}));
    }

    // The data module of a workstation, opened as the program opens it from its home folder.
    std::unique_ptr<TDMVesp> open(Workstation& workstation) {
        auto configuration = Configuration::load(workstation.home.home());
        EXPECT_TRUE(configuration);
        auto db = TDMVesp::open(workstation.home.home(), loadProgramSettings(*configuration));
        EXPECT_TRUE(db) << db.error().toStdString();
        if (!db)
            return nullptr;
        workstation.identifier = (*db)->workstation();
        return std::move(*db);
    }

    // The sender's examinations, one exchange file per round (and one more for the second
    // workstation alone), written by diurna-cli export.
    std::vector<QString> exchangeFiles(int count) {
        TestHome sender;
        std::vector<int> examinations;
        {
            auto db = TDMVesp::open(sender.home(), ProgramSettings{});
            EXPECT_TRUE(db);
            if (!db)
                return {};
            for (int round = 1; round <= count; ++round)
                examinations.push_back(buildExamination(**db, shapeOfRound(round)).vizsAz);
        }
        std::vector<QString> files;
        for (int round = 1; round <= count; ++round) {
            const QString file = dir_.filePath(QStringLiteral("round%1.vsf").arg(round));
            const CliRun exported = runCli({"--home", sender.path(), "export", "--exam",
                                            QString::number(examinations[size_t(round - 1)]),
                                            "--out", file, "--plain"});
            EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
            files.push_back(file);
        }
        return files;
    }

    // A monitor of `family` that carries no examination of this program and has worn a whole
    // day: each download of it makes a new examination of the patient given.
    std::unique_ptr<SimulatorProcess> wornMonitor(const Workstation& workstation,
                                                  const QString& name, const char* family) {
        const QString line = dir_.filePath(name);
        const QString memory = line + QStringLiteral(".state");
        {
            SimulatorProcess monitor(line, {"--state", memory, "--family", family});
            EXPECT_TRUE(monitor.ready()) << monitor.firstLine().toStdString();
            const CliRun programmed =
                runCli(workstation.cli(QStringList{"device", "program", "--port-path", line} +
                                       kPlan + QStringList{"--exam-key", "-1"}));
            EXPECT_EQ(programmed.exitCode, 0) << programmed.err.toStdString();
        }
        QString errors;
        EXPECT_EQ(SimulatorProcess::runOnce({"--state", memory, "--wear"}, &errors), 0)
            << errors.toStdString();
        auto monitor = std::make_unique<SimulatorProcess>(line, QStringList{"--state", memory});
        EXPECT_TRUE(monitor->ready()) << monitor->firstLine().toStdString();
        return monitor;
    }

    int count(TDMVesp& db, const QString& sql) { return db.scalar(sql).toInt(); }

    QTemporaryDir dir_;
    std::unique_ptr<ScratchPostgresDatabase> database_;
    Workstation first_;
    Workstation second_;
};

} // namespace

TEST_F(TwoWorkstations, DownloadsAndImportsAtOnceLoseNothingAndDoubleNothing) {
    const int n = rounds();
    int physician = -1;
    int patient = -1;
    {
        auto db = open(first_);
        ASSERT_TRUE(db);
        Row doctor = db->append(u"VizsOrv");
        doctor.setText(u"VezetekNev", QStringLiteral("Szabó"));
        doctor.setText(u"Pecsetszam", QStringLiteral("10001"));
        db->post(doctor);
        physician = doctor.key();
        Row person = db->append(u"Beteg");
        person.setInteger(u"VizsOrvAz", physician);
        person.setText(u"VezetekNev", QStringLiteral("Kiss"));
        person.setText(u"Tajszam", QStringLiteral("111111110"));
        db->post(person);
        patient = person.key();
    }
    ASSERT_TRUE(open(second_));
    ASSERT_NE(first_.identifier, second_.identifier);
    const std::vector<QString> files = exchangeFiles(n + 1);
    ASSERT_EQ(files.size(), size_t(n + 1));

    auto monitorA = wornMonitor(first_, QStringLiteral("monitorA"), "block");
    auto monitorB = wornMonitor(second_, QStringLiteral("monitorB"), "hex");
    ASSERT_FALSE(HasFailure());
    const auto download = [&](const Workstation& workstation, const QString& line) {
        return workstation.cli({"download", "--port-path", line, "--patient",
                                QString::number(patient), "--physician",
                                QString::number(physician)});
    };

    // What each download said it stored, by examination.
    std::map<int, int> downloaded;
    for (int round = 1; round <= n; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const QString file = files[size_t(round - 1)];
        CliProcess downloadA(download(first_, dir_.filePath(QStringLiteral("monitorA"))));
        CliProcess downloadB(download(second_, dir_.filePath(QStringLiteral("monitorB"))));
        CliProcess importA(first_.cli({"import", file}));
        CliProcess importB(second_.cli({"import", file}));
        for (CliProcess* process : {&downloadA, &downloadB}) {
            const CliRun run = process->finished();
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            const QStringList words = run.out.trimmed().split(QLatin1Char(' '));
            ASSERT_EQ(words.size(), 2) << run.out.toStdString();
            EXPECT_GT(words[1].toInt(), 40);
            EXPECT_TRUE(downloaded.emplace(words[0].toInt(), words[1].toInt()).second)
                << "two downloads stored into examination " << words[0].toStdString();
        }
        for (CliProcess* process : {&importA, &importB}) {
            const CliRun run = process->finished();
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        }
    }
    // The second workstation alone imports one more: only its own selection moves.
    const CliRun alone = runCli(second_.cli({"import", files.back()}));
    ASSERT_EQ(alone.exitCode, 0) << alone.err.toStdString();

    auto db = open(first_);
    ASSERT_TRUE(db);
    // Every download whole, each in an examination of its own.
    EXPECT_EQ(downloaded.size(), size_t(2 * n));
    for (const auto& [vizsAz, stored] : downloaded) {
        EXPECT_EQ(db->count(u"MerErtek", {{QStringLiteral("VizsAz"), vizsAz}}), stored)
            << "examination " << vizsAz;
        const std::optional<Row> exam = db->locateKey(u"Vizsgalat", vizsAz);
        ASSERT_TRUE(exam);
        EXPECT_EQ(exam->integer(u"BetegAz"), patient);
        EXPECT_EQ(exam->integer(u"LastMerSzam"), stored);
    }
    // The patient's examinations are numbered 1 to 2n, each number once; the next is 2n + 1.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT COUNT(DISTINCT VizsNev) FROM Vizsgalat WHERE "
                                        "BetegAz = %1 AND VizsNev BETWEEN 1 AND %2")
                             .arg(patient)
                             .arg(2 * n)),
              2 * n);
    EXPECT_EQ(db->count(u"Vizsgalat", {{QStringLiteral("BetegAz"), patient}}), 2 * n);
    EXPECT_EQ(db->locateKey(u"MerTerv", patient)->integer(u"VizsSzam"), 2 * n);
    EXPECT_EQ(count(*db, QStringLiteral("SELECT COUNT(*) FROM (SELECT BetegAz, VizsNev FROM "
                                        "Vizsgalat GROUP BY BetegAz, VizsNev HAVING COUNT(*) > 1) "
                                        "AS doubled")),
              0);

    // Each imported physician, patient, drug and examination is there once, whole.
    const int imported = n + 1;
    EXPECT_EQ(db->count(u"VizsOrv"), 1 + imported);
    EXPECT_EQ(db->count(u"Beteg"), 1 + imported);
    EXPECT_EQ(db->count(u"gyogyszer"), 2 * imported);
    EXPECT_EQ(db->count(u"Vizsgalat"), 2 * n + imported);
    for (int round = 1; round <= imported; ++round) {
        SCOPED_TRACE("imported file " + std::to_string(round));
        const ExaminationShape shape = shapeOfRound(round);
        const Cursor doctors =
            db->query(QStringLiteral("SELECT VizsOrvAz FROM VizsOrv WHERE VezetekNev = :f"),
                      {{QStringLiteral("f"), shape.physicianFamily}});
        ASSERT_EQ(doctors.count(), 1);
        const Cursor people =
            db->query(QStringLiteral("SELECT BetegAz FROM Beteg WHERE VezetekNev = :f"),
                      {{QStringLiteral("f"), shape.patientFamily}});
        ASSERT_EQ(people.count(), 1);
        const int betegAz = people.rows().front().integer(u"BetegAz");
        for (const QString& drug : shape.drugs)
            EXPECT_EQ(db->count(u"gyogyszer", {{QStringLiteral("Gyogysznev"), drug}}), 1);
        EXPECT_EQ(db->count(u"betegdozis", {{QStringLiteral("BetegAz"), betegAz}}), 2);
        EXPECT_EQ(db->count(u"betegadatok", {{QStringLiteral("BetegAzon"), betegAz}}), 1);
        const Cursor exams =
            db->query(QStringLiteral("SELECT VizsAz FROM Vizsgalat WHERE BetegAz = :b"),
                      {{QStringLiteral("b"), betegAz}});
        ASSERT_EQ(exams.count(), 1);
        EXPECT_EQ(db->count(u"MerErtek",
                            {{QStringLiteral("VizsAz"), exams.rows().front().integer(u"VizsAz")}}),
                  kImportedMeasurements);
    }
    // Nothing was staged in a table the workstations share.
    EXPECT_EQ(db->count(u"VisszaOlv"), 0);

    // Each workstation's selection is the patient its own last import selected.
    const auto selectedPatient = [&](const QString& workstation) {
        const Cursor rows =
            db->query(QStringLiteral("SELECT B.VezetekNev FROM Temp T, Beteg B WHERE "
                                     "T.Munkahely = :w AND B.BetegAz = T.BetegAz"),
                      {{QStringLiteral("w"), workstation}});
        return rows.count() == 1 ? rows.rows().front().text(u"VezetekNev") : QString();
    };
    EXPECT_EQ(selectedPatient(first_.identifier), shapeOfRound(n).patientFamily);
    EXPECT_EQ(selectedPatient(second_.identifier), shapeOfRound(imported).patientFamily);
}

TEST_F(TwoWorkstations, EachQueuesAndEmptiesOnlyItsOwnPages) {
    auto a = open(first_);
    auto b = open(second_);
    ASSERT_TRUE(a && b);
    appendQueuedPage(*a, CurvePage{1, 10.0, 11.0, AnalysisPeriod::Awake, {}});
    appendQueuedPage(*a, HistogramPage{1, 10.0, 11.0, AnalysisPeriod::All, HistogramQuantity::Dia});
    appendQueuedPage(*b, CorrelationPage{2, 20.0, 21.0, AnalysisPeriod::Asleep});
    appendQueuedPage(*b, CurvePage{2, 20.0, 21.0, AnalysisPeriod::All, {}});

    const PrintQueues ofA = loadPrintQueues(*a);
    ASSERT_EQ(ofA.curves.size(), 1u);
    EXPECT_EQ(ofA.curves.front().vizsAz, 1);
    EXPECT_EQ(ofA.histograms.size(), 1u);
    EXPECT_TRUE(ofA.correlations.empty());
    EXPECT_TRUE(removeQueuedPage(*b, PrintQueueKind::Curve, 1));
    EXPECT_FALSE(removeQueuedPage(*b, PrintQueueKind::Histogram, 1)) << "A's page is not B's";
    clearPrintQueues(*a);

    EXPECT_TRUE(loadPrintQueues(*a).isEmpty());
    const PrintQueues ofB = loadPrintQueues(*b);
    EXPECT_TRUE(ofB.curves.empty());
    ASSERT_EQ(ofB.correlations.size(), 1u);
    EXPECT_EQ(ofB.correlations.front().vizsAz, 2);
}
