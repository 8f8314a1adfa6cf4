#pragma once

#include <QCollator>
#include <QLocale>
#include <QString>

namespace diurna {

// The locale of a language file of the program: "Hun.msg" Hungarian, "Cze.msg" Czech, anything
// else English.
QLocale localeOfLanguageFile(const QString& languageFile);

// How the lists of names sort for the readers of that language: "Ábrahám" before "Balogh",
// "kovács" beside "Kovács", the Hungarian "Cs" after every other "C" and the Czech "Ch" after
// "H". The same on every database engine, whatever collation the server was set up with.
QCollator listCollator(const QString& languageFile);

} // namespace diurna
