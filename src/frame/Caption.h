#pragma once

#include <QString>

namespace diurna {

// Capitals character by character, so that the Hungarian long vowels (ő, ű) come out right
// whatever the locale; only the first 255 characters of a name are converted.
QString hungarianCapitals(const QString& text);

// "FAMILY   FIRST" in capitals, as the caption shows a person.
QString captionName(const QString& familyName, const QString& firstName);

// The main window's caption: the software title, then 30 blanks and the physician, then, when a
// patient is selected, 30 blanks and the patient. Empty parts are left out.
QString composeCaption(const QString& software, const QString& physician, const QString& patient);

} // namespace diurna
