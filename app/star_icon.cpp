#include "app/star_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kurvolant {
namespace {

constexpr int kSize = 64;
constexpr int kPoints = 5;
constexpr double kOuterRadius = 30.5;
// Slightly fuller than the regular star's 0.382, which reads thin at icon size.
constexpr double kInnerRadius = 0.42 * kOuterRadius;
// Height of the centre above the flat outline, in pixels; sets how strongly the facets differ.
constexpr double kApexHeight = 14.0;

struct Vec3 {
    double x, y, z;
};

Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 Normalized(Vec3 v) {
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / n, v.y / n, v.z / n};
}

double Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Brightness 0 (shaded) .. 1 (lit) onto a dark-to-light orange ramp.
QColor Orange(double brightness) {
    struct Stop {
        double at;
        QColor color;
    };
    static const std::array<Stop, 3> kRamp{
        {{0.0, QColor(184, 70, 0)}, {0.5, QColor(250, 145, 22)}, {1.0, QColor(255, 208, 110)}}};
    const double b = std::clamp(brightness, 0.0, 1.0);
    const Stop& lo = b <= kRamp[1].at ? kRamp[0] : kRamp[1];
    const Stop& hi = b <= kRamp[1].at ? kRamp[1] : kRamp[2];
    const double f = (b - lo.at) / (hi.at - lo.at);
    auto mix = [f](int a, int c) { return static_cast<int>(std::lround(a + f * (c - a))); };
    return QColor(mix(lo.color.red(), hi.color.red()), mix(lo.color.green(), hi.color.green()),
                  mix(lo.color.blue(), hi.color.blue()));
}

}  // namespace

QImage MakeStarIcon() {
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    // The star reaches R above its centre but only R cos 36 below; shift it down to balance.
    const double drop = kOuterRadius * (1.0 - std::cos(std::numbers::pi / 5)) / 2;
    const QPointF centre(kSize / 2.0, kSize / 2.0 + drop);

    // Outline vertices alternate tip, notch, tip, ... starting with the top tip.
    std::array<QPointF, 2 * kPoints> outline;
    for (int i = 0; i < 2 * kPoints; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / kPoints;
        const double r = i % 2 == 0 ? kOuterRadius : kInnerRadius;
        outline[i] = centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    const QPolygonF star(QList<QPointF>(outline.begin(), outline.end()));

    // Facet i spans the centre and outline vertices i, i+1: one half of a point, split along
    // the ridge from the centre to its tip. Shade each by its slope towards an upper-left light.
    const Vec3 light = Normalized({-1.0, -1.3, 1.6});
    std::array<double, 2 * kPoints> shade;
    for (int i = 0; i < 2 * kPoints; ++i) {
        const QPointF a = outline[i] - centre;
        const QPointF b = outline[(i + 1) % (2 * kPoints)] - centre;
        Vec3 n = Normalized(Cross({a.x(), a.y(), -kApexHeight}, {b.x(), b.y(), -kApexHeight}));
        if (n.z < 0) n = {-n.x, -n.y, -n.z};
        shade[i] = Dot(n, light);
    }
    const auto [lo, hi] = std::minmax_element(shade.begin(), shade.end());
    const double lowest = *lo;
    const double span = *hi - *lo;

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A mid-tone base under the facets, so their antialiased seams blend into orange, not into
    // the transparent background.
    p.setBrush(Orange(0.5));
    p.drawPolygon(star);
    for (int i = 0; i < 2 * kPoints; ++i) {
        p.setBrush(Orange((shade[i] - lowest) / span));
        const QPointF facet[] = {centre, outline[i], outline[(i + 1) % (2 * kPoints)]};
        p.drawPolygon(facet, 3);
    }
    QPen edge(QColor(150, 62, 0), 1.2);
    edge.setJoinStyle(Qt::MiterJoin);
    p.setPen(edge);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(star);
    p.end();
    return image;
}

QIcon AppIcon() {
    return QIcon(QPixmap::fromImage(MakeStarIcon()));
}

}  // namespace kurvolant
