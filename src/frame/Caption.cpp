/*
 * Builds the capitalised person names and the main window caption from plain strings.
 */
#include "frame/Caption.h"

namespace diurna {
namespace {

constexpr qsizetype kConvertedNameLength = 255;
const QString kNameGap = QString(3, QLatin1Char(' '));
const QString kPartGap = QString(30, QLatin1Char(' '));

} // namespace

QString hungarianCapitals(const QString& text) {
    QString result = text;
    // Code units past the 255th keep their case, so a 300-character name comes back with its last
    // 45 unchanged.
    const qsizetype converted = std::min(result.size(), kConvertedNameLength);
    for (qsizetype i = 0; i < converted; ++i)
        result[i] = result[i].toUpper();
    return result;
}

QString captionName(const QString& familyName, const QString& firstName) {
    return hungarianCapitals(familyName) + kNameGap + hungarianCapitals(firstName);
}

QString composeCaption(const QString& software, const QString& physician, const QString& patient) {
    // Without a physician the caption is the bare software title, even when a patient is given.
    if (physician.isEmpty())
        return software;
    QString caption = software + kPartGap + physician;
    if (!patient.isEmpty())
        caption += kPartGap + patient;
    return caption;
}

} // namespace diurna
