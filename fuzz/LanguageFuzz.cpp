// The language-file loader and the language-source compiler on arbitrary bytes: the record
// decoding of an unscrambled file in both code pages, every message read back, and the compiler
// of the UTF-8 sources.

#include "frame/LanguageSource.h"
#include "frame/LanguageTexts.h"

#include <cstdint>

using namespace diurna;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* codePage : {"CP1250", "CP1252"}) {
        const LanguageTexts texts = LanguageTexts::fromRecords(bytes, codePage);
        for (int n = 0; n <= LanguageTexts::kCapacity + 1; ++n)
            (void)texts.message(n);
        (void)fitToCaption(QString::fromLatin1(bytes.left(40)), texts.message(1));
        const auto compiled = compileLanguageSource(bytes, codePage, 1 + int(size % 1001));
        if (compiled)
            (void)LanguageTexts::fromRecords(*compiled, codePage);
    }
    return 0;
}
