// Small drawing helpers shared by the artwork writers.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>

#include <functional>
#include <optional>

// Five-pointed star, one point up, outer radius r.
QPainterPath starPath(QPointF centre, double r);

// Where an output point lands on a flat (unwaved) picture, and how lit it is.
struct WarpSample {
    QPointF source;  // in flat picture pixels
    double light;    // 1.0 = unchanged
};
using WarpMap = std::function<std::optional<WarpSample>(QPointF)>;

// Resamples `flat` through `map` with n x n samples per output pixel.
// Output points the map rejects stay transparent.
QImage warp(const QImage& flat, QSize size, int n, const WarpMap& map);

// Box blur of a premultiplied ARGB image, repeated `passes` times.
void boxBlur(QImage& image, int radius, int passes);

// Tight bounding box of pixels whose alpha is at least `minAlpha`.
QRect inkBounds(const QImage& image, int minAlpha);
