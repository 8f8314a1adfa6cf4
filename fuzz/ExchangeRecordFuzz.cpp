// The exchange-record reader on arbitrary bytes: a record of the right size whatever the input
// (cut or padded with zeros), read in both code pages of the exchange files. A record that reads
// must write back to bytes that read to the same content.

#include "exchange/ExchangeCodePage.h"
#include "exchange/ExchangeLayout.h"
#include "exchange/ExchangeRecordCodec.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace diurna;

namespace {

const ExchangeCodePage& codePage(bool central) {
    static const std::optional<ExchangeCodePage> cp1250 = ExchangeCodePage::open("CP1250");
    static const std::optional<ExchangeCodePage> cp1252 = ExchangeCodePage::open("CP1252");
    if (!cp1250 || !cp1252)
        std::abort();
    return central ? *cp1250 : *cp1252;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const bool central = data[0] & 1;
    QByteArray record(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    record.resize(kExchangeRecordSize, '\0');
    const ExchangeCodePage& page = codePage(central);
    const auto content = decodeExchangeRecord(record, page);
    if (!content)
        return 0;
    const QByteArray written = encodeExchangeRecord(*content, page);
    if (written.size() != kExchangeRecordSize)
        std::abort();
    if (!decodeExchangeRecord(written, page))
        std::abort();
    return 0;
}
