// The header strip shown across the top of the main window.
#include "artwork.h"
#include "paint.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>

#include <cstdio>

namespace {

// Logical size; the @2x file has twice as many pixels each way.
constexpr int Width = 720;
constexpr int Height = 85;
constexpr int JpegQuality = 90;

// The window shows the year number at x = 381, baseline 71, in this font.
constexpr double YearLabelX = 381.0;
constexpr double Line2Baseline = 71.0;
constexpr int Line2PixelSize = 31;
// Right edge of the YEAR ink: one space before the year digits.
constexpr double YearInkRight = 375.0;

const QString Line1 = QStringLiteral("USA GREEN CARD LOTTERY");
const QString Line2 = QStringLiteral("DV PROGRAM YEAR");
const QString LastWord = QStringLiteral("YEAR");
const QString Brand = QStringLiteral("KORVAL");

const QColor FlagRed(178, 34, 52);
const QColor FlagWhite(250, 248, 242);
const QColor FlagBlue(40, 46, 100);
const QColor Gold(222, 184, 84);
const QColor DarkGold(128, 92, 28);

// Flag cloth ripple across the strip.
constexpr double WaveLength = 260.0;
constexpr double WavePhase = 0.8;
constexpr double WaveHeight = 2.4;
constexpr double Margin = 8.0;  // extra cloth above and below the strip
constexpr int FlatScale = 4;    // flat flag is drawn this much larger
constexpr double CantonWidth = 316.0;
constexpr int ShadowBlur = 1;  // box blur radius of the lettering shadow, logical pixels

// Outline of text[from, from + length) as Qt lays out the whole string,
// so kerning matches what a label in the window would show. Baseline at y = 0.
QPainterPath layoutPath(const QFont& font, const QString& text, int from = 0, int length = -1) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();

    QPainterPath path;
    const auto runs = length < 0 ? layout.glyphRuns() : layout.glyphRuns(from, length);
    for (const QGlyphRun& run : runs) {
        const QRawFont raw = run.rawFont();
        const auto glyphs = run.glyphIndexes();
        const auto positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            path.addPath(
                raw.pathForGlyph(glyphs[i]).translated(positions[i] - QPointF(0, line.ascent())));
    }
    return path;
}

double stripeHeight() { return Height / 13.0; }

// The unwaved flag: stripes repeat past the top and bottom edges.
QImage flatFlag(int scale) {
    const int s = FlatScale * scale;
    QImage flat(Width * s, int((Height + 2 * Margin) * s), QImage::Format_ARGB32_Premultiplied);
    flat.fill(FlagWhite);
    QPainter p(&flat);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    p.translate(0, Margin);
    p.setPen(Qt::NoPen);

    const double sh = stripeHeight();
    for (int i = -2; i < 15; ++i) {
        if (i % 2 == 0) p.fillRect(QRectF(0, i * sh, Width, sh), FlagRed);
    }

    const double cantonHeight = 7 * sh;
    p.fillRect(QRectF(0, -Margin, CantonWidth, cantonHeight + Margin), FlagBlue);

    // Staggered star field, as on the real canton but stretched to fit.
    p.setBrush(FlagWhite);
    constexpr int Rows = 5;
    const double dy = cantonHeight / Rows;
    const double dx = 15.0;
    for (int row = -1; row < Rows; ++row) {
        const double y = dy * (row + 0.5);
        const double offset = (row % 2 == 0) ? dx / 2 : 0.0;
        for (double x = dx / 2 + offset; x < CantonWidth - dx / 3; x += dx)
            p.drawPath(starPath(QPointF(x, y), 3.0));
    }
    return flat;
}

double waveAngle(double x) { return 2 * M_PI * x / WaveLength + WavePhase; }

// Draws an image made at device resolution one to one, whatever the painter's scale.
void drawDevicePixels(QPainter& p, const QImage& image) {
    p.save();
    p.resetTransform();
    p.drawImage(0, 0, image);
    p.restore();
}

