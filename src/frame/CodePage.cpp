/*
 * Converts between QString and 8-bit code pages through iconv: each call opens a converter, feeds
 * the whole input through a fixed buffer and closes the converter again. Bytes the source cannot
 * decode, or characters the target cannot hold, are skipped and replaced by a substitute, so
 * decoding and encoding fail only when iconv has no converter for the named pair.
 */
#include "frame/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace diurna {
namespace {

struct IconvCloser {
    // The iconv_t is kept on the heap so that unique_ptr can own it; the deleter closes the
    // converter before freeing it.
    void operator()(iconv_t* cd) const {
        iconv_close(*cd);
        delete cd;
    }
};
using IconvHandle = std::unique_ptr<iconv_t, IconvCloser>;

Expected<IconvHandle> openConverter(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return Failure{QStringLiteral("no converter from %1 to %2")
                           .arg(QLatin1String(from), QLatin1String(to))};
    return IconvHandle(new iconv_t(cd));
}

// Length of the UTF-8 character that starts with `lead` (1 for a stray byte).
size_t utf8Length(unsigned char lead) {
    // Judges from the lead byte alone: 0xE3 gives 3, and a continuation byte such as 0x85 gives 1.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Converts all of `input`; a character the target cannot hold is replaced by `substitute`.
Expected<QByteArray> convert(const QByteArray& input, const char* to, const char* from,
                             const QByteArray& substitute, bool inputIsUtf8) {
    auto handle = openConverter(to, from);
    if (!handle)
        return Failure{handle.error()};
    QByteArray output;
    output.reserve(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char buffer[1024];
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(**handle, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<qsizetype>(out - buffer));
        // E2BIG only means the 1024-byte buffer filled; its contents are already appended, so the
        // loop calls iconv again where it stopped.
        if (result != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: skip the offending character and stand in for it.
        const size_t step =
            std::min(inLeft, inputIsUtf8 ? utf8Length(static_cast<unsigned char>(*in)) : 1);
        in += step;
        // The skip is capped at inLeft, so a character cut off at the end never steps past the
        // input.
        inLeft -= step;
        output.append(substitute);
    }
    return output;
}

} // namespace

Expected<QString> decodeCodePage(const QByteArray& bytes, const char* codePage) {
    auto utf8 = convert(bytes, "UTF-8", codePage, QByteArray("\xEF\xBF\xBD"), false);
    if (!utf8)
        return Failure{utf8.error()};
    return QString::fromUtf8(*utf8);
}

Expected<QByteArray> encodeCodePage(const QString& text, const char* codePage) {
    return convert(text.toUtf8(), codePage, "UTF-8", QByteArray("?"), true);
}

const char* codePageForLanguageFile(const QString& languageFile) {
    if (languageFile.startsWith(QLatin1String("Hun"), Qt::CaseInsensitive) ||
        languageFile.startsWith(QLatin1String("Cze"), Qt::CaseInsensitive))
        return "CP1250";
    return "CP1252";
}

} // namespace diurna
