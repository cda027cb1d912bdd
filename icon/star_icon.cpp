#include "icon/star_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QPolygonF>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace kurvolant {
namespace {

constexpr int kSize = 64;  // the design square; other sizes scale it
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

// The star in the 64-unit design square: everything each picture of it is drawn from.
struct Star {
    std::array<QPointF, 2 * kPoints> outline;  // tip, notch, tip, ... from the top tip
    QPointF centre;
    std::array<QColor, 2 * kPoints> facet;  // facet i spans centre, outline[i], outline[i + 1]
    QColor base;
    QColor edge;
    double edge_width;
};

Star DescribeStar() {
    Star star;
    // The star reaches R above its centre but only R cos 36 below; shift it down to balance.
    const double drop = kOuterRadius * (1.0 - std::cos(std::numbers::pi / 5)) / 2;
    star.centre = QPointF(kSize / 2.0, kSize / 2.0 + drop);

    for (int i = 0; i < 2 * kPoints; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / kPoints;
        const double r = i % 2 == 0 ? kOuterRadius : kInnerRadius;
        star.outline[i] = star.centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }

    // Facet i is one half of a point, split along the ridge from the centre to its tip. Shade
    // each by its slope towards an upper-left light.
    const Vec3 light = Normalized({-1.0, -1.3, 1.6});
    std::array<double, 2 * kPoints> shade;
    for (int i = 0; i < 2 * kPoints; ++i) {
        const QPointF a = star.outline[i] - star.centre;
        const QPointF b = star.outline[(i + 1) % (2 * kPoints)] - star.centre;
        Vec3 n = Normalized(Cross({a.x(), a.y(), -kApexHeight}, {b.x(), b.y(), -kApexHeight}));
        if (n.z < 0) n = {-n.x, -n.y, -n.z};
        shade[i] = Dot(n, light);
    }
    const auto [lo, hi] = std::minmax_element(shade.begin(), shade.end());
    const double lowest = *lo;
    const double span = *hi - *lo;
    for (int i = 0; i < 2 * kPoints; ++i) star.facet[i] = Orange((shade[i] - lowest) / span);

    // A mid-tone base under the facets, so their antialiased seams blend into orange, not into
    // the transparent background.
    star.base = Orange(0.5);
    star.edge = QColor(150, 62, 0);
    star.edge_width = 1.2;
    return star;
}

std::array<QPointF, 3> Facet(const Star& star, int i) {
    return {star.centre, star.outline[i], star.outline[(i + 1) % (2 * kPoints)]};
}

QString Points(std::span<const QPointF> points) {
    QStringList xy;
    for (const QPointF& p : points) {
        xy << QString::number(p.x(), 'f', 4) + "," + QString::number(p.y(), 'f', 4);
    }
    return xy.join(' ');
}

}  // namespace

QImage MakeStarIcon(int size) {
    const Star star = DescribeStar();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (size != kSize) p.scale(double(size) / kSize, double(size) / kSize);
    p.setPen(Qt::NoPen);
    p.setBrush(star.base);
    p.drawPolygon(star.outline.data(), static_cast<int>(star.outline.size()));
    for (int i = 0; i < 2 * kPoints; ++i) {
        p.setBrush(star.facet[i]);
        p.drawPolygon(Facet(star, i).data(), 3);
    }
    QPen edge(star.edge, star.edge_width);
    edge.setJoinStyle(Qt::MiterJoin);
    p.setPen(edge);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(star.outline.data(), static_cast<int>(star.outline.size()));
    p.end();
    return image;
}

QString StarSvg() {
    const Star star = DescribeStar();
    QString svg = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                      "viewBox=\"0 0 %1 %1\">\n")
                      .arg(kSize);
    const QString outline = Points(star.outline);
    svg +=
        QStringLiteral("  <polygon points=\"%1\" fill=\"%2\"/>\n").arg(outline, star.base.name());
    for (int i = 0; i < 2 * kPoints; ++i) {
        svg += QStringLiteral("  <polygon points=\"%1\" fill=\"%2\"/>\n")
                   .arg(Points(Facet(star, i)), star.facet[i].name());
    }
    // Qt's default miter limit (2, counted from the join in pen widths) is SVG's 4, counted
    // across the whole miter; the star's tips stay within it in both.
    svg += QStringLiteral(
               "  <polygon points=\"%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"%3\" "
               "stroke-linejoin=\"miter\" stroke-miterlimit=\"4\"/>\n"
               "</svg>\n")
               .arg(outline, star.edge.name(), QString::number(star.edge_width));
    return svg;
}

QIcon AppIcon() {
    QIcon icon;
    for (int size : kIconSizes) icon.addPixmap(QPixmap::fromImage(MakeStarIcon(size)));
    return icon;
}

}  // namespace kurvolant