// Images the lettering needs besides the banner itself, in device pixels.
QImage deviceLayer(int scale) {
    QImage layer(Width * scale, Height * scale, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

// `p` is scaled to logical pixels; the cloth is resampled per device pixel so it stays sharp.
void paintBackground(QPainter& p, int scale) {
    const QImage flat = flatFlag(scale);
    const double flatPerLogical = FlatScale * scale;
    const QImage cloth =
        warp(flat, QSize(Width * scale, Height * scale), 4,
             [scale, flatPerLogical](QPointF device) -> std::optional<WarpSample> {
                 const QPointF at = device / scale;
                 const double a = waveAngle(at.x());
                 const double fy = at.y() - WaveHeight * std::sin(a) + Margin;
                 // Folds facing up catch the light.
                 const double light = 1.0 + 0.16 * std::cos(a);
                 return WarpSample{QPointF(at.x() * flatPerLogical, fy * flatPerLogical), light};
             });
    drawDevicePixels(p, cloth);

    // Tone the cloth down so white lettering reads; lighter towards the right.
    QLinearGradient tone(0, 0, Width, 0);
    tone.setColorAt(0.00, QColor(8, 12, 36, 190));
    tone.setColorAt(0.68, QColor(8, 12, 36, 180));
    tone.setColorAt(0.80, QColor(8, 12, 36, 110));
    tone.setColorAt(0.90, QColor(8, 12, 36, 70));
    tone.setColorAt(1.00, QColor(8, 12, 36, 60));
    p.fillRect(QRect(0, 0, Width, Height), tone);

    // Soft light from above, shade at the bottom.
    QLinearGradient sheen(0, 0, 0, Height);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 40));
    sheen.setColorAt(0.35, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.75, QColor(0, 0, 0, 0));
    sheen.setColorAt(1.0, QColor(0, 0, 0, 90));
    p.fillRect(QRect(0, 0, Width, Height), sheen);

    // Thin gold rule along the bottom edge.
    p.fillRect(QRect(0, Height - 2, Width, 1), QColor(222, 184, 84, 150));
    p.fillRect(QRect(0, Height - 1, Width, 1), QColor(20, 16, 8, 200));
}

