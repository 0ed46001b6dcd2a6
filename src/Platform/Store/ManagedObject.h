#pragma once

#include "Platform/Store/EntityDescription.h"
#include "Platform/Store/ObjectId.h"

#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace platform {

class StoreContext;

// One record of a context: its attribute values and its object id. A context hands out one
// object per record, so changes made through it are the ones the next save writes.
class ManagedObject
{
public:
    ObjectId objectID() const { return m_id; }
    QString entityName() const { return m_entity.name; }
    const EntityDescription &entity() const { return m_entity; }

    // The attribute's value; its default when the record has none or an unusable one.
    QVariant value(const QString &key) const;
    // Converted to the attribute's type; an unknown key is refused (false).
    bool setValue(const QString &key, const QVariant &value);
    QVariantMap values() const { return m_values; }

    bool isInserted() const { return m_inserted; }
    bool isDeleted() const { return m_deleted; }
    bool isUpdated() const { return !m_changed.isEmpty(); }

    // A model object built from this record, held weakly (the owner keeps it alive).
    std::shared_ptr<void> modelObject() const { return m_modelObject.lock(); }
    void setModelObject(const std::shared_ptr<void> &object) { m_modelObject = object; }

    ManagedObject(const EntityDescription &entity, ObjectId id, std::weak_ptr<StoreContext> context);

private:
    friend class StoreContext;

    EntityDescription m_entity;
    ObjectId m_id;
    std::weak_ptr<StoreContext> m_context;
    QVariantMap m_values;
    QSet<QString> m_changed;
    bool m_inserted = false;
    bool m_deleted = false;
    std::weak_ptr<void> m_modelObject;
};

using ManagedObjectPtr = std::shared_ptr<ManagedObject>;

} // namespace platform
