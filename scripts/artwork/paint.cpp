/*
 * Shape and pixel helpers for the artwork: a star outline, a resampler, a blur and a bounding-box
 * search. The resampler and the blur both work on premultiplied ARGB, where no colour channel may
 * exceed alpha, and their arithmetic keeps to that. The resampler returns a new image, while the
 * blur replaces its argument. Nothing is kept between calls.
 */
#include "paint.h"

#include <QtMath>

#include <algorithm>
#include <vector>

// Ten corners 36 degrees apart alternate between the outer and inner radius. The first angle is
// -90 degrees, which points up because y grows downwards.
QPainterPath starPath(QPointF centre, double r) {
    const double inner = r * 0.382;
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double radius = (i % 2 == 0) ? r : inner;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF p(centre.x() + radius * std::cos(angle),
                        centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

// Works backwards: each output pixel asks map where n x n points inside it come from, so the
// result has no holes however the cloth bends.
QImage warp(const QImage& flat, QSize size, int n, const WarpMap& map) {
    const QImage src = flat.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const double weight = 1.0 / (n * n);

    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            double a = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    const QPointF p(x + (sx + 0.5) / n, y + (sy + 0.5) / n);
                    const auto hit = map(p);
                    // A miss adds nothing but still counts in weight, which gives soft edges: with
                    // n = 8, 32 hits on opaque source out of 64 make alpha 128.
                    if (!hit) continue;
                    const int u = std::clamp(int(std::floor(hit->source.x())), 0, src.width() - 1);
                    const int v = std::clamp(int(std::floor(hit->source.y())), 0, src.height() - 1);
                    const QRgb c = src.pixel(u, v);
                    a += qAlpha(c);
                    r += qRed(c) * hit->light;
                    g += qGreen(c) * hit->light;
                    b += qBlue(c) * hit->light;
                }
            }
            const auto clampTo = [](double v, double hi) {
                return std::clamp(int(std::lround(v)), 0, int(hi));
            };
            // Light above 1 can push a colour past alpha, so alpha is settled first and then caps
            // the channels.
            const int alpha = clampTo(a * weight, 255);
            line[x] = qRgba(clampTo(r * weight, alpha), clampTo(g * weight, alpha),
                            clampTo(b * weight, alpha), alpha);
        }
    }
    return out;
}

void boxBlur(QImage& image, int radius, int passes) {
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();

    // One 1-D pass along a row or column, edges clamped.
    const auto pass = [&](int count, const std::function<QRgb&(int)>& at) {
        // Averages must come from the unblurred values, as at(i) overwrites the line in place.
        std::vector<QRgb> copy(count);
        for (int i = 0; i < count; ++i) copy[i] = at(i);
        const int span = 2 * radius + 1;
        for (int i = 0; i < count; ++i) {
            int s[4] = {0, 0, 0, 0};
            for (int k = -radius; k <= radius; ++k) {
                const QRgb c = copy[std::clamp(i + k, 0, count - 1)];
                s[0] += qAlpha(c);
                s[1] += qRed(c);
                s[2] += qGreen(c);
                s[3] += qBlue(c);
            }
            // All four sums are divided alike and rounded down, so colours stay within alpha.
            at(i) = qRgba(s[1] / span, s[2] / span, s[3] / span, s[0] / span);
        }
    };

    // Rows, then columns: together they average a square, at radius 1 one of 3 x 3 pixels.
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            pass(w, [line](int i) -> QRgb& { return line[i]; });
        }
        for (int x = 0; x < w; ++x) {
            pass(h, [&image, x](int i) -> QRgb& {
                return reinterpret_cast<QRgb*>(image.scanLine(i))[x];
            });
        }
    }
}

QRect inkBounds(const QImage& image, int minAlpha) {
    // Starts inside out, so the first match sets all four sides and right stays -1 if there is
    // none.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) < minAlpha) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    // Both corners are inclusive: a single matching pixel gives a 1 x 1 rectangle.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}
