#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace diurna::test {

// What a reader of a PDF file sees, read with the poppler utilities.
struct PdfProbe {
    // The number of pages (pdfinfo); -1 when the file cannot be read.
    static int pageCount(const QString& path);
    // The text of one page (1-based) or of the whole file (page 0), in reading order.
    static QString text(const QString& path, int page = 0);
    // The text with its lines laid out as on the page (pdftotext -layout): the cells of a table
    // row stay on one line, in their order across.
    static QString layoutText(const QString& path, int page = 0);
    // The words of the text, in order.
    static QStringList words(const QString& path, int page = 0);
    // One page (1-based) rendered at `dpi`; null when it cannot be rendered.
    static QImage page(const QString& path, int page, int dpi);
};

// Where a test saves a rendered chart or page: under $DIURNA_TEST_PICTURES when that is set, so
// that a person can look at it afterwards, else in `fallbackDir`.
QString keptPicturePath(const QString& fallbackDir, const QString& name);

} // namespace diurna::test
