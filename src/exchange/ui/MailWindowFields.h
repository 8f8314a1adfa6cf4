#pragma once

class QLineEdit;

namespace diurna {

// Field limits of the mail windows, enforced while typing.
inline constexpr int kAddressFieldLimit = 1000; // several addresses
inline constexpr int kSubjectLimit = 255;
inline constexpr int kSenderNameLimit = 30; // as in the identity window
inline constexpr int kSenderAddressLimit = 254;

} // namespace diurna
