// diurna-pictures: draws the program's own pictures at build time, so no artwork is borrowed.
//   diurna-pictures brand DIR    KEP1.jpg ... KEP12.jpg (four pictures for each of three brands)
//   diurna-pictures states DIR   the examination state pictures EredFoly.bmp, Lekuldott.bmp,
//                                EredLezart.bmp
//   diurna-pictures icon FILE    the desktop icon (PNG, 256 x 256)
//
// For brand index b the pictures are: KEP<b> the main window background (794 x 574),
// KEP<b+1> the splash and about picture (500 x 375), KEP<b+2> and KEP<b+3> the left and right
// pictures of report headers. The brands differ in colour only.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

struct Palette {
    QColor deep, mid, accent, light;
};

// NOVA (index 1), ORB (5), ZENT (9).
const Palette kPalettes[] = {
    {QColor(0x0b, 0x25, 0x45), QColor(0x1d, 0x4e, 0x89), QColor(0xf4, 0xb9, 0x42),
     QColor(0xe9, 0xf0, 0xf8)},
    {QColor(0x0c, 0x33, 0x36), QColor(0x1b, 0x6f, 0x6a), QColor(0xf2, 0xa6, 0x5a),
     QColor(0xe7, 0xf2, 0xef)},
    {QColor(0x36, 0x0d, 0x1c), QColor(0x7d, 0x2b, 0x3d), QColor(0xe8, 0xc0, 0x5a),
     QColor(0xf6, 0xec, 0xee)},
};

QFont font(int pixels, int weight = QFont::Normal, bool italic = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(italic);
    return f;
}

// A made-up but plausible 24-hour blood pressure day, from 08:00: daytime values, a dip during
// the night and the morning rise. `hour` runs from 0 to 24.
double systolicAt(double hour) {
    const double clock = std::fmod(hour + 8.0, 24.0);
    const double night = std::exp(-std::pow((clock < 12 ? clock + 24 : clock) - 27.0, 2) / 14.0);
    return 134 + 6 * std::sin(hour * 0.9) + 3 * std::sin(hour * 2.2) - 26 * night;
}

double diastolicAt(double hour) {
    return systolicAt(hour) * 0.58 + 6 + 2 * std::sin(hour * 1.7);
}

double pulseAt(double hour) {
    return 0.55 * systolicAt(hour) - 4 + 2 * std::sin(hour * 2.9);
}

