#include "frame/Scrambler.h"

#include "frame/AtomicFile.h"

namespace diurna {

QByteArray xorBytes(QByteArray bytes, std::uint8_t key) {
    for (auto& byte : bytes)
        byte = static_cast<char>(static_cast<std::uint8_t>(byte) ^ key);
    return bytes;
}

Outcome scrambleFile(const QString& source, const QString& target, std::uint8_t key) {
    auto contents = readWholeFile(source);
    if (!contents)
        return Failure{contents.error()};
    return writeFileAtomically(target, xorBytes(*contents, key));
}

} // namespace diurna
