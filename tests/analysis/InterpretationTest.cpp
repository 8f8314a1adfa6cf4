// The guideline interpretation on readings made in memory: the worked cases of the published
// definitions in one table, the office/ambulatory phenotypes under both guidelines, the bad
// inputs that leave indices without data, and the hours, night and schedule of a recording.

#include "ReadingsMaker.h"
#include "analysis/InterpretationDocument.h"
#include "analysis/InterpretationEngine.h"
#include "analysis/InterpretationIndices.h"
#include "analysis/RecordingSchedule.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>
#include <gtest/gtest.h>

namespace diurna::test {
namespace {

QJsonValue json(std::optional<double> v) {
    return v ? QJsonValue(*v) : QJsonValue();
}
QJsonValue json(std::optional<DippingClass> c) {
    return c ? QJsonValue(dippingClassKey(*c)) : QJsonValue();
}
QJsonValue json(const RecordingQuality& q) {
    QJsonArray reasons;
    for (QualityReason r : q.reasons)
        reasons.append(qualityReasonKey(r));
    return QJsonObject{{QStringLiteral("sufficient"), q.sufficient},
                       {QStringLiteral("reasons"), reasons}};
}
QJsonValue reasons(std::initializer_list<const char*> keys, bool sufficient = false) {
    QJsonArray array;
    for (const char* key : keys)
        array.append(QLatin1String(key));
    return QJsonObject{{QStringLiteral("sufficient"), sufficient},
                       {QStringLiteral("reasons"), array}};
}

WholeMean meanOf(std::initializer_list<int> values) {
    WholeMean m;
    for (int v : values)
        m.add(v);
    return m;
}

std::vector<double> minutes(std::initializer_list<int> values) {
    std::vector<double> days;
    for (int m : values)
        days.push_back(45000 + m / 1440.0);
    return days;
}

// A night made by hand: awake at 21:00, asleep hourly from 22:00 to 05:00 with its lowest
// reading (100) at 02:00, awake from 06:00; the recording ends at 08:00.
Interpretation handMadeNight() {
    ReadingsMaker m;
    m.add(21, 0, 130);
    const std::pair<int, int> asleep[] = {{22, 118}, {23, 112}, {24, 108}, {25, 104},
                                          {26, 100}, {27, 106}, {28, 110}, {29, 116}};
    for (const auto& [hour, sys] : asleep)
        m.add(hour, 0, sys, 65);
    m.add(30, 0, 130).add(30, 30, 136).add(31, 0, 140).add(31, 30, 142).add(32, 0, 150);
    return interpret(m.recorded().input, Guideline::Esh2023);
}

TEST(Interpretation, WorkedCasesOfThePublishedDefinitions) {
    const std::vector<double> line{100, 120, 140, 160};
    const std::vector<double> halfLine{60, 70, 80, 90};
    const Interpretation night = handMadeNight();
    struct Case {
        const char* what;
        QJsonValue got;
        QJsonValue expected;
    };
    const std::vector<Case> cases{
        {"asleep 96 over awake 120 is exactly 0.8: extreme dipper",
         json(dippingClass(dippingRatio(meanOf({96, 96, 96}), meanOf({120, 120})))),
         QStringLiteral("extremeDipper")},
        {"asleep 108 over awake 120 is exactly 0.9: dipper",
         json(dippingClass(dippingRatio(meanOf({108}), meanOf({120})))), QStringLiteral("dipper")},
        {"an asleep mean of 97.2 over 108 is exactly 0.9 too",
         json(dippingClass(dippingRatio(meanOf({97, 97, 97, 97, 98}), meanOf({108, 108, 108})))),
         QStringLiteral("dipper")},
        {"97 over 120 is above 0.8", json(dippingClass(dippingRatio(meanOf({97}), meanOf({120})))),
         QStringLiteral("dipper")},
        {"equal means: non-dipper", json(dippingClass(dippingRatio(meanOf({120}), meanOf({120})))),
         QStringLiteral("nonDipper")},
        {"a higher night: reverse dipper",
         json(dippingClass(dippingRatio(meanOf({121}), meanOf({120})))),
         QStringLiteral("reverseDipper")},
        {"the night-time fall of 108 against 120",
         json(nightFallPercent(meanOf({108}), meanOf({120}))), 10.0},
        {"ARV of 120, 130, 125 at equal intervals",
         json(averageRealVariability(minutes({0, 15, 30}), std::vector<double>{120, 130, 125})),
         7.5},
        {"ARV of 120, 130, 125 at 15 then 30 minutes",
         json(averageRealVariability(minutes({0, 15, 45}), std::vector<double>{120, 130, 125})),
         20.0 / 3},
        {"AASI of readings on a line of slope 0.5", json(arterialStiffnessIndex(line, halfLine)),
         0.5},
        {"69 % of the expected readings valid", json(recordingQuality(100, 62, 7)),
         reasons({"lowValidShare"})},
        {"70 % of the expected readings valid", json(recordingQuality(100, 63, 7)),
         reasons({}, true)},
        {"19 valid awake readings", json(recordingQuality(70, 19, 51)),
         reasons({"fewAwakeReadings"})},
        {"6 valid asleep readings", json(recordingQuality(30, 24, 6)),
         reasons({"fewAsleepReadings"})},
        {"weighted 24-h mean of awake 140 over 16 h and asleep 120 over 8 h",
         json(weightedMean(140, 120, PeriodHours{16, 8})), 400.0 / 3},
        {"Bilo's weighted SD of 12 over 16 h and 9 over 8 h",
         json(weightedSd(12, 9, PeriodHours{16, 8})), 11.0},
        {"sample SD of 120, 130, 141 around their unrounded mean (the statistics' 10.51 is "
         "around 130)",
         json(sampleSd(std::vector<double>{120, 130, 141})), std::sqrt(331.0 / 3)},
        {"coefficient of variation of SD 13 around 130", json(coefficientOfVariation(13, 130)),
         10.0},
        {"sleep-trough surge of the hand-made night: 137 - (104 + 100 + 106) / 3",
         json(night.sleepTroughSurge), 137 - 310.0 / 3},
        {"pre-waking surge of the hand-made night: 137 - (110 + 116) / 2",
         json(night.preWakingSurge), 24.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.expected.isDouble() && c.got.isDouble())
            EXPECT_NEAR(c.got.toDouble(), c.expected.toDouble(), 1e-6);
        else
            EXPECT_EQ(c.got, c.expected);
    }
}

struct PhenotypeCase {
    Guideline guideline;
    int officeSys, officeDia, awakeSys, awakeDia, asleepSys, asleepDia;
    const char* untreated;
    const char* treated;
};

TEST(Interpretation, OfficeAgainstAmbulatoryUnderBothGuidelines) {
    const Guideline esh = Guideline::Esh2023;
    const Guideline acc = Guideline::AccAha2017;
    const std::vector<PhenotypeCase> cases{
        {esh, 130, 80, 125, 78, 110, 65, "normotension", "controlled"},
        {esh, 145, 85, 125, 78, 110, 65, "whiteCoat", "whiteCoatUncontrolled"},
        {esh, 130, 80, 138, 80, 110, 65, "masked", "maskedUncontrolled"},
        {esh, 145, 92, 138, 80, 110, 65, "sustained", "sustainedUncontrolled"},
        // A high asleep mean alone: masked by every period of ESH 2023, normal by the awake
        // mean that ACC/AHA 2017 compares.
        {esh, 125, 75, 120, 75, 125, 68, "masked", "maskedUncontrolled"},
        {acc, 125, 75, 120, 75, 125, 68, "normotension", "controlled"},
        {acc, 132, 78, 120, 75, 100, 60, "whiteCoat", "whiteCoatUncontrolled"},
        {acc, 125, 75, 128, 82, 100, 60, "masked", "maskedUncontrolled"},
        {acc, 135, 85, 132, 78, 100, 60, "sustained", "sustainedUncontrolled"},
    };
    for (const PhenotypeCase& c : cases) {
        for (bool treated : {false, true}) {
            ReadingsMaker m;
            m.run(9, 0, 20, 30, c.awakeSys, c.awakeDia).run(23, 0, 7, 60, c.asleepSys, c.asleepDia);
            m.recorded().office(c.officeSys - 1, c.officeDia).office(c.officeSys + 1, c.officeDia);
            m.input.treated = treated;
            const Interpretation r = interpret(m.input, c.guideline);
            const std::string what = guidelineKey(c.guideline).toStdString() + " office " +
                                     std::to_string(c.officeSys) + "/" +
                                     std::to_string(c.officeDia) + " awake " +
                                     std::to_string(c.awakeSys) + (treated ? " treated" : "");
            ASSERT_TRUE(r.office.phenotype) << what;
            EXPECT_EQ(phenotypeKey(*r.office.phenotype),
                      QLatin1String(treated ? c.treated : c.untreated))
                << what;
            EXPECT_EQ(r.office.readings, 2) << what;
            EXPECT_DOUBLE_EQ(*r.office.sys, c.officeSys) << what;
            EXPECT_EQ(r.office.treated, treated) << what;
        }
    }
}

TEST(Interpretation, HypertensionByPeriodAndTheOfficeOnlyIsolatedSystolic) {
    // Awake 134/84 is normal by ESH 2023 (135/85) and high by ACC/AHA 2017 (130/80); asleep
    // 121/60 is high by both; office 145/85 is isolated systolic by both.
    ReadingsMaker m;
    m.run(9, 0, 20, 30, 134, 84).run(23, 0, 7, 60, 121, 60).recorded().office(145, 85);
    const Interpretation esh = interpret(m.input, Guideline::Esh2023);
    EXPECT_EQ(esh.hypertension.awake, false);
    EXPECT_EQ(esh.hypertension.asleep, true);
    EXPECT_EQ(esh.hypertension.isolatedNocturnal, true);
    EXPECT_EQ(esh.hypertension.officeIsolatedSystolic, true);
    EXPECT_EQ(ambulatoryClass(esh.hypertension), AmbulatoryClass::IsolatedNocturnalHypertension);
    const Interpretation acc = interpret(m.input, Guideline::AccAha2017);
    EXPECT_EQ(acc.hypertension.awake, true);
    EXPECT_EQ(acc.hypertension.isolatedNocturnal, false);
    EXPECT_EQ(ambulatoryClass(acc.hypertension), AmbulatoryClass::Hypertension);

    // A limit reached exactly is high; a mean a little below it is not (24-h 130/79.x).
    ReadingsMaker exact;
    exact.run(9, 0, 2, 30, 130, 79).add(10, 0, 130, 80).recorded();
    const Interpretation r = interpret(exact.input, Guideline::Esh2023);
    EXPECT_EQ(r.hypertension.twentyFourHours, true);
    ReadingsMaker below;
    below.run(9, 0, 2, 30, 129, 79).add(10, 0, 131, 80).add(10, 30, 129, 80).recorded();
    EXPECT_EQ(interpret(below.input, Guideline::Esh2023).hypertension.twentyFourHours, false);

    // Without office readings the office findings are unknown, not normal.
    ReadingsMaker none;
    none.run(9, 0, 20, 30, 150, 95).run(23, 0, 7, 60, 130, 80).recorded();
    const Interpretation noOffice = interpret(none.input, Guideline::Esh2023);
    EXPECT_FALSE(noOffice.hypertension.officeIsolatedSystolic);
    EXPECT_FALSE(noOffice.office.phenotype);
    EXPECT_FALSE(noOffice.office.sys);
    EXPECT_EQ(noOffice.office.readings, 0);
}

TEST(Interpretation, MeansAreUnroundedAndWeightedByTheRecordedHours) {
    // 09:00 to 09:00: 16 h awake, 8 h asleep.
    ReadingsMaker m;
    m.run(9, 0, 2, 60, 141, 90, 80).run(23, 0, 1, 60, 120, 71, 60).add(33, 0, 140, 90, 81);
    const Interpretation r = interpret(m.recorded().input, Guideline::Esh2023);
    EXPECT_DOUBLE_EQ(*r.hoursAwake, 16);
    EXPECT_DOUBLE_EQ(*r.hoursAsleep, 8);
    EXPECT_DOUBLE_EQ(*r.awake.sys, (141 + 141 + 140) / 3.0);
    EXPECT_DOUBLE_EQ(*r.awake.pulse, (80 + 80 + 81) / 3.0);
    EXPECT_DOUBLE_EQ(*r.twentyFourHours.pulsePressure, (51 + 51 + 49 + 50) / 4.0);
    EXPECT_NEAR(*r.twentyFourHoursWeighted.sys, (*r.awake.sys * 16 + 120 * 8) / 24, 1e-9);
    EXPECT_NEAR(*r.twentyFourHoursWeighted.dia, (90 * 16 + 71 * 8) / 24.0, 1e-9);
}

TEST(Interpretation, BadInputLeavesIndicesWithoutDataAndSaysWhy) {
    struct Case {
        const char* what;
        ReadingsMaker made;
        QJsonValue quality;
        std::vector<const char*> nullKeys;    // paths into the document that must be null
        std::vector<const char*> presentKeys; // and paths that must hold a number
    };
    ReadingsMaker empty;
    empty.input.expected = 40;
    ReadingsMaker awakeOnly;
    awakeOnly.run(9, 0, 24, 30, 140, 88).recorded();
    ReadingsMaker single;
    single.add(10, 0, 140, 88).recorded();
    const std::vector<Case> cases{
        {"no valid readings",
         empty,
         reasons({"noValidReadings"}),
         {"means/twentyFourHours/sys", "means/awake/sys", "hypertension/twentyFourHours",
          "dipping/ratio/sys", "dipping/class", "morningSurge/sleepTrough",
          "variability/sd/twentyFourHours/sys", "variability/arv/sys", "variability/cv/sys", "aasi",
          "hours/awake"},
         {"quality/validShare"}},
        {"no asleep readings",
         awakeOnly,
         reasons({"noAsleepReadings"}),
         {"means/asleep/sys", "means/twentyFourHoursWeighted/sys", "hypertension/asleep",
          "hypertension/isolatedNocturnal", "dipping/ratio/sys", "dipping/fallPercent/dia",
          "dipping/class", "morningSurge/sleepTrough", "morningSurge/preWaking",
          "variability/sd/asleep/sys", "variability/weightedSd/sys"},
         {"means/twentyFourHours/sys", "means/awake/dia", "variability/sd/awake/sys",
          "variability/arv/dia", "variability/cv/sys", "hours/awake", "hours/asleep"}},
        {"a single reading",
         single,
         reasons({"singleReading", "fewAwakeReadings", "noAsleepReadings"}),
         {"variability/sd/twentyFourHours/sys", "variability/arv/sys", "variability/cv/dia", "aasi",
          "dipping/class"},
         {"means/twentyFourHours/sys", "quality/validShare", "hours/awake"}},
    };
    const auto at = [](const QJsonObject& document, const char* path) {
        QJsonValue value = document;
        for (const QString& key : QString::fromLatin1(path).split(QLatin1Char('/')))
            value = value.toObject().value(key);
        return value;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Interpretation r = interpret(c.made.input, Guideline::Esh2023);
        EXPECT_EQ(json(r.quality), c.quality);
        const QJsonObject document = interpretationDocument(r);
        for (const char* path : c.nullKeys)
            EXPECT_TRUE(at(document, path).isNull()) << path;
        for (const char* path : c.presentKeys)
            EXPECT_TRUE(at(document, path).isDouble()) << path;
    }
}

TEST(Interpretation, RecordingHoursAndTheLongestNight) {
    ReadingsMaker m;
    const auto span = [&m](int fromHour, int toHour) {
        return RecordingSpan{m.at(fromHour), m.at(toHour)};
    };
    struct Case {
        const char* what;
        RecordingSpan recording;
        double awake, asleep;
        std::optional<double> nightStart, waking;
    };
    const std::vector<Case> cases{
        {"09:00 to 09:00", span(9, 33), 16, 8, m.at(22), m.at(30)},
        {"from 02:00, the night before the start ends at 06:00", span(2, 24), 16, 6, m.at(2),
         m.at(6)},
        {"48 hours: the first full night wins over the equal second", span(9, 57), 32, 16, m.at(22),
         m.at(30)},
        {"ending before anyone wakes", span(9, 29), 13, 7, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hours = periodHours(m.input.switches, c.recording);
        ASSERT_TRUE(hours);
        EXPECT_NEAR(hours->awake, c.awake, 1e-6);
        EXPECT_NEAR(hours->asleep, c.asleep, 1e-6);
        const auto night = longestNight(m.input.switches, c.recording);
        ASSERT_EQ(night.has_value(), c.waking.has_value());
        if (night) {
            EXPECT_NEAR(night->start, *c.nightStart, 1e-9);
            EXPECT_NEAR(night->waking, *c.waking, 1e-9);
        }
    }
    EXPECT_FALSE(periodHours({}, span(9, 33)));
}

TEST(Interpretation, ManualReadingsAndTheSwitchTableDecideWhatCounts) {
    AnalysisSeries series;
    ReadingsMaker m;
    const auto sample = [&](int hour, bool valid, bool manual, bool storedAwake) {
        MeasurementSample s;
        s.time = m.at(hour);
        s.sys = 120;
        s.dia = 80;
        s.valid = valid;
        s.manual = manual;
        s.awake = storedAwake;
        series.samples.push_back(s);
    };
    sample(10, true, false, false); // the switch table says awake, whatever was stored
    sample(11, true, true, true);   // manual
    sample(12, false, false, true); // invalid
    sample(23, true, false, true);  // asleep by the table
    series.ResetRange();
    series.range = {0, 1}; // the viewer's segment does not matter
    const std::vector<ScheduledReading> readings = scheduledReadings(series, m.input.switches);
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_TRUE(readings[0].awake);
    EXPECT_FALSE(readings[1].awake);
    // Without a switch table the stored flag stands.
    EXPECT_FALSE(scheduledReadings(series, {})[0].awake);
}

TEST(Interpretation, TheScheduleExpectsWhatTheMonitorWasProgrammedFor) {
    // 15/30 from 21:50, awake from 06:00, asleep from 22:00: 21:50, 22:00 (period change),
    // 22:30, ... as the programming's rule sends them.
    ReadingsMaker m;
    MeasurementPlan plan;
    plan.hours = 24;
    const std::vector<double> times = plannedTimes(plan, m.at(21, 50));
    ASSERT_GE(times.size(), 4u);
    EXPECT_NEAR(times[0], m.at(21, 50), 1e-9);
    EXPECT_NEAR(times[1], m.at(22, 0), 1e-9);
    EXPECT_NEAR(times[2], m.at(22, 30), 1e-9);
    EXPECT_NEAR(times[3], m.at(23, 0), 1e-9);
    // 21:50, then 22:00 to 05:30 every 30 minutes, then 06:00 to 21:45 every 15 minutes; the
    // plan ends at 21:50 of the next day.
    EXPECT_EQ(countWithin(times, {m.at(21, 50), m.at(45, 50)}), 1 + 16 + 64);
    EXPECT_EQ(countWithin(times, {m.at(22, 0), m.at(23, 0)}), 3);
}

} // namespace
} // namespace diurna::test
