#include "reports/ReportDocument.h"

namespace diurna {

void ReportDocument::append(ReportDocument other) {
    for (ReportPage& page : other.pages_)
        pages_.push_back(std::move(page));
}

void ReportDocument::setNumbered(const std::function<bool(int page)>& numbered) {
    for (int page = 0; page < pageCount(); ++page)
        pages_[size_t(page)].numbered = numbered(page);
}

} // namespace diurna
