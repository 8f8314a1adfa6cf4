/*
 * Fits a text into a pixel width by removing trailing characters and appending "...", measuring
 * each candidate with the given metrics and limit rule.
 */
#include "database/input/ShortenedText.h"

namespace diurna {
namespace {

bool fits(const QString& text, const QFontMetrics& metrics, int limit, WidthLimit rule) {
    const int width = metrics.horizontalAdvance(text);
    return rule == WidthLimit::AtMost ? width <= limit : width < limit;
}

} // namespace

QString shortenedToWidth(const QString& text, const QFontMetrics& metrics, int limit,
                         WidthLimit rule) {
    if (fits(text, metrics, limit, rule))
        return text;
    const QString dots = QStringLiteral("...");
    QString kept = text;
    while (!kept.isEmpty()) {
        kept.chop(1);
        if (fits(kept + dots, metrics, limit, rule))
            return kept + dots;
    }
    // Even the dots alone failed the test; they are returned regardless.
    return dots;
}

} // namespace diurna
