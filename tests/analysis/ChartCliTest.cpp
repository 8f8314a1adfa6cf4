// diurna-cli chart on a stored examination: the same chart code as the viewer's, drawn into a
// PNG picture or an SVG drawing, and bad usage.

#include "CliRunner.h"
#include "ExaminationBuilder.h"
#include "TestHome.h"
#include "analysis/EventCode.h"
#include "analysis/HistogramChart.h"
#include "analysis/SeriesReader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace diurna::test {
namespace {

class ChartCliTest : public testing::Test {
  protected:
    void SetUp() override {
        auto opened = TDMVesp::open(home.home(), ProgramSettings{});
        ASSERT_TRUE(opened) << opened.error().toStdString();
        db = std::move(*opened);
        build = std::make_unique<ExaminationBuilder>(*db);
        doctor = build->physician();
        exam = build->examination(doctor, build->patient(doctor), august(20, 9));
    }

    // A day as the monitor records one: every 15 minutes awake, every 30 asleep, a walk in the
    // afternoon, a patient event and a failed measurement.
    void recordDay() {
        for (int minutes = 0; minutes < 24 * 60; minutes += 15) {
            const QDateTime time = august(20, 9).addSecs(minutes * 60);
            const int hour = time.time().hour();
            const bool asleep = hour >= 22 || hour < 6;
            if (asleep && time.time().minute() % 30 != 0)
                continue;
            const int wave = static_cast<int>(12 * std::sin(minutes / 180.0));
            RowKind kind;
            if (minutes >= 300 && minutes < 345)
                kind.comment = QStringLiteral("walk");
            build->measurement(time, (asleep ? 112 : 134) + wave, (asleep ? 68 : 84) + wave / 2,
                               (asleep ? 58 : 74) + wave / 3, kind);
        }
        build->eventRow(august(20, 13, 40), EventCode::PatientEvent);
        build->eventRow(august(20, 16, 5), EventCode::FailedAutomatic, 31);
    }

    CliRun chart(const QStringList& args) {
        return runCli(QStringList{QStringLiteral("--home"), home.path(), QStringLiteral("chart"),
                                  QStringLiteral("--exam"), QString::number(exam)} +
                      args);
    }

    // With DIURNA_SCREENSHOTS=DIR the pictures are kept there for a look by eye.
    QString outPath(const QString& name) {
        const QString dir = qEnvironmentVariable("DIURNA_SCREENSHOTS");
        if (dir.isEmpty())
            return QDir(home.path()).filePath(name);
        QDir().mkpath(dir);
        return QDir(dir).filePath(name);
    }

    TestHome home;
    std::unique_ptr<TDMVesp> db;
    std::unique_ptr<ExaminationBuilder> build;
    int doctor = 0;
    int exam = 0;
};

TEST_F(ChartCliTest, EachKindIsDrawnIntoAPictureOfTheRequestedSize) {
    recordDay();
    struct Case {
        QStringList args;
        QString file;
    };
    const Case cases[] = {
        {{QStringLiteral("--kind"), QStringLiteral("curve")}, QStringLiteral("cli-curve.png")},
        {{QStringLiteral("--kind"), QStringLiteral("correlation"), QStringLiteral("--period"),
          QStringLiteral("1")},
         QStringLiteral("cli-correlation.png")},
        {{QStringLiteral("--kind"), QStringLiteral("histogram"), QStringLiteral("--quantity"),
          QStringLiteral("hr"), QStringLiteral("--size"), QStringLiteral("640x360")},
         QStringLiteral("cli-histogram-hr.png")},
    };
    for (const Case& c : cases) {
        const QString out = outPath(c.file);
        const CliRun run = chart(c.args + QStringList{QStringLiteral("--out"), out});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out.trimmed(), out);
        const QImage image(out);
        ASSERT_FALSE(image.isNull()) << c.file.toStdString();
        const bool sized = c.args.contains(QStringLiteral("--size"));
        EXPECT_EQ(image.size(), sized ? QSize(640, 360) : QSize(800, 500));
    }

    const QString svg = outPath(QStringLiteral("cli-curve.svg"));
    const CliRun run =
        chart({QStringLiteral("--kind"), QStringLiteral("curve"), QStringLiteral("--out"), svg});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile drawing(svg);
    ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
    const QByteArray text = drawing.readAll();
    EXPECT_TRUE(text.contains("<svg")) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains("(mmHg)"));
}

// Every bin takes the colour of the ramp table, the dark red of its last index included.
TEST_F(ChartCliTest, TheTopPressureBinsTakeTheLastColourOfTheRamp) {
    for (int i = 0; i < 4; ++i)
        build->measurement(august(20, 10, 15 * i), i < 2 ? 215 : 150, 95, 80);
    const QString out = outPath(QStringLiteral("cli-histogram-sys.png"));
    const CliRun run = chart(
        {QStringLiteral("--kind"), QStringLiteral("histogram"), QStringLiteral("--out"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image(out);

    // Where the bars lie at that size.
    const AnalysisSeries series = LoadAnalysisSeries(*db, exam);
    HistogramChart expected;
    expected.chart().setSize(QSize(800, 500));
    expected.show(histogramOf(series, HistogramQuantity::Sys, AnalysisPeriod::All),
                  HistogramQuantity::Sys, AnalysisPeriod::All, 0, 1);
    ASSERT_EQ(expected.histogram().bins.size(), 7u); // 150 to 210
    const auto colourOf = [&](int i) {
        const QRectF bar = expected.barRect(i);
        return image.pixelColor(static_cast<int>(bar.center().x()),
                                static_cast<int>(bar.bottom()) - 3);
    };
    EXPECT_EQ(colourOf(6), QColor(0x64, 0x00, 0x00)); // 210-219: index 16
    EXPECT_EQ(colourOf(0), QColor(0xFF, 0x82, 0x00)); // 150-159: 15 - 4 + 1 = 12
}

TEST_F(ChartCliTest, BadUsageAndAMissingExamination) {
    const QString out = QDir(home.path()).filePath(QStringLiteral("x.png"));
    for (const QStringList& args :
         {QStringList{QStringLiteral("--kind"), QStringLiteral("pie"), QStringLiteral("--out"),
                      out},
          QStringList{QStringLiteral("--kind"), QStringLiteral("curve")},
          QStringList{QStringLiteral("--kind"), QStringLiteral("histogram"),
                      QStringLiteral("--quantity"), QStringLiteral("pp"), QStringLiteral("--out"),
                      out},
          QStringList{QStringLiteral("--kind"), QStringLiteral("curve"), QStringLiteral("--size"),
                      QStringLiteral("800"), QStringLiteral("--out"), out},
          QStringList{QStringLiteral("--kind"), QStringLiteral("curve"), QStringLiteral("--period"),
                      QStringLiteral("4"), QStringLiteral("--out"), out}}) {
        const CliRun run = chart(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
    }
    const CliRun missing =
        runCli({QStringLiteral("--home"), home.path(), QStringLiteral("chart"),
                QStringLiteral("--exam"), QStringLiteral("999"), QStringLiteral("--kind"),
                QStringLiteral("curve"), QStringLiteral("--out"), out});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("999"))) << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
} // namespace diurna::test
