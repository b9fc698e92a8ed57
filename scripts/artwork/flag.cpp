// Window and desktop icon: a US flag waving from a pole, drawn anew for each size.
#include "artwork.h"
#include "paint.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QtMath>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

// The design is laid out on the 32 px icon; other sizes scale it by size / 32.
constexpr double DesignSize = 32.0;
constexpr int Scale = 16;   // flat flag resolution per icon pixel
constexpr int Samples = 8;  // warp samples per icon pixel each way

// Pole and cloth geometry in design pixels.
constexpr double PoleLeft = 2.0;
constexpr double PoleWidth = 2.0;
constexpr double PoleTop = 4.0;
constexpr double PoleBottom = 31.0;
constexpr double KnobCentre = 3.0;  // both x and y
constexpr double KnobRadius = 1.9;
constexpr double ClothTop = 6.0;
constexpr double ClothLength = 25.5;
constexpr double ClothHeight = 17.0;
constexpr double CantonWidth = 11.0;
constexpr double WaveLength = 15.0;

const QColor Red(200, 24, 48);
const QColor White(255, 255, 255);
const QColor Blue(28, 42, 120);
const QRgb DotStar = qRgba(236, 238, 250, 255);
const QColor RimColour(40, 10, 20);
constexpr double RimOpacity = 0.55;

enum class Stars {
    Dots,   // single pixels: smoothing would turn stars this small into a grey haze
    Fifty,  // the real field of fifty, for sizes with room for star shapes
};

// Dot stars: staggered rows, in icon pixels from the canton's top left corner.
struct DotGrid {
    int rows;
    double firstU;
    double firstV;
    double pitch;  // between dots in a row; odd rows start half a pitch further in
};

struct Style {
    int size;
    int stripes;
    bool pixelGrid;  // stripes, edges and wave steps on whole pixels: crisp at small sizes
    Stars stars;
    DotGrid dots;  // used with Stars::Dots
};

// The freedesktop hicolor sizes. Small icons lose stripes so the rest stay readable.
constexpr Style Styles[] = {
    {16, 5, true, Stars::Dots, {2, 1.0, 1.0, 2.0}},
    {22, 7, true, Stars::Dots, {3, 1.0, 1.0, 2.0}},
    {24, 7, true, Stars::Dots, {3, 1.0, 1.0, 2.0}},
    {32, 9, true, Stars::Dots, {4, 1.5, 1.5, 3.0}},
    {48, 13, true, Stars::Dots, {4, 1.5, 1.5, 3.0}},
    {64, 13, true, Stars::Dots, {5, 2.0, 2.0, 4.0}},
    {128, 13, false, Stars::Fifty, {}},
    {256, 13, false, Stars::Fifty, {}},
};

// One style's layout in icon pixels.
struct Geometry {
    const Style& style;
    double k;  // icon pixels per design pixel
    QRectF pole;
    QPointF knob;
    double knobRadius;
    double left;
    double top;
    double length;
    double stripe;
    double height;
    double cantonWidth;
    double cantonHeight;
};

Geometry layout(const Style& style) {
    const double k = style.size / DesignSize;
    const auto place = [&style](double v) { return style.pixelGrid ? std::round(v) : v; };
    const double poleLeft = place(PoleLeft * k);
    const double poleWidth = std::max(1.0, place(PoleWidth * k));
    const QRectF pole(poleLeft, place(PoleTop * k), poleWidth,
                      place(PoleBottom * k) - place(PoleTop * k));
    const double stripe = style.pixelGrid
                              ? std::max(1.0, std::round(ClothHeight * k / style.stripes))
                              : ClothHeight * k / style.stripes;
    // The canton reaches down to the bottom of the middle stripe, a red one.
    const int cantonStripes = (style.stripes + 1) / 2;
    return Geometry{style,
                    k,
                    pole,
                    QPointF(pole.center().x(), KnobCentre * k),
                    KnobRadius * k,
                    pole.right(),
                    place(ClothTop * k),
                    place(ClothLength * k),
                    stripe,
                    stripe * style.stripes,
                    place(CantonWidth * k),
                    stripe * cantonStripes};
}

double waveAngle(const Geometry& g, double u) { return 2 * M_PI * u / (WaveLength * g.k) - 0.4; }

