#pragma once
// Reading back the SVG documents the program writes, for tests: the elements in document order
// with their attributes, or the parser's error.

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QXmlStreamReader>
#include <vector>

namespace kurvolant::test {

struct SvgElement {
    QString name;
    QString namespace_uri;
    QXmlStreamAttributes attributes;
    QString text;  // character data directly inside it

    QString Attr(const char* attr) const {
        return attributes.value(QLatin1String(attr)).toString();
    }
    double Num(const char* attr) const { return Attr(attr).toDouble(); }
};

struct SvgDoc {
    std::vector<SvgElement> elements;  // empty when the document is not well-formed
    QString error;

    // Elements of that name, or the one with that id ("#id").
    std::vector<const SvgElement*> All(const QString& key) const {
        std::vector<const SvgElement*> out;
        for (const SvgElement& e : elements) {
            if (key.startsWith('#') ? e.Attr("id") == key.mid(1) : e.name == key) out.push_back(&e);
        }
        return out;
    }
    const SvgElement* One(const QString& key) const {
        const auto all = All(key);
        return all.size() == 1 ? all.front() : nullptr;
    }
};

inline SvgDoc ReadSvg(const QByteArray& bytes) {
    SvgDoc doc;
    QXmlStreamReader xml(bytes);
    std::vector<std::size_t> open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            open.push_back(doc.elements.size());
            doc.elements.push_back(
                {xml.name().toString(), xml.namespaceUri().toString(), xml.attributes(), {}});
        } else if (xml.isEndElement()) {
            open.pop_back();
        } else if (xml.isCharacters() && !xml.isWhitespace() && !open.empty()) {
            doc.elements[open.back()].text += xml.text();
        }
    }
    if (xml.hasError()) {
        doc.error = xml.errorString();
        doc.elements.clear();
    }
    return doc;
}

// The "x,y x,y ..." list of a polyline.
inline std::vector<QPointF> PolylinePoints(const QString& points) {
    std::vector<QPointF> out;
    for (const QString& pair : points.split(' ', Qt::SkipEmptyParts)) {
        const QStringList xy = pair.split(',');
        if (xy.size() == 2) out.emplace_back(xy[0].toDouble(), xy[1].toDouble());
    }
    return out;
}

}  // namespace kurvolant::test
