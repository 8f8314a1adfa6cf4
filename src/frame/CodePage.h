#pragma once

#include "frame/Expected.h"

#include <QByteArray>
#include <QString>

namespace diurna {

// 8-bit code pages of the language and exchange files, converted through iconv.
// Names are iconv's ("CP1250", "CP1252").
Expected<QString> decodeCodePage(const QByteArray& bytes, const char* codePage);
// Characters the code page lacks become '?', so a name never blocks a file from being written.
Expected<QByteArray> encodeCodePage(const QString& text, const char* codePage);

// Hungarian and Czech texts are Central European (CP1250); everything else Western (CP1252).
const char* codePageForLanguageFile(const QString& languageFile);

} // namespace diurna
