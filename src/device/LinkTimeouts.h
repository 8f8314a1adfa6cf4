#pragma once

namespace diurna {

// The port's time-outs. A read ends when its buffer is full, when `interByteMs` passed after a
// byte without the next one, or after `readPerByteMs` per requested byte plus `readConstantMs`;
// a write gives up after `writePerByteMs` per byte plus `writeConstantMs`.
struct LinkTimeouts {
    int interByteMs = 500;
    int readPerByteMs = 1;
    int readConstantMs = 500;
    int writePerByteMs = 1;
    int writeConstantMs = 500;

    int readTotalMs(int count) const { return readPerByteMs * count + readConstantMs; }
    int writeTotalMs(int count) const { return writePerByteMs * count + writeConstantMs; }
};

} // namespace diurna
