#include "frame/DesignText.h"

#include "frame/LanguageTexts.h"
#include "frame/Session.h"

namespace diurna {

QString designText(const Session& session, int number, const char* designCaption) {
    const QString design = QString::fromUtf8(designCaption);
    QString english = design;
    while (english.endsWith(QLatin1Char('_')))
        english.chop(1);
    return fitToCaption(design, session.text(number, english));
}

} // namespace diurna
