#include "analysis/ViewerWorkingFile.h"

#include "analysis/DayCountText.h"
#include "database/DayCount.h"
#include "frame/HomeFolder.h"
#include "frame/WallClock.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <limits>

namespace diurna {
namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QLatin1Char kSeparator('_');

QString flagText(bool flag) {
    return flag ? QStringLiteral("-1") : QStringLiteral("0");
}

QString timeText(double dayCount) {
    return dayCountText(dayCount, kTimeFormat);
}

// Date and time are read apart: a wall-clock time in the hour a daylight-saving change skips is
// still a time the monitor's clock showed.
std::optional<double> timeOf(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 2)
        return std::nullopt;
    const QDate date = QDate::fromString(parts[0], QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(parts[1], QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return toDayCount(wallClock(date, time));
}

std::optional<int> numberOf(const QString& text, int lowest, int highest) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

std::optional<bool> flagOf(const QString& text) {
    if (text == QLatin1String("-1"))
        return true;
    if (text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

} // namespace

QString workingFileLine(const QueuedPage& page) {
    QStringList fields;
    if (const auto* curve = std::get_if<CurvePage>(&page)) {
        fields << QStringLiteral("VG") << QString::number(curve->vizsAz)
               << QString::number(curve->options.mode)
               << QString::number(static_cast<int>(curve->period)) << timeText(curve->from)
               << timeText(curve->to) << flagText(curve->options.comments)
               << flagText(curve->options.map) << flagText(curve->options.hourlyMeans);
    } else if (const auto* correlation = std::get_if<CorrelationPage>(&page)) {
        fields << QStringLiteral("KG") << QString::number(correlation->vizsAz)
               << QString::number(static_cast<int>(correlation->period))
               << timeText(correlation->from) << timeText(correlation->to);
    } else {
        const auto& histogram = std::get<HistogramPage>(page);
        fields << QStringLiteral("HG") << QString::number(histogram.vizsAz)
               << QString::number(static_cast<int>(histogram.period))
               << QString::number(static_cast<int>(histogram.quantity)) << timeText(histogram.from)
               << timeText(histogram.to);
    }
    return fields.join(kSeparator);
}

std::optional<QueuedPage> parseWorkingFileLine(const QString& line) {
    const QStringList f = line.trimmed().split(kSeparator);
    if (f.size() < 2)
        return std::nullopt;
    const auto vizsAz = numberOf(f[1], 0, std::numeric_limits<int>::max());
    if (!vizsAz)
        return std::nullopt;
    if (f[0] == QLatin1String("VG") && f.size() == 9) {
        const auto mode = numberOf(f[2], 0, 1);
        const auto period = numberOf(f[3], 0, 3);
        const auto from = timeOf(f[4]);
        const auto to = timeOf(f[5]);
        const auto comments = flagOf(f[6]);
        const auto map = flagOf(f[7]);
        const auto mean = flagOf(f[8]);
        if (!mode || !period || !from || !to || !comments || !map || !mean)
            return std::nullopt;
        return CurvePage{*vizsAz, *from, *to, static_cast<AnalysisPeriod>(*period),
                         CurveOptions{*comments, *map, *mean, *mode}};
    }
    if (f[0] == QLatin1String("KG") && f.size() == 5) {
        const auto period = numberOf(f[2], 0, 3);
        const auto from = timeOf(f[3]);
        const auto to = timeOf(f[4]);
        if (!period || !from || !to)
            return std::nullopt;
        return CorrelationPage{*vizsAz, *from, *to, static_cast<AnalysisPeriod>(*period)};
    }
    if (f[0] == QLatin1String("HG") && f.size() == 6) {
        const auto period = numberOf(f[2], 0, 3);
        const auto quantity = numberOf(f[3], 0, 3);
        const auto from = timeOf(f[4]);
        const auto to = timeOf(f[5]);
        if (!period || !quantity || !from || !to)
            return std::nullopt;
        return HistogramPage{*vizsAz, *from, *to, static_cast<AnalysisPeriod>(*period),
                             static_cast<HistogramQuantity>(*quantity)};
    }
    return std::nullopt;
}

QString workingFilePath(const HomeFolder& home) {
    return QDir(home.path()).filePath(QStringLiteral("Tmp.tmp"));
}

Outcome ViewerWorkingFile::append(const QueuedPage& page) const {
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return Failure{QStringLiteral("%1: %2").arg(path_, file.errorString())};
    const QByteArray line = workingFileLine(page).toUtf8() + '\n';
    if (file.write(line) != line.size())
        return Failure{QStringLiteral("%1: %2").arg(path_, file.errorString())};
    return succeeded();
}

PrintQueues ViewerWorkingFile::read() const {
    PrintQueues queues;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return queues;
    QTextStream in(&file);
    while (!in.atEnd()) {
        if (const auto page = parseWorkingFileLine(in.readLine()))
            queues.add(*page);
    }
    return queues;
}

void ViewerWorkingFile::remove() const {
    QFile::remove(path_);
}

} // namespace diurna
