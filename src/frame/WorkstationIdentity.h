#pragma once

#include "frame/Configuration.h"
#include "frame/Expected.h"

#include <QString>

namespace diurna {

// Where Linux keeps the identifier of the installed system.
inline constexpr const char* kMachineIdFile = "/etc/machine-id";

// This workstation's identifier on a shared database, which keys its own selection row. It is
// made at random at first use and kept in [DATABASE] Workstation, beside a digest of the machine
// it was made on ([DATABASE] WorkstationMachine). A configuration found on another machine — a
// cloned disk, a copied home folder — gets a new identifier there, so two computers never share
// one current patient; moving the home folder on the same computer keeps it.
Expected<QString>
workstationIdentifier(Configuration& configuration,
                      const QString& machineIdFile = QString::fromLatin1(kMachineIdFile));

// A digest of the machine's identifier, salted for this program so that the configuration
// never holds the identifier itself.
QString machineDigest(const QString& machineIdFile = QString::fromLatin1(kMachineIdFile));

} // namespace diurna
