#pragma once

#include "device/AnswerKind.h"
#include "device/PortName.h"

#include <QString>

namespace diurna {

// What a transfer tells the person watching it. The transfer window turns these into its lamp,
// labels, gauge and message boxes; the command line into lines on stderr. A transfer may run on
// a worker thread, so a receiver that touches widgets must pass them on through queued signals.
class LinkEvents {
  public:
    virtual ~LinkEvents() = default;

    // A port is being opened (red lamp), has opened (green lamp).
    virtual void portTrying(const PortName& /*port*/) {}
    virtual void portOpened(const PortName& /*port*/) {}
    // The monitor answered the handshake; the data transfer starts.
    virtual void connected(const PortName& /*port*/, AnswerKind /*kind*/) {}
    virtual void dataTransfer() {}
    // An operating-system error text, shown to the user.
    virtual void systemError(const QString& /*text*/) {}
    // A block needed more than one try.
    virtual void beep() {}
    // The monitor's header is of another protocol version ("IncorrectPVersion"); the download
    // goes on.
    virtual void incorrectProtocolVersion() {}
    // Gauge: `done` of `total` steps.
    virtual void progress(int /*done*/, int /*total*/) {}
};

} // namespace diurna