// Draws a white path with a soft dark shadow and a thin dark rim.
// `inkOnly`, if given, is a device-sized layer that receives the bare letters.
void paintLettering(QPainter& p, int scale, const QPainterPath& path, QImage* inkOnly) {
    QImage shadow = deviceLayer(scale);
    {
        QPainter s(&shadow);
        s.setRenderHint(QPainter::Antialiasing);
        s.scale(scale, scale);
        s.setPen(QPen(QColor(0, 0, 0, 255), 2.0));
        s.setBrush(QColor(0, 0, 0, 255));
        s.drawPath(path.translated(1.0, 1.5));
    }
    boxBlur(shadow, ShadowBlur * scale, 2);
    p.setOpacity(0.85);
    drawDevicePixels(p, shadow);
    p.setOpacity(1.0);

    p.setPen(QPen(QColor(6, 10, 30, 150), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(path);

    if (inkOnly) {
        QPainter ink(inkOnly);
        ink.setRenderHint(QPainter::Antialiasing);
        ink.scale(scale, scale);
        ink.setPen(Qt::NoPen);
        ink.setBrush(Qt::white);
        ink.drawPath(path);
    }
}

void paintEmblem(QPainter& p, QPointF c, double r) {
    p.save();
    p.setPen(Qt::NoPen);

    // Drop shadow.
    QRadialGradient drop(c + QPointF(0, 1.5), r + 3);
    drop.setColorAt(0.85, QColor(0, 0, 0, 120));
    drop.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setBrush(drop);
    p.drawEllipse(c + QPointF(0, 1.5), r + 3, r + 3);

    // Gold outer ring.
    QLinearGradient gold(c.x(), c.y() - r, c.x(), c.y() + r);
    gold.setColorAt(0.0, QColor(246, 220, 140));
    gold.setColorAt(0.5, Gold);
    gold.setColorAt(1.0, DarkGold);
    p.setBrush(gold);
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(96, 66, 18));
    p.drawEllipse(c, r - 2.2, r - 2.2);

    // Blue band with a ring of thirteen stars.
    const double band = r - 2.8;
    QRadialGradient blue(c + QPointF(-r / 3, -r / 3), r * 1.6);
    blue.setColorAt(0.0, QColor(58, 70, 140));
    blue.setColorAt(1.0, QColor(18, 24, 66));
    p.setBrush(blue);
    p.drawEllipse(c, band, band);
    const double inner = r * 0.62;
    p.setBrush(QColor(250, 246, 230));
    const double starRing = (band + inner) / 2;
    for (int i = 0; i < 13; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / 13;
        p.drawPath(starPath(c + QPointF(std::cos(a), std::sin(a)) * starRing, 2.1));
    }

    // Inner gold rim and ivory field.
    p.setBrush(gold);
    p.drawEllipse(c, inner, inner);
    QRadialGradient ivory(c + QPointF(-inner / 3, -inner / 3), inner * 1.5);
    ivory.setColorAt(0.0, QColor(255, 253, 244));
    ivory.setColorAt(1.0, QColor(222, 212, 186));
    p.setBrush(ivory);
    p.drawEllipse(c, inner - 1.4, inner - 1.4);

    // Shield: blue chief over red and white pales.
    const double sw = inner * 0.95;
    const double top = c.y() - inner * 0.55;
    const double chief = inner * 0.34;
    const double bottom = c.y() + inner * 0.70;
    const double left = c.x() - sw / 2;
    QPainterPath shield;
    shield.moveTo(left, top);
    shield.lineTo(left + sw, top);
    shield.lineTo(left + sw, c.y() + inner * 0.18);
    shield.quadTo(left + sw, bottom - 2, c.x(), bottom);
    shield.quadTo(left, bottom - 2, left, c.y() + inner * 0.18);
    shield.closeSubpath();

    p.save();
    p.setClipPath(shield);
    p.fillRect(QRectF(left, top, sw, bottom - top), FlagWhite);
    constexpr int Pales = 7;
    const double pw = sw / Pales;
    for (int i = 0; i < Pales; i += 2)
        p.fillRect(QRectF(left + i * pw, top, pw, bottom - top), FlagRed);
    p.fillRect(QRectF(left, top, sw, chief), FlagBlue);
    p.setBrush(FlagWhite);
    for (int i = 0; i < 3; ++i)
        p.drawPath(starPath(QPointF(left + sw * (0.22 + 0.28 * i), top + chief * 0.55), 1.6));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(30, 30, 60), 1.0));
    p.drawPath(shield);

    // Star above the shield.
    p.setPen(Qt::NoPen);
    p.setBrush(DarkGold);
    p.drawPath(starPath(QPointF(c.x(), top - 3.6), 3.0));
    p.restore();
}

void paintBrand(QPainter& p, QPointF centre, double baseline) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(10);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2.0);
    QPainterPath path = layoutPath(f, Brand);
    const QRectF b = path.boundingRect();
    path.translate(centre.x() - b.center().x(), baseline);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 170));
    p.drawPath(path.translated(0.8, 1.0));
    p.setBrush(QColor(240, 214, 140));
    p.drawPath(path);
}

void report(const char* what, const QRectF& r) {
    std::printf("  %-22s x %.2f .. %.2f   y %.2f .. %.2f\n", what, r.left(), r.right(), r.top(),
                r.bottom());
}

void reportPixels(const char* what, const QRect& r) {
    std::printf("  %-22s columns %d .. %d   rows %d .. %d\n", what, r.left(), r.right(), r.top(),
                r.bottom());
}

