#pragma once

#include "device/AnswerKind.h"
#include "device/ByteLink.h"
#include "device/PortName.h"

#include <memory>

namespace diurna {

// A port on which a monitor answered: open and identified, ready for the transfer.
struct ConnectedLink {
    std::unique_ptr<ByteLink> link;
    AnswerKind kind = AnswerKind::Block;
    PortName port;
};

} // namespace diurna
