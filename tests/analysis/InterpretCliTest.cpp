// diurna-cli interpret on a stored examination: the `interpretation` document outside scripts
// read (its keys, its nulls, unrounded numbers), the configured and the chosen guideline, the
// patient's examinations side by side, and bad usage.

#include "CliRunner.h"
#include "ExaminationBuilder.h"
#include "TestHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace diurna::test {
namespace {

QStringList keys(const QJsonValue& value) {
    return value.toObject().keys();
}

class InterpretCliTest : public testing::Test {
  protected:
    void SetUp() override {
        auto opened = TDMVesp::open(home.home(), ProgramSettings{});
        ASSERT_TRUE(opened) << opened.error().toStdString();
        db = std::move(*opened);
        build = std::make_unique<ExaminationBuilder>(*db);
        doctor = build->physician();
        patient = build->patient(doctor);
        exam = build->examination(doctor, patient, august(20, 9));
        storeTheSchedule();
    }

    // Every reading the 15/30 schedule planned from 09:00 to 09:00 the next day: awake ones at
    // 136/86 every 15 minutes (the one at 12:00 invalid, the one at 14:00 failed), asleep ones at
    // 118/68 every 30 minutes from 22:00, the last of the night at 05:30 at 121/68.
    void storeTheSchedule() {
        for (int minute = 0; minute <= 24 * 60; minute += 15) {
            const QDateTime at = august(20, 9).addSecs(minute * 60);
            const int hour = at.time().hour();
            const bool asleep = hour >= 22 || hour < 6;
            if (asleep && at.time().minute() % 30 != 0)
                continue;
            if (at.time() == QTime(14, 0)) {
                build->eventRow(at, 3, 31);
                continue;
            }
            RowKind kind;
            kind.valid = at.time() != QTime(12, 0);
            if (!asleep)
                build->measurement(at, 136, 86, 72, kind);
            else if (at.time() == QTime(5, 30))
                build->measurement(at, 121, 68, 60, kind);
            else
                build->measurement(at, 118, 68, 60, kind);
        }
    }

