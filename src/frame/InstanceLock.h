#pragma once

#include "frame/Expected.h"

#include <QString>

namespace diurna {

// An exclusive advisory lock on one file, held for as long as the object lives. The kernel drops
// it when the process ends in any way, so a crash never leaves a stale lock behind.
class InstanceLock {
  public:
    // Fails only when the lock file cannot be opened; a lock that another process holds gives
    // an object with held() false.
    static Expected<InstanceLock> tryAcquire(const QString& path);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    bool held() const { return fd_ >= 0; }

  private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace diurna
