#pragma once

#include "device/LinkOpener.h"

namespace diurna {

// Opens serial device files.
class SerialLinkOpener : public LinkOpener {
  public:
    Expected<std::unique_ptr<ByteLink>> open(const QString& devicePath) override;
};

} // namespace diurna
