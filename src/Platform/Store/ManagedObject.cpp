#include "Platform/Store/ManagedObject.h"

#include "Platform/Store/Store.h"
#include "Platform/Store/StoreContext.h"

namespace platform {

ManagedObject::ManagedObject(const EntityDescription &entity, ObjectId id, std::weak_ptr<StoreContext> context)
    : m_entity(entity), m_id(std::move(id)), m_context(std::move(context))
{
    m_values.reserve(entity.attributes.size());
    for (const AttributeDescription &a : entity.attributes)
        m_values.append(a.defaultValue);
    m_flags.assign(size_t(entity.attributes.size()), 0);
}

QVariant ManagedObject::value(const QString &key) const
{
    const qsizetype i = m_entity.indexOfAttribute(key);
    if (i < 0) {
        qCWarning(lcStore).noquote() << m_entity.name << "has no attribute" << key;
        return {};
    }
    if (isUnread(i))
        readUnreadValues();
    return m_values[i];
}

QVariantMap ManagedObject::values() const
{
    if (isFault())
        readUnreadValues();
    QVariantMap map;
    for (qsizetype i = 0; i < m_entity.attributes.size(); ++i)
        map.insert(m_entity.attributes.at(i).name, m_values.at(i));
    return map;
}

bool ManagedObject::setValue(const QString &key, const QVariant &value)
{
    const qsizetype i = m_entity.indexOfAttribute(key);
    if (i < 0) {
        qCWarning(lcStore).noquote() << "cannot set" << key << "on" << m_entity.name << ": no such attribute";
        return false;
    }
    // at(): the attributes stay shared with the store's description.
    m_values[i] = coerceAttributeValue(m_entity.attributes.at(i), value);
    setRead(i, true);
    // A new record is written whole; only stored ones track which attributes changed.
    if (m_deleted || m_inserted)
        return true;
    const bool wasClean = m_changedCount == 0;
    if (!isChanged(i)) {
        m_flags[size_t(i)] |= Changed;
        ++m_changedCount;
    }
    if (wasClean) {
        if (auto context = m_context.lock())
            context->markUpdated(this);
    }
    return true;
}

void ManagedObject::setRead(qsizetype attribute, bool read) const
{
    if (isUnread(attribute) == !read)
        return;
    m_flags[size_t(attribute)] ^= Unread;
    m_unreadCount += read ? -1 : 1;
}

void ManagedObject::readUnreadValues() const
{
    if (auto context = m_context.lock())
        context->readUnreadValues(*this);
    // Whatever could not be read (the record is gone) reads as its default from now on.
    for (quint8 &flags : m_flags)
        flags &= quint8(~Unread);
    m_unreadCount = 0;
}

void ManagedObject::clearChanges()
{
    for (quint8 &flags : m_flags)
        flags &= quint8(~Changed);
    m_changedCount = 0;
}

} // namespace platform
