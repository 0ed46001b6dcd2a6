#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class KRMapSource;
using KRMapSourcePtr = std::shared_ptr<KRMapSource>;

// One base map the user can choose: a tile service addressed by a URL template, or one of
// the platform map's own map types (no template, tile size 0). Sources are shared by their
// users, so a change made through the catalogue is seen by every holder at once.
class KRMapSource
{
public:
    KRMapSource(); // a newly generated id
    explicit KRMapSource(const QString &uuid);

    QString uuid() const { return m_uuid; }
    void setUuid(const QString &uuid) { m_uuid = uuid; }
    QImage icon() const { return m_icon; }
    void setIcon(const QImage &icon) { m_icon = icon; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString sourceDescription() const { return m_sourceDescription; }
    void setSourceDescription(const QString &text) { m_sourceDescription = text; }
    QString tileUrlTemplate() const { return m_tileUrlTemplate; }
    void setTileUrlTemplate(const QString &urlTemplate) { m_tileUrlTemplate = urlTemplate; }
    double minZoomScale() const { return m_minZoomScale; }
    void setMinZoomScale(double zoom) { m_minZoomScale = zoom; }
    double maxZoomScale() const { return m_maxZoomScale; }
    void setMaxZoomScale(double zoom) { m_maxZoomScale = zoom; }
    quint32 coordinateSystem() const { return m_coordinateSystem; }
    void setCoordinateSystem(quint32 system) { m_coordinateSystem = system; }
    qint64 tileSize() const { return m_tileSize; }
    void setTileSize(qint64 size) { m_tileSize = size; }
    bool isSystemMapSource() const { return m_isSystemMapSource; }
    void setIsSystemMapSource(bool system) { m_isSystemMapSource = system; }

    // A user source without stored colours answers the defaults; a built-in answers none.
    std::optional<QColor> contourNorColor() const;
    void setContourNorColor(const std::optional<QColor> &color) { m_contourNorColor = color; }
    std::optional<QColor> contourHighLightColor() const;
    void setContourHighLightColor(const std::optional<QColor> &color) { m_contourHighLightColor = color; }
    std::optional<QColor> trackNetColor() const;
    void setTrackNetColor(const std::optional<QColor> &color) { m_trackNetColor = color; }

    // Sources are the same source when their ids are equal.
    bool isEqual(const KRMapSource *other) const;
    static QString nameOfCoordinateSystem(quint32 system);

    // A new source with its own generated id replaced by this one's, and every field copied.
    KRMapSourcePtr copy() const;
    void copyPropertiesFromSourceObject(const KRMapSource &source);

    QVariantMap encode() const;
    static KRMapSourcePtr decode(const QVariantMap &archive);

    static QString generateUUID();

private:
    QString m_uuid;
    QImage m_icon;
    QString m_name;
    QString m_sourceDescription;
    QString m_tileUrlTemplate;
    double m_minZoomScale = 1;
    double m_maxZoomScale = 23;
    quint32 m_coordinateSystem = 0;
    qint64 m_tileSize = 256;
    bool m_isSystemMapSource = false;
    std::optional<QColor> m_contourNorColor;
    std::optional<QColor> m_contourHighLightColor;
    std::optional<QColor> m_trackNetColor;
};
