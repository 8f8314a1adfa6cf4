/*
 * Looks up numbered messages through the session, using the design caption with its trailing
 * underscores removed as the English fallback; only designText then fits the result to the full,
 * padded caption.
 */
#include "frame/DesignText.h"

#include "frame/LanguageTexts.h"
#include "frame/Session.h"

namespace diurna {

namespace {

QString withoutPadding(const QString& design) {
    QString english = design;
    // Only trailing underscores go: "OK__" gives "OK", while an inner one stays.
    while (english.endsWith(QLatin1Char('_')))
        english.chop(1);
    return english;
}

} // namespace

QString designText(const Session& session, int number, const char* designCaption) {
    const QString design = QString::fromUtf8(designCaption);
    return fitToCaption(design, session.text(number, withoutPadding(design)));
}

QString windowCaption(const Session& session, int number, const char* designCaption) {
    return session.text(number, withoutPadding(QString::fromUtf8(designCaption)));
}

} // namespace diurna
