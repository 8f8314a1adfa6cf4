#include "analysis/Guideline.h"

#include "frame/ProgramSettings.h"

namespace diurna {

GuidelineLimits guidelineLimits(Guideline guideline) {
    switch (guideline) {
    case Guideline::AccAha2017:
        return {{125, 75}, {130, 80}, {110, 65}, {130, 80}};
    case Guideline::Esh2023:
        break;
    }
    return {{130, 80}, {135, 85}, {120, 70}, {140, 90}};
}

QString guidelineKey(Guideline guideline) {
    return guideline == Guideline::AccAha2017 ? QStringLiteral("ACCAHA2017")
                                              : QStringLiteral("ESH2023");
}

std::optional<Guideline> guidelineOfKey(const QString& key) {
    for (Guideline g : {Guideline::Esh2023, Guideline::AccAha2017})
        if (key.trimmed().compare(guidelineKey(g), Qt::CaseInsensitive) == 0)
            return g;
    return std::nullopt;
}

Guideline configuredGuideline(const ProgramSettings& settings) {
    return guidelineOfKey(settings.analysis.guideline).value_or(Guideline::Esh2023);
}

} // namespace diurna
