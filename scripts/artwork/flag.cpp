// 32 x 32 window icon: a small US flag waving from a pole.
#include "artwork.h"
#include "paint.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

namespace {

constexpr int Size = 32;
constexpr int Scale = 16;  // flat flag resolution per icon pixel

// Cloth geometry in icon pixels.
constexpr double ClothLeft = 4.0;
constexpr double ClothTop = 6.0;
constexpr double ClothLength = 25.5;
constexpr double ClothHeight = 17.0;
constexpr int Stripes = 7;  // fewer than thirteen so they survive at this size

const QColor Red(200, 24, 48);
const QColor White(255, 255, 255);
const QColor Blue(28, 42, 120);

QImage flatCloth() {
    QImage flat(int(ClothLength * Scale), int(ClothHeight * Scale),
                QImage::Format_ARGB32_Premultiplied);
    flat.fill(White);
    QPainter p(&flat);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(Scale, Scale);
    p.setPen(Qt::NoPen);

    const double sh = ClothHeight / Stripes;
    for (int i = 0; i < Stripes; i += 2) p.fillRect(QRectF(0, i * sh, ClothLength, sh), Red);

    const double cw = 11.0;
    const double ch = 4 * sh;
    p.fillRect(QRectF(0, 0, cw, ch), Blue);
    return flat;
}

double waveAngle(double u) { return 2 * M_PI * u / 15.0 - 0.4; }

// How far the cloth is pushed down at distance u from the pole.
double waveOffset(double u) {
    // The wave grows towards the free end, which droops a little.
    const double t = u / ClothLength;
    return (0.4 + 1.7 * t) * std::sin(waveAngle(u)) + 1.2 * t;
}

std::optional<WarpSample> clothAt(QPointF at) {
    const double u = at.x() - ClothLeft;
    if (u < 0 || u >= ClothLength) return std::nullopt;
    const double t = u / ClothLength;
    const double angle = waveAngle(u);
    const double v = at.y() - ClothTop - waveOffset(u);
    if (v < 0 || v >= ClothHeight) return std::nullopt;
    const double light = 1.0 + 0.30 * std::cos(angle) * (0.5 + t) - 0.10 * t;
    return WarpSample{QPointF(u * Scale, v * Scale), light};
}

}  // namespace

bool writeFlagIcon(const QString& dir) {
    QImage icon(Size, Size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);

    // Pole with a gold finial.
    QLinearGradient metal(2, 0, 4, 0);
    metal.setColorAt(0.0, QColor(220, 220, 214));
    metal.setColorAt(1.0, QColor(112, 108, 100));
    p.fillRect(QRectF(2, 4, 2, 27), metal);
    QRadialGradient knob(QPointF(2.4, 2.2), 2.4);
    knob.setColorAt(0.0, QColor(255, 236, 150));
    knob.setColorAt(1.0, QColor(176, 124, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(knob);
    p.drawEllipse(QPointF(3.0, 3.0), 1.9, 1.9);

    const QImage cloth = warp(flatCloth(), QSize(Size, Size), 8, clothAt);

    // A faint dark rim keeps the cloth's edge crisp on light backgrounds.
    QImage rim = cloth;
    {
        QPainter r(&rim);
        r.setCompositionMode(QPainter::CompositionMode_SourceIn);
        r.fillRect(rim.rect(), QColor(40, 10, 20));
    }
    boxBlur(rim, 1, 1);
    p.setOpacity(0.55);
    p.drawImage(0, 0, rim);
    p.setOpacity(1.0);
    p.drawImage(0, 0, cloth);
    p.end();

    // Stars are single pixels: smoothing would turn them into a grey haze.
    const double sh = ClothHeight / Stripes;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const double u = 1.5 + col * 2.6 + (row % 2) * 1.3;
            if (u > 10.5) continue;
            const double v = 1.2 + row * (4 * sh - 1.2) / 4;
            const int x = int(ClothLeft + u);
            const int y = int(std::floor(ClothTop + v + waveOffset(u)));
            icon.setPixel(x, y, qRgba(236, 238, 250, 255));
        }
    }

    return icon.convertToFormat(QImage::Format_ARGB32)
        .save(QDir(dir).filePath(QStringLiteral("flag.png")), "PNG");
}