    CliRun run(QStringList args) {
        return runCli(QStringList{QStringLiteral("--home"), home.path()} + args);
    }
    QJsonDocument json(QStringList args) {
        const CliRun done = run(QStringList{QStringLiteral("interpret")} + args);
        EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(done.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << done.out.toStdString();
        return document;
    }
    QJsonObject interpretExam(QStringList more = {}) {
        return json(QStringList{QStringLiteral("--exam"), QString::number(exam)} + more).object();
    }

    TestHome home;
    std::unique_ptr<TDMVesp> db;
    std::unique_ptr<ExaminationBuilder> build;
    int doctor = 0;
    int patient = 0;
    int exam = 0;
};

TEST_F(InterpretCliTest, TheInterpretationDocument) {
    const QJsonObject r = interpretExam();
    EXPECT_EQ(r.keys(),
              (QStringList{"aasi", "dipping", "examination", "guideline", "hours", "hypertension",
                           "means", "morningSurge", "office", "quality", "variability"}));
    EXPECT_EQ(r.value(QStringLiteral("examination")).toInt(), exam);
    EXPECT_EQ(r.value(QStringLiteral("guideline")).toString(), QStringLiteral("ESH2023"));

    // 65 awake and 16 asleep readings planned, one failed and one made invalid.
    const QJsonObject quality = r.value(QStringLiteral("quality")).toObject();
    EXPECT_EQ(quality.keys(), (QStringList{"asleepValid", "awakeValid", "expected", "reasons",
                                           "sufficient", "valid", "validShare"}));
    EXPECT_EQ(quality.value(QStringLiteral("expected")).toInt(), 81);
    EXPECT_EQ(quality.value(QStringLiteral("valid")).toInt(), 79);
    EXPECT_EQ(quality.value(QStringLiteral("awakeValid")).toInt(), 63);
    EXPECT_EQ(quality.value(QStringLiteral("asleepValid")).toInt(), 16);
    EXPECT_NEAR(quality.value(QStringLiteral("validShare")).toDouble(), 7900.0 / 81, 1e-9);
    EXPECT_EQ(quality.value(QStringLiteral("sufficient")), QJsonValue(true));
    EXPECT_EQ(quality.value(QStringLiteral("reasons")).toArray(), QJsonArray());

    const QJsonObject hours = r.value(QStringLiteral("hours")).toObject();
    EXPECT_NEAR(hours.value(QStringLiteral("awake")).toDouble(), 16, 1e-6);
    EXPECT_NEAR(hours.value(QStringLiteral("asleep")).toDouble(), 8, 1e-6);

    const QJsonObject means = r.value(QStringLiteral("means")).toObject();
    EXPECT_EQ(means.keys(),
              (QStringList{"asleep", "awake", "twentyFourHours", "twentyFourHoursWeighted"}));
    EXPECT_EQ(keys(means.value(QStringLiteral("awake"))),
              (QStringList{"dia", "pulse", "pulsePressure", "sys"}));
    // Unrounded: (15 * 118 + 121) / 16.
    const double asleepSys = (15 * 118 + 121) / 16.0;
    EXPECT_DOUBLE_EQ(means.value(QStringLiteral("asleep")).toObject().value("sys").toDouble(),
                     asleepSys);
    const double allSys = (63 * 136 + 15 * 118 + 121) / 79.0;
    EXPECT_DOUBLE_EQ(
        means.value(QStringLiteral("twentyFourHours")).toObject().value("sys").toDouble(), allSys);
    EXPECT_NEAR(
        means.value(QStringLiteral("twentyFourHoursWeighted")).toObject().value("sys").toDouble(),
        (136 * 16 + asleepSys * 8) / 24, 1e-9);

    const QJsonObject hypertension = r.value(QStringLiteral("hypertension")).toObject();
    EXPECT_EQ(hypertension.value(QStringLiteral("awake")), QJsonValue(true));
    EXPECT_EQ(hypertension.value(QStringLiteral("asleep")), QJsonValue(false));
    EXPECT_EQ(hypertension.value(QStringLiteral("isolatedNocturnal")), QJsonValue(false));
    EXPECT_TRUE(hypertension.value(QStringLiteral("officeIsolatedSystolic")).isNull());

    const QJsonObject dipping = r.value(QStringLiteral("dipping")).toObject();
    EXPECT_DOUBLE_EQ(dipping.value(QStringLiteral("ratio")).toObject().value("sys").toDouble(),
                     asleepSys / 136);
    EXPECT_EQ(dipping.value(QStringLiteral("class")).toString(), QStringLiteral("dipper"));
    EXPECT_EQ(keys(dipping.value(QStringLiteral("fallPercent"))), (QStringList{"dia", "sys"}));

    // Waking at 06:00: the two hours after it are 136, the two before 118 and the last at 121;
    // the lowest asleep reading (118 at 22:00) sits between 136 at 21:45 and 118 at 22:30.
    const QJsonObject surge = r.value(QStringLiteral("morningSurge")).toObject();
    EXPECT_NEAR(surge.value(QStringLiteral("preWaking")).toDouble(), 136 - (3 * 118 + 121) / 4.0,
                1e-9);
    EXPECT_NEAR(surge.value(QStringLiteral("sleepTrough")).toDouble(),
                136 - (136 + 118 + 118) / 3.0, 1e-9);

    const QJsonObject variability = r.value(QStringLiteral("variability")).toObject();
    EXPECT_EQ(variability.keys(), (QStringList{"arv", "cv", "sd", "weightedSd"}));
    EXPECT_EQ(keys(variability.value(QStringLiteral("sd"))),
              (QStringList{"asleep", "awake", "twentyFourHours"}));
    EXPECT_DOUBLE_EQ(variability.value(QStringLiteral("sd"))
                         .toObject()
                         .value(QStringLiteral("awake"))
                         .toObject()
                         .value("sys")
                         .toDouble(),
                     0);
    EXPECT_GT(variability.value(QStringLiteral("arv")).toObject().value("sys").toDouble(), 0);
    EXPECT_TRUE(r.value(QStringLiteral("aasi")).isDouble());

    const QJsonObject office = r.value(QStringLiteral("office")).toObject();
    EXPECT_EQ(office.keys(), (QStringList{"dia", "phenotype", "readings", "sys", "treated"}));
    EXPECT_EQ(office.value(QStringLiteral("readings")).toInt(), 0);
    EXPECT_TRUE(office.value(QStringLiteral("sys")).isNull());
    EXPECT_TRUE(office.value(QStringLiteral("phenotype")).isNull());
    EXPECT_EQ(office.value(QStringLiteral("treated")), QJsonValue(false));
}

TEST_F(InterpretCliTest, TheConfiguredGuidelineAndTheChosenOne) {
    // Awake 136/86 is high by both; asleep 118/68 is high only by ACC/AHA 2017 (110/65).
    const auto asleepHigh = [](const QJsonObject& r) {
        return r.value(QStringLiteral("hypertension")).toObject().value(QStringLiteral("asleep"));
    };
    EXPECT_EQ(asleepHigh(interpretExam()), QJsonValue(false));
    const QJsonObject acc =
        interpretExam({QStringLiteral("--guideline"), QStringLiteral("ACCAHA2017")});
    EXPECT_EQ(acc.value(QStringLiteral("guideline")).toString(), QStringLiteral("ACCAHA2017"));
    EXPECT_EQ(asleepHigh(acc), QJsonValue(true));

    ASSERT_EQ(run({QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("ANALYSIS"),
                   QStringLiteral("Guideline")})
                  .out.trimmed(),
              QStringLiteral("ESH2023"));
    ASSERT_EQ(run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("ANALYSIS"),
                   QStringLiteral("Guideline"), QStringLiteral("ACCAHA2017")})
                  .exitCode,
              0);
    EXPECT_EQ(interpretExam().value(QStringLiteral("guideline")).toString(),
              QStringLiteral("ACCAHA2017"));
    EXPECT_EQ(interpretExam({QStringLiteral("--guideline"), QStringLiteral("esh2023")})
                  .value(QStringLiteral("guideline"))
                  .toString(),
              QStringLiteral("ESH2023"));
}

