#include "frame/ListCollation.h"

namespace diurna {

QLocale localeOfLanguageFile(const QString& languageFile) {
    if (languageFile.compare(QLatin1String("Hun.msg"), Qt::CaseInsensitive) == 0)
        return QLocale(QLocale::Hungarian, QLocale::Hungary);
    if (languageFile.compare(QLatin1String("Cze.msg"), Qt::CaseInsensitive) == 0)
        return QLocale(QLocale::Czech, QLocale::CzechRepublic);
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

QCollator listCollator(const QString& languageFile) {
    QCollator collator(localeOfLanguageFile(languageFile));
    // Letter case only breaks ties, so "kovács" and "Kovács" stand together.
    collator.setCaseSensitivity(Qt::CaseSensitive);
    collator.setNumericMode(true);
    return collator;
}

} // namespace diurna
