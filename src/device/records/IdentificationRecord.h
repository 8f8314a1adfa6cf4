#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <span>

namespace diurna {

// Who the monitor is and whom it was programmed for (94 bytes). Texts are the monitor's 8-bit
// characters.
struct IdentificationRecord {
    static constexpr size_t kSize = 94;
    static constexpr int kDeviceNumberLength = 10;
    static constexpr int kCodeLength = 8;
    static constexpr int kNameLength = 50;
    static constexpr int kSecondTextLength = 20;

    QByteArray deviceNumber = QByteArrayLiteral("0000000000");
    uint8_t status1 = 0;
    uint8_t status2 = 0;
    QByteArray identificationCode;
    QByteArray name;
    QByteArray secondText;

    std::array<uint8_t, kSize> pack() const;
    static IdentificationRecord unpack(std::span<const uint8_t, kSize> bytes);

    friend bool operator==(const IdentificationRecord&, const IdentificationRecord&) = default;
};

} // namespace diurna
