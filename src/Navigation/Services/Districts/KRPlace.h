#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class KRPlace;
using KRPlacePtr = std::shared_ptr<KRPlace>;

// One node of the district tree: an area's name, id and level (1 province, 2 city,
// 3 county, 0 not set) and the places one level down.
class KRPlace
{
public:
    KRPlace() = default;
    KRPlace(qint64 index, const QString &name, quint32 districtLevel = 0)
        : m_name(name), m_index(index), m_districtLevel(districtLevel)
    {
    }
    static KRPlacePtr initWithIndex(qint64 index, const QString &name, quint32 districtLevel = 0)
    {
        return std::make_shared<KRPlace>(index, name, districtLevel);
    }

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    quint32 districtLevel() const { return m_districtLevel; }
    void setDistrictLevel(quint32 level) { m_districtLevel = level; }
    const std::optional<QList<KRPlacePtr>> &childItems() const { return m_childItems; }
    void setChildItems(const std::optional<QList<KRPlacePtr>> &children) { m_childItems = children; }

    // The name and index only: no level, no children.
    KRPlacePtr copy() const { return std::make_shared<KRPlace>(m_index, m_name); }
    bool isEqual(const KRPlace *other) const { return other && other->m_name == m_name && other->m_index == m_index; }
    QString description() const { return QStringLiteral("%1 - %2").arg(m_index).arg(m_name); }

private:
    QString m_name;
    qint64 m_index = 0;
    quint32 m_districtLevel = 0;
    std::optional<QList<KRPlacePtr>> m_childItems;
};