// The day and night emblem: a disc, sun half and night half, crossed by the pressure curve.
void drawEmblem(QPainter& p, QPointF centre, double radius, const Palette& palette) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    p.setClipPath(disc);
    QLinearGradient day(centre - QPointF(0, radius), centre);
    day.setColorAt(0, palette.accent.lighter(130));
    day.setColorAt(1, palette.accent);
    p.fillRect(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, radius), day);
    QLinearGradient night(centre, centre + QPointF(0, radius));
    night.setColorAt(0, palette.mid);
    night.setColorAt(1, palette.deep);
    p.fillRect(QRectF(centre.x() - radius, centre.y(), 2 * radius, radius), night);
    // Stars in the night half.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    const QPointF stars[] = {{-0.45, 0.35}, {0.1, 0.62}, {0.5, 0.3}, {-0.15, 0.8}, {0.7, 0.55}};
    for (const QPointF& s : stars)
        p.drawEllipse(centre + s * radius, radius * 0.035, radius * 0.035);
    // The sun rising behind the horizon.
    p.setBrush(QColor(255, 250, 235));
    p.drawEllipse(centre + QPointF(-radius * 0.3, -radius * 0.05), radius * 0.28, radius * 0.28);
    p.setClipping(false);
    // The pressure trace across the disc.
    QPainterPath trace;
    const double left = centre.x() - radius * 1.1;
    const double width = radius * 2.2;
    for (int i = 0; i <= 200; ++i) {
        const double t = i / 200.0;
        const double x = left + t * width;
        double y = centre.y() + radius * 0.1 * std::sin(t * 9.0);
        if (t > 0.42 && t < 0.58) { // one pulse wave
            const double u = (t - 0.42) / 0.16;
            y -= radius * 0.75 * std::sin(u * std::numbers::pi) * std::exp(-u * 1.2);
        }
        if (i == 0)
            trace.moveTo(x, y);
        else
            trace.lineTo(x, y);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(
        QPen(QColor(255, 255, 255), radius * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(trace);
    p.setPen(QPen(palette.deep, radius * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(trace);
    p.setPen(QPen(QColor(255, 255, 255, 220), radius * 0.06));
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

QPainterPath curvePath(const QRectF& area, double (*value)(double), double low, double high) {
    QPainterPath path;
    for (int i = 0; i <= 240; ++i) {
        const double hour = i / 10.0;
        const QPointF point(area.left() + area.width() * hour / 24.0,
                            area.bottom() - area.height() * (value(hour) - low) / (high - low));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

// Sun and crescent moon, for the day and night bands of the background chart.
void drawSun(QPainter& p, QPointF c, double r, QColor colour) {
    p.setPen(QPen(colour, r * 0.22, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * r * 1.4,
                   c + QPointF(std::cos(a), std::sin(a)) * r * 1.9);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, r, r);
}

void drawMoon(QPainter& p, QPointF c, double r, QColor colour) {
    QPainterPath moon;
    moon.addEllipse(c, r, r);
    QPainterPath bite;
    bite.addEllipse(c + QPointF(r * 0.45, -r * 0.3), r * 0.85, r * 0.85);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(moon.subtracted(bite));
}

QImage background(const Palette& palette) {
    QImage image(794, 574, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, palette.deep);
    sky.setColorAt(0.55, palette.mid);
    sky.setColorAt(1, palette.deep);
    p.fillRect(image.rect(), sky);
    QRadialGradient glow(QPointF(560, 250), 420);
    glow.setColorAt(0, QColor(255, 255, 255, 46));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), glow);

    // Chart paper.
    p.setPen(QPen(QColor(255, 255, 255, 16), 1));
    for (int x = 0; x < image.width(); x += 20)
        p.drawLine(x, 0, x, image.height());
    for (int y = 0; y < image.height(); y += 20)
        p.drawLine(0, y, image.width(), y);

    // The 24-hour chart between the two button rows.
    const QRectF chart(300, 128, 460, 300);
    const double low = 40, high = 170;
    // Night band: 22:00 to 06:00 is 14 to 22 hours after the 08:00 start.
    const QRectF nightBand(chart.left() + chart.width() * 14 / 24, chart.top() - 10,
                           chart.width() * 8 / 24, chart.height() + 20);
    p.fillRect(nightBand, QColor(0, 0, 0, 60));
    drawSun(p, QPointF(chart.left() + chart.width() * 5 / 24, chart.top() - 2), 7, palette.accent);
    drawMoon(p, nightBand.center() - QPointF(0, nightBand.height() / 2 - 8), 9,
             QColor(255, 255, 255, 210));
    p.setPen(QPen(QColor(255, 255, 255, 60), 1, Qt::DashLine));
    for (double mmHg : {60.0, 90.0, 120.0, 150.0}) {
        const double y = chart.bottom() - chart.height() * (mmHg - low) / (high - low);
        p.drawLine(QPointF(chart.left(), y), QPointF(chart.right(), y));
        p.setFont(font(10));
        p.drawText(QPointF(chart.right() + 6, y + 4), QString::number(mmHg));
    }
    const QPainterPath sys = curvePath(chart, systolicAt, low, high);
    const QPainterPath dia = curvePath(chart, diastolicAt, low, high);
    QPainterPath band = sys;
    band.connectPath(dia.toReversed());
    band.closeSubpath();
    QLinearGradient fill(0, chart.top(), 0, chart.bottom());
    fill.setColorAt(
        0, QColor(palette.accent.red(), palette.accent.green(), palette.accent.blue(), 90));
    fill.setColorAt(1, QColor(255, 255, 255, 30));
    p.fillPath(band, fill);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette.accent.lighter(115), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(sys);
    p.setPen(QPen(QColor(255, 255, 255, 230), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(dia);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.5, Qt::DotLine));
    p.drawPath(curvePath(chart, pulseAt, low, high));
    // Measurement points every 30 minutes by day, every hour by night.
    p.setPen(Qt::NoPen);
    for (double hour = 0; hour <= 24.0; hour += (hour >= 14 && hour < 22) ? 1.0 : 0.5) {
        const double x = chart.left() + chart.width() * hour / 24.0;
        for (double value : {systolicAt(hour), diastolicAt(hour)}) {
            const double y = chart.bottom() - chart.height() * (value - low) / (high - low);
            p.setBrush(QColor(255, 255, 255, 235));
            p.drawEllipse(QPointF(x, y), 2.6, 2.6);
        }
    }
    p.setPen(QColor(255, 255, 255, 120));
    p.setFont(font(10));
    for (int hour = 0; hour <= 24; hour += 4) {
        const double x = chart.left() + chart.width() * hour / 24.0;
        p.drawText(QRectF(x - 20, chart.bottom() + 14, 40, 14), Qt::AlignCenter,
                   QStringLiteral("%1:00").arg((hour + 8) % 24, 2, 10, QLatin1Char('0')));
    }

    // The name.
    drawEmblem(p, QPointF(118, 232), 62, palette);
    p.setPen(QColor(255, 255, 255));
    p.setFont(font(50, QFont::Bold));
    p.drawText(QPointF(44, 360), QStringLiteral("Diurna"));
    // The program's name only: the main window is shown in every language, so the picture
    // carries no words of one.
    p.setPen(QPen(palette.accent, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(47, 384), QPointF(137, 384));
    return image;
}

QImage splash(const Palette& palette) {
    QImage image(500, 375, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient paper(0, 0, 0, image.height());
    paper.setColorAt(0, QColor(255, 255, 255));
    paper.setColorAt(0.7, palette.light);
    paper.setColorAt(1, palette.light.darker(108));
    p.fillRect(image.rect(), paper);
    // A fine rule under the version lines.
    p.setPen(QPen(palette.accent, 2));
    p.drawLine(QPointF(380, 86), QPointF(480, 86));
    // The wave of the night dip, from left to right under the name.
    QPainterPath wave;
    wave.moveTo(0, 300);
    wave.cubicTo(120, 255, 190, 250, 260, 290);
    wave.cubicTo(330, 330, 420, 310, 500, 270);
    wave.lineTo(500, 375);
    wave.lineTo(0, 375);
    wave.closeSubpath();
    QLinearGradient waveFill(0, 250, 0, 375);
    waveFill.setColorAt(0, palette.mid);
    waveFill.setColorAt(1, palette.deep);
    p.fillPath(wave, waveFill);
    QPainterPath crest;
    crest.moveTo(0, 300);
    crest.cubicTo(120, 255, 190, 250, 260, 290);
    crest.cubicTo(330, 330, 420, 310, 500, 270);
    p.setPen(QPen(palette.accent, 4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(crest);

    drawEmblem(p, QPointF(110, 150), 70, palette);
    p.setPen(palette.deep);
    p.setFont(font(54, QFont::Bold));
    p.drawText(QPointF(200, 172), QStringLiteral("Diurna"));
    // Like the main window's picture, the splash and the about box are shown in every language:
    // the window writes its own words over the picture, in the program's language.
    return image;
}

// Report header pictures: printed on white paper, so they are drawn on white.
QImage reportLeft(const Palette& palette) {
    QImage image(360, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawEmblem(p, QPointF(60, 60), 46, palette);
    p.setPen(palette.deep);
    p.setFont(font(40, QFont::Bold));
    p.drawText(QPointF(122, 70), QStringLiteral("Diurna"));
    // The name only: reports are printed in the program's language.
    return image;
}

QImage reportRight(const Palette& palette) {
    QImage image(360, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF chart(20, 18, 320, 84);
    p.setPen(QPen(palette.light.darker(115), 1));
    for (int i = 0; i <= 12; ++i)
        p.drawLine(QPointF(chart.left() + i * chart.width() / 12, chart.top()),
                   QPointF(chart.left() + i * chart.width() / 12, chart.bottom()));
    p.fillRect(QRectF(chart.left() + chart.width() * 14 / 24, chart.top(), chart.width() * 8 / 24,
                      chart.height()),
               QColor(palette.mid.red(), palette.mid.green(), palette.mid.blue(), 28));
    p.setPen(QPen(palette.mid, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curvePath(chart, systolicAt, 50, 160));
    p.setPen(QPen(palette.accent.darker(110), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curvePath(chart, diastolicAt, 50, 160));
    return image;
}

QImage icon() {
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette& palette = kPalettes[1];
    p.setPen(Qt::NoPen);
    p.setBrush(palette.deep);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 48, 48);
    drawEmblem(p, QPointF(128, 128), 92, palette);
    return image;
}

// 24 x 24 list pictures; white is the transparent colour of the list.
QImage statePicture(char state) {
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor teal(0x1b, 0x6f, 0x6a), orange(0xe0, 0x80, 0x2a), green(0x2e, 0x8b, 0x3e);
    if (state == 'L') {
        // Programmed: a protocol sent down to the monitor.
        p.setPen(QPen(teal.darker(130), 1.5));
        p.setBrush(QColor(0xd8, 0xea, 0xe8));
        p.drawRoundedRect(QRectF(4.5, 11.5, 15, 10), 2, 2);
        p.setBrush(teal.darker(130));
        p.drawRect(QRectF(7, 14, 10, 3));
        p.setPen(QPen(teal, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(12, 1.5), QPointF(12, 9));
        p.drawLine(QPointF(8.5, 5.5), QPointF(12, 9));
        p.drawLine(QPointF(15.5, 5.5), QPointF(12, 9));
        return image;
    }
    // Downloaded (open) and closed: a small chart of the results.
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    p.setBrush(QColor(0xfb, 0xfb, 0xf6));
    p.drawRect(QRectF(2.5, 2.5, 19, 19));
    QPainterPath trace;
    trace.moveTo(4, 15);
    trace.lineTo(8, 9);
    trace.lineTo(11, 12);
    trace.lineTo(15, 6);
    trace.lineTo(20, 10);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(state == 'F' ? orange : teal, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(trace);
    if (state == 'Z') {
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        p.drawEllipse(QPointF(17, 17), 6, 6);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(14, 17), QPointF(16.3, 19.3));
        p.drawLine(QPointF(16.3, 19.3), QPointF(20.2, 14.6));
    } else {
        p.setPen(QPen(orange.darker(120), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(15, 21), QPointF(21, 15)); // a pencil stroke: still being worked on
        p.setPen(QPen(orange, 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(16.5, 19.5), QPointF(20, 16));
    }
    return image;
}

bool save(const QImage& image, const QString& path, const char* format, int quality = -1) {
    if (image.save(path, format, quality))
        return true;
    std::fprintf(stderr, "diurna-pictures: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Text needs the font machinery of a GUI application, but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: diurna-pictures brand|states DIR | icon FILE\n");
        return 2;
    }
    const QString& what = args[0];
    const QString& target = args[1];
    if (what == QLatin1String("icon"))
        return save(icon(), target, "PNG") ? 0 : 1;
    if (!QDir().mkpath(target)) {
        std::fprintf(stderr, "diurna-pictures: cannot create %s\n", qPrintable(target));
        return 1;
    }
    bool ok = true;
    if (what == QLatin1String("brand")) {
        for (int brand = 0; brand < 3; ++brand) {
            const Palette& palette = kPalettes[brand];
            const QImage pictures[] = {background(palette), splash(palette), reportLeft(palette),
                                       reportRight(palette)};
            for (int i = 0; i < 4; ++i)
                ok = save(pictures[i], target + QStringLiteral("/KEP%1.jpg").arg(brand * 4 + i + 1),
                          "JPEG", 92) &&
                     ok;
        }
    } else if (what == QLatin1String("states")) {
        ok = save(statePicture('F'), target + QStringLiteral("/EredFoly.bmp"), "BMP") && ok;
        ok = save(statePicture('L'), target + QStringLiteral("/Lekuldott.bmp"), "BMP") && ok;
        ok = save(statePicture('Z'), target + QStringLiteral("/EredLezart.bmp"), "BMP") && ok;
    } else {
        std::fprintf(stderr, "usage: diurna-pictures brand|states DIR | icon FILE\n");
        return 2;
    }
    return ok ? 0 : 1;
}
