#pragma once

#include "device/ByteLink.h"
#include "frame/Expected.h"

#include <QString>
#include <memory>

namespace diurna {

// Opens the link to one device file; the port search goes through it, so tests can give it
// fakes.
class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    virtual Expected<std::unique_ptr<ByteLink>> open(const QString& devicePath) = 0;
};

} // namespace diurna