// How far the cloth is pushed down at distance u from the pole.
double waveOffset(const Geometry& g, double u) {
    // The wave grows towards the free end, which droops a little.
    const double t = u / g.length;
    return g.k * ((0.4 + 1.7 * t) * std::sin(waveAngle(g, u)) + 1.2 * t);
}

// On the pixel grid each icon column of cloth moves as one by whole pixels, so stripes keep
// hard edges: u is taken at the column's centre and the drop is rounded.
double columnU(const Geometry& g, double u) {
    return g.style.pixelGrid ? std::floor(g.left + u) + 0.5 - g.left : u;
}

double clothDrop(const Geometry& g, double u) {
    const double drop = waveOffset(g, columnU(g, u));
    return g.style.pixelGrid ? std::round(drop) : drop;
}

// The real canton's field of fifty: nine staggered rows of six and five. Centres are in
// cloth coordinates: u along from the pole, v down from the top edge.
std::vector<QPointF> fiftyStars(const Geometry& g) {
    const double dx = g.cantonWidth / 12;
    const double dy = g.cantonHeight / 10;
    std::vector<QPointF> centres;
    for (int row = 0; row < 9; ++row) {
        const int count = row % 2 == 0 ? 6 : 5;
        for (int i = 0; i < count; ++i)
            centres.emplace_back(dx * (2 * i + 1 + row % 2), dy * (row + 1));
    }
    return centres;
}

// A star is 0.0616 of the flag's height across.
double starRadius(const Geometry& g) { return 0.0308 * g.height; }

QImage flatCloth(const Geometry& g) {
    QImage flat(int(std::ceil(g.length * Scale)), int(std::ceil(g.height * Scale)),
                QImage::Format_ARGB32_Premultiplied);
    flat.fill(White);
    QPainter p(&flat);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(Scale, Scale);
    p.setPen(Qt::NoPen);

    for (int i = 0; i < g.style.stripes; i += 2)
        p.fillRect(QRectF(0, i * g.stripe, g.length, g.stripe), Red);
    p.fillRect(QRectF(0, 0, g.cantonWidth, g.cantonHeight), Blue);

    if (g.style.stars == Stars::Fifty) {
        p.setBrush(White);
        for (const QPointF& centre : fiftyStars(g)) p.drawPath(starPath(centre, starRadius(g)));
    }
    return flat;
}

// How lit the cloth is at distance u from the pole: folds facing up catch the light.
double lightAt(const Geometry& g, double u) {
    const double t = u / g.length;
    return 1.0 + 0.30 * std::cos(waveAngle(g, u)) * (0.5 + t) - 0.10 * t;
}

std::optional<WarpSample> clothAt(const Geometry& g, QPointF at) {
    const double u = at.x() - g.left;
    if (u < 0 || u >= g.length) return std::nullopt;
    const double v = at.y() - g.top - clothDrop(g, u);
    if (v < 0 || v >= g.height) return std::nullopt;
    return WarpSample{QPointF(u * Scale, v * Scale), lightAt(g, columnU(g, u))};
}

int rimRadius(const Geometry& g) { return std::max(1, int(g.k / 2)); }