// Draws the banner with `scale` device pixels per logical pixel and checks where YEAR ends.
bool writeBannerAt(const QString& path, const QString& masterPath, int scale) {
    QImage image(Width * scale, Height * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    paintBackground(p, scale);

    // Line 2 ends with YEAR so the window's year label completes it.
    QFont big(QStringLiteral("Liberation Serif"));
    big.setPixelSize(Line2PixelSize);
    QPainterPath line2 = layoutPath(big, Line2);
    QPainterPath year = layoutPath(big, Line2, Line2.lastIndexOf(LastWord), LastWord.size());
    const QPointF shift(YearInkRight - year.boundingRect().right(), Line2Baseline);
    line2.translate(shift);
    year.translate(shift);

    // Line 1 spans from line 2's left edge to where the year digits end.
    const double digitsRight =
        YearLabelX + QFontMetricsF(big).horizontalAdvance(QStringLiteral("2026"));
    QFont small(QStringLiteral("Liberation Serif"));
    small.setPixelSize(23);
    small.setBold(true);
    const double wanted = digitsRight - line2.boundingRect().left();
    const double spacing =
        (wanted - layoutPath(small, Line1).boundingRect().width()) / (Line1.size() - 1);
    small.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    QPainterPath line1 = layoutPath(small, Line1);
    line1.translate(line2.boundingRect().left() - line1.boundingRect().left(), 41.0);

    QImage ink = deviceLayer(scale);
    paintLettering(p, scale, line1, nullptr);
    paintLettering(p, scale, line2, &ink);

    const QPointF seal(37.5, 33.5);
    paintEmblem(p, seal, 29.5);
    paintBrand(p, seal, 79.0);
    p.end();

    const QString name = QFileInfo(path).fileName();
    std::printf("%s %dx%d, %d device pixel(s) per logical pixel\n", qPrintable(name), image.width(),
                image.height(), scale);
    std::printf("  font %s, line 2 pixel size %d, baseline y = %.1f (logical)\n",
                qPrintable(QFontInfo(big).family()), Line2PixelSize, Line2Baseline);
    report("line 1 outline", line1.boundingRect());
    report("line 2 outline", line2.boundingRect());
    report("YEAR outline", year.boundingRect());
    reportPixels("line 2 pixels (a>0)", inkBounds(ink, 1));
    reportPixels("line 2 pixels (a>=128)", inkBounds(ink, 128));
    QImage yearInk = deviceLayer(scale);
    {
        QPainter y(&yearInk);
        y.setRenderHint(QPainter::Antialiasing);
        y.scale(scale, scale);
        y.fillPath(year, Qt::white);
    }
    const QRect yearPixels = inkBounds(yearInk, 128);
    reportPixels("YEAR pixels (a>0)", inkBounds(yearInk, 1));
    reportPixels("YEAR pixels (a>=128)", yearPixels);
    std::printf("  gap from YEAR ink to year label (x = %.0f): %.2f logical px\n", YearLabelX,
                YearLabelX - year.boundingRect().right());

    // The window puts the year label at the same logical x at every scale, so YEAR's
    // solid ink must stop at the same logical x in every file.
    const int inkEnd = yearPixels.right() + 1;
    const int wantedEnd = int(std::lround(YearInkRight * scale));
    if (inkEnd != wantedEnd) {
        std::fprintf(stderr, "%s: YEAR ink ends at device x %d, not %d\n", qPrintable(name), inkEnd,
                     wantedEnd);
        return false;
    }

    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The lossless picture too, for the encoders of other formats.
    const bool master = masterPath.isEmpty() || rgb.save(masterPath, "PNG");
    return rgb.save(path, "JPG", JpegQuality) && master;
}

}  // namespace

bool writeBanner(const QString& dir, const QString& masterDir) {
    const QDir out(dir);
    const QDir masters(masterDir);
    const auto master = [&](const QString& name) {
        return masterDir.isEmpty() ? QString() : masters.filePath(name);
    };
    bool ok = writeBannerAt(out.filePath(QStringLiteral("banner.jpg")),
                            master(QStringLiteral("banner.png")), 1);
    ok = writeBannerAt(out.filePath(QStringLiteral("banner@2x.jpg")),
                       master(QStringLiteral("banner@2x.png")), 2) &&
         ok;
    return ok;
}
