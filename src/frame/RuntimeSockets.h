#pragma once

#include "frame/HomeFolder.h"

#include <QString>

namespace diurna {

// Local sockets live in the user's runtime directory ($XDG_RUNTIME_DIR, private to the user).

// Where the copy that owns `home` listens for hand-offs: one name per home folder, derived from
// its canonical path (symbolic links resolved), so two home folders never meet and one folder
// always gives the same name, however it was reached.
QString instanceSocketPath(const HomeFolder& home);

// Where a host program listens for us in hosted mode; the number is the one it passed us.
QString hostSocketPath(quint64 hostNumber);

// The lock that makes one copy the owner of a home folder.
QString instanceLockPath(const HomeFolder& home);

} // namespace diurna
