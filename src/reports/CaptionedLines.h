#pragma once

#include <QString>
#include <vector>

namespace diurna {

class Report;

// One printed line of a report body: a section title, or a caption with its value.
struct CaptionedLine {
    bool section = false;
    QString caption;
    QString value;
};

// How a body of captioned lines is laid out on the page.
struct CaptionedLayout {
    // Values start after the widest caption, but never further right than this share of the width.
    double widestCaptionShare = 0.4;
    // Space above each section title but the first.
    double sectionGap = 8;
};

// Adds the detail band that prints the lines one under another; long values wrap within the
// value column.
void addCaptionedLines(Report& report, std::vector<CaptionedLine> lines, CaptionedLayout layout);

} // namespace diurna
