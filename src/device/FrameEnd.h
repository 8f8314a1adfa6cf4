#pragma once

#include "device/TransferContext.h"

namespace diurna {

// How long the line must stay quiet after the last byte of an answer: a few byte times at 9600
// baud, and room for an adapter that hands bytes over in small bursts.
inline constexpr int kFrameEndMs = 10;

// The monitor sent nothing more after what should have been the last byte of its answer. A stray
// byte slipped into an answer leaves the answer's own last byte on the line, and the frame read
// without it may still carry a sum that matches (one time in 256): such an answer must fail.
// Waits kFrameEndMs at most; the connection's time-outs hold again afterwards.
bool lineQuietAfterFrame(TransferContext& context);

} // namespace diurna
