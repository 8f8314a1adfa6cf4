#pragma once

#include "reports/ReportPage.h"

#include <functional>
#include <vector>

namespace diurna {

// The pages of one report, or of several reports chained one after the other. Pages are
// numbered by their place in the document, so a composite counts on across its reports.
class ReportDocument {
  public:
    const std::vector<ReportPage>& pages() const { return pages_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const ReportPage& page(int index) const { return pages_.at(index); }
    bool isEmpty() const { return pages_.empty(); }

    void addPage(ReportPage page) { pages_.push_back(std::move(page)); }
    // Shows or hides the page number of each page (from 0) as `numbered` says.
    void setNumbered(const std::function<bool(int page)>& numbered);
    void append(ReportDocument other);

  private:
    std::vector<ReportPage> pages_;
};

} // namespace diurna
