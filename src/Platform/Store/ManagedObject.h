#pragma once

#include "Platform/Store/EntityDescription.h"
#include "Platform/Store/ObjectId.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <vector>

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

    // The attribute's value; its default when the record has none or an unusable one. The
    // first read of an attribute a partial fetch left out reads the record's others.
    QVariant value(const QString &key) const;
    // Converted to the attribute's type; an unknown key is refused (false).
    bool setValue(const QString &key, const QVariant &value);
    QVariantMap values() const;

    bool isInserted() const { return m_inserted; }
    bool isDeleted() const { return m_deleted; }
    bool isUpdated() const { return m_changedCount > 0; }
    // Some attributes are not read yet: the fetch named only others.
    bool isFault() const { return m_unreadCount > 0; }

    // A model object built from this record, held weakly (the owner keeps it alive).
    std::shared_ptr<void> modelObject() const { return m_modelObject.lock(); }
    void setModelObject(const std::shared_ptr<void> &object) { m_modelObject = object; }

    ManagedObject(const EntityDescription &entity, ObjectId id, std::weak_ptr<StoreContext> context);

private:
    friend class StoreContext;

    enum Flag : quint8 { Changed = 1, Unread = 2 };
    bool isChanged(qsizetype attribute) const { return m_flags[size_t(attribute)] & Changed; }
    void clearChanges();
    bool isUnread(qsizetype attribute) const { return m_flags[size_t(attribute)] & Unread; }
    void setRead(qsizetype attribute, bool read) const;
    void readUnreadValues() const;

    EntityDescription m_entity;
    ObjectId m_id;
    std::weak_ptr<StoreContext> m_context;
    // One value and its flags per attribute, in the entity's order: a record is read and
    // written by position, without a lookup per attribute. Unread values are read when first
    // asked for, from const accessors too.
    mutable QList<QVariant> m_values;
    mutable std::vector<quint8> m_flags;
    qsizetype m_changedCount = 0;
    mutable qsizetype m_unreadCount = 0;
    bool m_inserted = false;
    bool m_deleted = false;
    std::weak_ptr<void> m_modelObject;
};

using ManagedObjectPtr = std::shared_ptr<ManagedObject>;

} // namespace platform
