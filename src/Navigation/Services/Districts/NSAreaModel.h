/*
 * Holds one level of the area tree at a time: children stay raw variants until a caller passes
 * each one's map to initWithDictinary().
 */
#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

// One area of the area tree. Its children stay the resource's dictionaries.
class NSAreaModel
{
public:
    static std::shared_ptr<NSAreaModel> initWithDictinary(const QVariantMap &dictionary);

    qint64 areaId() const { return m_areaId; }
    void setAreaId(qint64 areaId) { m_areaId = areaId; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QVariantList childrens() const { return m_childrens; }
    void setChildrens(const QVariantList &childrens) { m_childrens = childrens; }
    QString areaName() const { return m_areaName; }
    void setAreaName(const QString &areaName) { m_areaName = areaName; }

private:
    qint64 m_areaId = 0;
    QString m_name;
    QVariantList m_childrens;
    // Not filled by initWithDictinary(), which reads just the id, name and children; it stays
    // empty until setAreaName() is called.
    QString m_areaName;
};

using NSAreaModelPtr = std::shared_ptr<NSAreaModel>;
