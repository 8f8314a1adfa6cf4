#include "reports/ReportPageFrame.h"

#include "frame/BrandPictures.h"
#include "frame/DesignText.h"
#include "frame/Session.h"

#include <algorithm>

namespace diurna {
namespace {

const ReportFont kCaptionFont{10, true};
const ReportFont kTextFont{10};
const ReportFont kSmallFont{8};
constexpr double kLineHeight = 16;
// The gaps the frame keeps: a caption's text 5 pixels to its right, the print date 2.
constexpr double kTextGap = 5;
constexpr double kDateGap = 2;
constexpr double kPairGap = 12;

} // namespace

PageFrameTexts PageFrameTexts::of(const Session& session, const QString& title,
                                  const QString& physicianText, const QString& patientText,
                                  const QString& birthDateText) {
    const ProgramSettings& values = session.settings.values();
    PageFrameTexts texts;
    texts.title = title;
    texts.patientCaption = designText(session, 76, "Name__________") + QLatin1Char(':');
    texts.patientText = patientText;
    texts.birthDateCaption = designText(session, 30, "Date of birth_______") + QLatin1Char(':');
    texts.birthDateText = birthDateText;
    texts.physicianCaption = designText(session, 11, "Physician_______") + QLatin1Char(':');
    texts.physicianText = physicianText;
    texts.printedCaption = session.text(6, "Printed") + QStringLiteral(": ");
    texts.dateFormat =
        session.dateFormat.isEmpty() ? session.text(236, "dd/MM/yyyy") : session.dateFormat;
    const auto& brand = values.brand;
    texts.companyLeft = {brand.companyName, brand.companyAddress, brand.companyEmail};
    texts.companyRight = {brand.companyName2, brand.companyAddress2, brand.companyEmail2};
    texts.leftPicture = brandPicture(values.brandIndex + 2);
    texts.rightPicture = brandPicture(values.brandIndex + 3);
    return texts;
}

ReportPageFrame::ReportPageFrame(Report& report) : width_(report.bandWidth()) {
    ReportBand& header = report.addBand(BandKind::PageHeader, kHeaderHeight);
    const double pictureWidth = 160;
    leftPicture_ = &header.addImage(QRectF(0, 0, pictureWidth, kHeaderHeight - 8));
    leftPicture_->alignment = Qt::AlignLeft | Qt::AlignVCenter;
    rightPicture_ =
        &header.addImage(QRectF(width_ - pictureWidth, 0, pictureWidth, kHeaderHeight - 8));
    rightPicture_->alignment = Qt::AlignRight | Qt::AlignVCenter;
    title_ = &header.addLabel(QRectF(pictureWidth, 18, width_ - 2 * pictureWidth, 28), {},
                              ReportFont{14, true});
    title_->autoSize = false;
    title_->alignment = Qt::AlignCenter;

    identification_ = &report.addBand(BandKind::PageHeader, kIdentificationHeight);
    patient_ = addPair(*identification_);
    birthDate_ = addPair(*identification_);
    physician_ = addPair(*identification_);
    identification_->addLine(
        QLineF(0, kIdentificationHeight - 3, width_, kIdentificationHeight - 3), Qt::black, 1);

    ReportBand& footer = report.addBand(BandKind::PageFooter, kFooterHeight);
    footer.addLine(QLineF(0, 2, width_, 2), Qt::black, 1);
    printed_ = &footer.addLabel(QRectF(0, 5, 0, kLineHeight), {}, kTextFont);
    printDate_ = &footer.addPrintDate(QRectF(0, 5, 0, kLineHeight), {}, kTextFont);
    ReportPageNumber& number = footer.addPageNumber(QRectF(width_ - 120, 5, 120, kLineHeight),
                                                    QStringLiteral("%1"), kTextFont);
    number.alignment = Qt::AlignRight | Qt::AlignTop;

    ReportBand& company = report.addBand(BandKind::PageFooter, kCompanyHeight);
    for (int line = 0; line < 3; ++line) {
        const double top = 2 + line * kLineHeight;
        companyLeft_[line] = &company.addLabel(QRectF(0, top, width_ / 2, kLineHeight), {},
                                               line == 0 ? ReportFont{8, true} : kSmallFont);
        companyRight_[line] = &company.addLabel(QRectF(width_ / 2, top, width_ / 2, kLineHeight),
                                                {}, line == 0 ? ReportFont{8, true} : kSmallFont);
        companyRight_[line]->alignment = Qt::AlignRight | Qt::AlignTop;
        companyLeft_[line]->autoSize = false;
        companyRight_[line]->autoSize = false;
    }
}

ReportPageFrame::Pair ReportPageFrame::addPair(ReportBand& band) {
    Pair pair;
    pair.caption = &band.addLabel(QRectF(0, 4, 0, kLineHeight), {}, kCaptionFont);
    pair.text = &band.addLabel(QRectF(0, 4, 0, kLineHeight), {}, kTextFont);
    return pair;
}

void ReportPageFrame::placePair(Pair& pair, const QString& caption, const QString& text,
                                double left, double right) {
    pair.caption->text = caption;
    pair.caption->rect.moveLeft(left);
    pair.text->text = text;
    pair.text->rect.moveLeft(pair.caption->laidOutRight() + kTextGap);
    // Bounded on the right, a long text is cut there rather than run into the next pair.
    pair.text->autoSize = right <= 0;
    if (!pair.text->autoSize)
        pair.text->rect.setRight(std::max(right, pair.text->rect.left()));
}

void ReportPageFrame::fill(const PageFrameTexts& texts) {
    leftPicture_->setImage(texts.leftPicture);
    rightPicture_->setImage(texts.rightPicture);
    title_->text = texts.title;
    // Patient, birth date and physician from left to right; the physician moves right when
    // a long birth-date caption (another language) needs the room.
    const double birthDateLeft = width_ * 0.38;
    placePair(patient_, texts.patientCaption, texts.patientText, 0, birthDateLeft - kPairGap);
    placePair(birthDate_, texts.birthDateCaption, texts.birthDateText, birthDateLeft, 0);
    const double physicianLeft =
        std::max(width_ * 0.62, birthDate_.text->laidOutRight() + kPairGap);
    placePair(physician_, texts.physicianCaption, texts.physicianText, physicianLeft, width_);
    printed_->text = texts.printedCaption;
    printDate_->dateFormat = texts.dateFormat;
    printDate_->rect.moveLeft(printed_->laidOutRight() + kDateGap);
    for (int line = 0; line < 3; ++line) {
        companyLeft_[line]->text = texts.companyLeft.value(line);
        companyRight_[line]->text = texts.companyRight.value(line);
    }
}

} // namespace diurna
