#pragma once

#include "device/DownloadRequest.h"
#include "device/DownloadResult.h"
#include "device/TransferContext.h"

#include <vector>

namespace diurna {

// The pages a download reads in bulk for `forward` and `backward` items: 3 up to the forward
// part's last page, then the backward part's first page up to 252, each page once.
std::vector<int> hexDownloadPages(int forward, int backward);

// Reads a hex-family monitor: sets its clock from the computer's, reads the item counts, the
// header and both parts of the items in bulk, then decodes them. The gauge runs over the pages
// read and two steps before them. Ends with "KI" "KI" whatever happened.
DownloadResult downloadHexMonitor(TransferContext& context, const DownloadRequest& request);

} // namespace diurna
