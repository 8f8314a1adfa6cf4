// diurna-cli risk: the document scripts read, the units, and what it refuses.

#include "CliRunner.h"
#include "risk/CvRisk.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace diurna::test {
namespace {

// Runs the diurna-cli risk subcommand through runCli and checks what it prints and how it exits.
// riskOf insists on exit code 0 and parseable JSON and hands back the object, whose keys are risk
// and text. One test compares the printed risk with ComputeCvRisk on the same inputs, one shows
// that mg/dl values give the same risk as mmol/l, and the last shows that bad usage exits with 2
// and unusable data with 1, in each case printing nothing on standard output and something on
// standard error.
QStringList riskArgs(const QStringList& more) {
    return QStringList{QStringLiteral("risk")} + more;
}

// The checks are EXPECT rather than ASSERT, so a failed run still returns an object (empty when
// parsing failed) and the caller's own checks fail as well.
QJsonObject riskOf(const QStringList& args) {
    const CliRun run = runCli(riskArgs(args));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    return document.object();
}

// A 60-year-old woman, systolic 140, cholesterol 5.5 and HDL 1.3 in the default mmol/l; each test
// appends further options to it.
const QStringList kWoman{"--female", "1",      "--age", "60",    "--sys",
                         "140",      "--chol", "5.5",   "--hdl", "1.3"};

TEST(RiskCliTest, TheRiskAndItsText) {
    const QJsonObject smoker = riskOf(kWoman + QStringList{"--smoker"});
    EXPECT_EQ(smoker.keys(), (QStringList{"risk", "text"}));
    EXPECT_NEAR(smoker.value(QStringLiteral("risk")).toDouble(), 22.5303493467504, 1e-9);
    EXPECT_EQ(smoker.value(QStringLiteral("text")).toString(), QStringLiteral("23 %"));

    const QJsonObject all = riskOf(kWoman + QStringList{"--smoker", "--diabetes", "--lvh"});
    // The CLI's inputs given to the library directly, the last three 1s standing for smoker,
    // diabetes and LVH, so the CLI must agree with ComputeCvRisk to 1e-9.
    CvRiskInputs in{1, 60, 140, 5.5, 1.3, 1, 1, 1};
    EXPECT_NEAR(all.value(QStringLiteral("risk")).toDouble(), *ComputeCvRisk(in), 1e-9);
}

TEST(RiskCliTest, MilligramsGiveTheSameRisk) {
    const double mmol = riskOf(kWoman).value(QStringLiteral("risk")).toDouble();
    const QJsonObject mg =
        riskOf({"--female", "1", "--age", "60", "--sys", "140", "--chol", "212.85", "--chol-unit",
                "mg/dl", "--hdl", "50.31", "--hdl-unit", "mg/dl"});
    EXPECT_NEAR(mg.value(QStringLiteral("risk")).toDouble(), mmol, 1e-9);
    // An explicit mmol/l is the default.
    EXPECT_NEAR(riskOf(kWoman + QStringList{"--chol-unit", "mmol/l"})
                    .value(QStringLiteral("risk"))
                    .toDouble(),
                mmol, 1e-12);
}

TEST(RiskCliTest, BadUsageAndMissingData) {
    const struct {
        QStringList args;
        int exit;
    } cases[] = {
        {{"--female", "1", "--age", "60", "--sys", "140", "--chol", "5.5"}, 2}, // no --hdl
        {kWoman + QStringList{"--chol-unit", "mg/dL"}, 2}, // a unit the program does not know
        {kWoman + QStringList{"--female", "2"}, 2},
        {{"--female", "2", "--age", "60", "--sys", "140", "--chol", "5.5", "--hdl", "1.3"}, 2},
        {{"--female", "1", "--age", "256", "--sys", "140", "--chol", "5.5", "--hdl", "1.3"}, 2},
        {{"--female", "1", "--age", "60", "--sys", "140", "--chol", "5,5", "--hdl", "1.3"}, 2},
        {kWoman + QStringList{"--weight", "80"}, 2},
        {{"--female", "1", "--age", "60", "--sys", "140", "--chol", "0", "--hdl", "1.3"}, 1},
        {{"--female", "1", "--age", "60", "--sys", "140", "--chol", "5.5", "--hdl", "0"}, 1},
        {{"--female", "1", "--age", "0", "--sys", "140", "--chol", "5.5", "--hdl", "1.3"}, 1},
    };
    // Exit 2 covers usage: a missing --hdl, the unit mg/dL in that letter case, --female 2 alone
    // or after --female 1, an age of 256, a comma decimal and the unknown --weight; exit 1 covers
    // a zero cholesterol, HDL or age.
    for (const auto& c : cases) {
        const CliRun run = runCli(riskArgs(c.args));
        EXPECT_EQ(run.exitCode, c.exit) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(run.err.isEmpty());
    }
}

} // namespace
} // namespace diurna::test
