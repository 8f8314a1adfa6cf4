#include "analysis/StatisticsFields.h"

#include "analysis/DayCountText.h"
#include "analysis/Rounding.h"
#include "analysis/StatisticsFormat.h"

namespace diurna {
namespace {

const QStringList kFive{QStringLiteral("Sys"), QStringLiteral("Dia"), QStringLiteral("Map"),
                        QStringLiteral("Dif"), QStringLiteral("Pul")};

template <typename T> const T& ofQuantity(const FiveQuantities<T>& q, int i) {
    const T* all[] = {&q.sys, &q.dia, &q.map, &q.pp, &q.hr};
    return *all[i];
}

template <typename T> const T& ofPressure(const PressureQuantities<T>& q, int i) {
    const T* all[] = {&q.sys, &q.dia, &q.map};
    return *all[i];
}

} // namespace

const QStringList& statisticsFieldNames() {
    static const QStringList names = [] {
        QStringList all;
        for (int i = 0; i < kFive.size(); ++i) {
            for (const char* kind : {"ea", "emax", "emin", "esd"})
                all << QLatin1String(kind) + kFive[i];
            if (i < 3) {
                for (const char* kind : {"edi", "epte", "el"})
                    all << QLatin1String(kind) + kFive[i];
            }
        }
        return all;
    }();
    return names;
}

std::map<QString, StatisticsField> statisticsFields(const StatisticsResult& r,
                                                    const QString& dateTimeFormat) {
    std::map<QString, StatisticsField> fields;
    for (const QString& name : statisticsFieldNames())
        fields[name] = {};
    if (r.noData)
        return fields;
    const auto extreme = [&](const Extreme& e) {
        return StatisticsField{valueField(e.value),
                               e.time ? dayCountText(*e.time, dateTimeFormat) : QString()};
    };
    for (int i = 0; i < kFive.size(); ++i) {
        const QString& q = kFive[i];
        fields[QStringLiteral("ea") + q].text = valueField(ofQuantity(r.mean, i));
        fields[QStringLiteral("emax") + q] = extreme(ofQuantity(r.max, i));
        fields[QStringLiteral("emin") + q] = extreme(ofQuantity(r.min, i));
        fields[QStringLiteral("esd") + q].text = valueField(nearest(ofQuantity(r.sd, i)));
        if (i >= 3)
            continue;
        const std::optional<int>& dip = ofPressure(r.di, i);
        if (!r.noDayNight && dip)
            fields[QStringLiteral("edi") + q].text = indexField(*dip);
        fields[QStringLiteral("epte") + q].text = indexField(nearest(ofPressure(r.pte, i)));
        fields[QStringLiteral("el") + q].text = indexField(nearest(ofPressure(r.load, i)));
    }
    return fields;
}

} // namespace diurna