TEST_F(InterpretCliTest, ThePatientsExaminationsSideBySide) {
    const int later = build->examination(doctor, patient, august(27, 9));
    const QJsonDocument document = json({QStringLiteral("--patient"), QString::number(patient)});
    ASSERT_TRUE(document.isArray());
    const QJsonArray rows = document.array();
    ASSERT_EQ(rows.size(), 2);
    const QJsonObject first = rows[0].toObject();
    EXPECT_EQ(first.keys(), (QStringList{"dipping", "examination", "guideline", "guidelineClass",
                                         "means", "number", "phenotype", "quality", "start"}));
    EXPECT_EQ(first.value(QStringLiteral("examination")).toInt(), exam);
    EXPECT_EQ(first.value(QStringLiteral("start")).toString(), QStringLiteral("2025-08-20 09:00"));
    EXPECT_EQ(first.value(QStringLiteral("guidelineClass")).toString(),
              QStringLiteral("hypertension"));
    EXPECT_EQ(first.value(QStringLiteral("dipping")).toObject().value("class").toString(),
              QStringLiteral("dipper"));
    EXPECT_EQ(keys(first.value(QStringLiteral("means"))),
              (QStringList{"asleep", "awake", "twentyFourHours"}));

    // The later examination has nothing yet: its values are null and its quality says why.
    const QJsonObject second = rows[1].toObject();
    EXPECT_EQ(second.value(QStringLiteral("examination")).toInt(), later);
    EXPECT_TRUE(second.value(QStringLiteral("guidelineClass")).isNull());
    EXPECT_TRUE(second.value(QStringLiteral("means"))
                    .toObject()
                    .value(QStringLiteral("awake"))
                    .toObject()
                    .value("sys")
                    .isNull());
    EXPECT_EQ(second.value(QStringLiteral("quality")).toObject().value("reasons").toArray(),
              QJsonArray{QStringLiteral("noValidReadings")});
}

TEST_F(InterpretCliTest, BadUsageAndMissingRows) {
    const auto exit = [&](QStringList args) {
        return run(QStringList{QStringLiteral("interpret")} + args).exitCode;
    };
    const QString e = QString::number(exam);
    EXPECT_EQ(exit({}), 2);
    EXPECT_EQ(exit({QStringLiteral("--exam")}), 2);
    EXPECT_EQ(exit({QStringLiteral("--exam"), QStringLiteral("x")}), 2);
    EXPECT_EQ(exit({QStringLiteral("--exam"), e, QStringLiteral("--patient"), QStringLiteral("1")}),
              2);
    EXPECT_EQ(
        exit({QStringLiteral("--exam"), e, QStringLiteral("--guideline"), QStringLiteral("JNC7")}),
        2);
    EXPECT_EQ(exit({QStringLiteral("--exam"), e, QStringLiteral("--fast")}), 2);
    for (const QStringList& missing :
         {QStringList{QStringLiteral("--exam"), QString::number(exam + 100)},
          QStringList{QStringLiteral("--patient"), QString::number(patient + 100)}}) {
        const CliRun done = run(QStringList{QStringLiteral("interpret")} + missing);
        EXPECT_EQ(done.exitCode, 1);
        EXPECT_EQ(done.err.count(QLatin1Char('\n')), 1) << done.err.toStdString();
    }
}

} // namespace
} // namespace diurna::test