void paintPole(QPainter& p, const Geometry& g) {
    QLinearGradient metal(g.pole.left(), 0, g.pole.right(), 0);
    metal.setColorAt(0.0, QColor(220, 220, 214));
    metal.setColorAt(1.0, QColor(112, 108, 100));
    p.fillRect(g.pole, metal);
    QRadialGradient knob(g.knob + QPointF(-0.6, -0.8) * g.k, 2.4 * g.k);
    knob.setColorAt(0.0, QColor(255, 236, 150));
    knob.setColorAt(1.0, QColor(176, 124, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(knob);
    p.drawEllipse(g.knob, g.knobRadius, g.knobRadius);
}

void placeDots(QImage& icon, const Geometry& g) {
    const DotGrid& d = g.style.dots;
    for (int row = 0; row < d.rows; ++row) {
        const double v = d.firstV + row * (g.cantonHeight - d.firstV) / d.rows;
        for (double u = d.firstU + (row % 2) * d.pitch / 2; u <= g.cantonWidth - 0.5;
             u += d.pitch) {
            const int x = int(g.left + u);
            const int y = int(std::floor(g.top + v + clothDrop(g, u)));
            icon.setPixel(x, y, DotStar);
        }
    }
}

QImage drawFlag(const Style& style) {
    const Geometry g = layout(style);
    const int size = style.size;

    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    paintPole(p, g);

    const QImage cloth =
        warp(flatCloth(g), QSize(size, size), Samples, [&g](QPointF at) { return clothAt(g, at); });

    // A faint dark rim keeps the cloth's edge crisp on light backgrounds.
    QImage rim = cloth;
    {
        QPainter r(&rim);
        r.setCompositionMode(QPainter::CompositionMode_SourceIn);
        r.fillRect(rim.rect(), RimColour);
    }
    boxBlur(rim, rimRadius(g), 1);
    p.setOpacity(RimOpacity);
    p.drawImage(0, 0, rim);
    p.setOpacity(1.0);
    p.drawImage(0, 0, cloth);
    p.end();

    if (style.stars == Stars::Dots) placeDots(icon, g);
    return icon.convertToFormat(QImage::Format_ARGB32);
}

// The vector flag follows the largest raster one.
const Style& VectorStyle = Styles[std::size(Styles) - 1];
constexpr int VectorSteps = 64;  // straight pieces along the cloth's whole length
// Mean per-channel difference allowed between the vector and the raster flag: the vector one
// lights the cloth by overlays instead of per pixel and draws no pixel sampling.
constexpr double VectorTolerance = 8.0;

// The waved cloth between depths v0 and v1 below its top edge and distances u0 and u1 from
// the pole, the way the raster icons' resampling shifts it.
QPainterPath clothBand(const Geometry& g, double u0, double u1, double v0, double v1) {
    const int steps = std::max(2, int(std::ceil(VectorSteps * (u1 - u0) / g.length)));
    const auto at = [&g](double u, double v) {
        return QPointF(g.left + u, g.top + v + waveOffset(g, u));
    };
    QPainterPath path;
    path.moveTo(at(u0, v0));
    for (int i = 1; i <= steps; ++i) path.lineTo(at(u0 + (u1 - u0) * i / steps, v0));
    for (int i = steps; i >= 0; --i) path.lineTo(at(u0 + (u1 - u0) * i / steps, v1));
    path.closeSubpath();
    return path;
}

// The flag as paths and gradients, for any painter.
void paintVectorFlag(QPainter& p, const Geometry& g) {
    p.setRenderHint(QPainter::Antialiasing);
    paintPole(p, g);

    const QPainterPath cloth = clothBand(g, 0, g.length, 0, g.height);
    // A thin line in place of the raster icons' blurred rim: half of it shows outside.
    QColor rim = RimColour;
    rim.setAlphaF(RimOpacity / 2);
    p.setPen(QPen(rim, rimRadius(g), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cloth);

    p.setPen(Qt::NoPen);
    p.setBrush(White);
    p.drawPath(cloth);
    p.setBrush(Red);
    for (int i = 0; i < g.style.stripes; i += 2)
        p.drawPath(clothBand(g, 0, g.length, i * g.stripe, (i + 1) * g.stripe));
    p.setBrush(Blue);
    p.drawPath(clothBand(g, 0, g.cantonWidth, 0, g.cantonHeight));

    p.setBrush(White);
    for (const QPointF& c : fiftyStars(g)) {
        const QPointF centre(g.left + c.x(), g.top + c.y() + waveOffset(g, c.x()));
        p.drawPath(starPath(centre, starRadius(g)));
    }

    // Light and shade laid over the cloth: dark where the raster icons scale colours down,
    // a weaker white where they scale them up.
    QLinearGradient light(g.left, 0, g.left + g.length, 0);
    for (int i = 0; i <= VectorSteps; ++i) {
        const double gain = lightAt(g, g.length * i / VectorSteps);
        QColor tone = gain < 1 ? QColor(0, 0, 0) : QColor(255, 255, 255);
        tone.setAlphaF(gain < 1 ? 1 - gain : (gain - 1) / 2);
        light.setColorAt(double(i) / VectorSteps, tone);
    }
    p.setBrush(light);
    p.drawPath(cloth);
}

bool writeVectorFlag(const QString& path, const QImage& raster) {
    const Geometry g = layout(VectorStyle);
    const QRect box(0, 0, VectorStyle.size, VectorStyle.size);
    {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(box.size());
        svg.setViewBox(box);
        svg.setResolution(96);
        svg.setTitle(QStringLiteral("Quindor"));
        svg.setDescription(QStringLiteral("US flag waving from a pole"));
        QPainter p(&svg);
        paintVectorFlag(p, g);
    }

    // Read it back: it must show the same picture as the raster icon of its size.
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: not readable as SVG\n", qPrintable(path));
        return false;
    }
    QImage drawn(box.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    {
        QPainter p(&drawn);
        renderer.render(&p);
    }
    // Compared where either picture has anything, so the empty corners do not water it down.
    double difference = 0;
    int pixels = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = drawn.pixel(x, y);
            const QRgb b = raster.pixel(x, y);
            if (qAlpha(a) == 0 && qAlpha(b) == 0) continue;
            ++pixels;
            difference += std::abs(qAlpha(a) - qAlpha(b)) + std::abs(qRed(a) - qRed(b)) +
                          std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    }
    const double mean = pixels == 0 ? 255.0 : difference / (4.0 * pixels);
    std::printf("icons/flag.svg: mean difference from the %d px icon %.2f of 255 over %d pixels\n",
                VectorStyle.size, mean, pixels);
    if (mean > VectorTolerance) {
        std::fprintf(stderr, "icons/flag.svg: too far from the raster icon\n");
        return false;
    }
    return true;
}

}  // namespace

QImage flagIcon(int size) {
    for (const Style& style : Styles) {
        if (style.size == size) return drawFlag(style);
    }
    return {};
}

QList<int> flagIconSizes() {
    QList<int> sizes;
    for (const Style& style : Styles) sizes.append(style.size);
    return sizes;
}

// The web page's icons for home screens: opaque squares of the window's panel
// colour with the flag's square in the middle, as large as the shape the system
// cuts them to leaves whole.
namespace {

const QColor PanelColour(240, 240, 240);

QImage flagOnPanel(int size, double flagSide) {
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(PanelColour);
    QPainter p(&icon);
    p.translate((size - flagSide) / 2, (size - flagSide) / 2);
    p.scale(flagSide / VectorStyle.size, flagSide / VectorStyle.size);
    paintVectorFlag(p, layout(VectorStyle));
    return icon;
}

// An install icon may be cut to any shape inside the circle of 40 % of its side
// around its centre: the flag's square fits inside that circle.
constexpr double MaskableSafeRadius = 0.4;

QImage maskableFlagIcon(int size) {
    return flagOnPanel(size, 2 * MaskableSafeRadius * size / std::sqrt(2.0));
}

// iOS's home-screen icon (apple-touch-icon), 180 px for a 3x screen, which iOS
// cuts to a rounded square whose corners reach some 7 % of the side in along the
// diagonal; it shows black where the picture is transparent. The flag's square
// keeps a tenth of the side clear on every edge.
constexpr int TouchIconSize = 180;
constexpr double TouchIconMargin = 0.1;

QImage touchFlagIcon() {
    return flagOnPanel(TouchIconSize, (1 - 2 * TouchIconMargin) * TouchIconSize);
}

}  // namespace

bool writeFlagIcons(const QString& dir) {
    const QDir out(dir);
    if (!out.mkpath(QStringLiteral("icons"))) return false;
    bool ok = true;
    for (const int size : flagIconSizes()) {
        const QImage icon = flagIcon(size);
        const QString name = QStringLiteral("icons/flag-%1.png").arg(size);
        std::printf("%s %dx%d\n", qPrintable(name), icon.width(), icon.height());
        ok = icon.save(out.filePath(name), "PNG") && ok;
    }
    for (const int size : {192, 512}) {
        const QString name = QStringLiteral("icons/flag-maskable-%1.png").arg(size);
        std::printf("%s %dx%d\n", qPrintable(name), size, size);
        ok = maskableFlagIcon(size).save(out.filePath(name), "PNG") && ok;
    }
    const QString touchName = QStringLiteral("icons/flag-touch-%1.png").arg(TouchIconSize);
    std::printf("%s %dx%d\n", qPrintable(touchName), TouchIconSize, TouchIconSize);
    ok = touchFlagIcon().save(out.filePath(touchName), "PNG") && ok;
    return writeVectorFlag(out.filePath(QStringLiteral("icons/flag.svg")),
                           flagIcon(VectorStyle.size)) &&
           ok;
}
