#include "device/SerialLinkOpener.h"

#include "device/SerialLink.h"

namespace diurna {

Expected<std::unique_ptr<ByteLink>> SerialLinkOpener::open(const QString& devicePath) {
    auto link = SerialLink::open(devicePath);
    if (!link)
        return Failure{link.error()};
    return std::unique_ptr<ByteLink>(std::move(*link));
}

} // namespace diurna
