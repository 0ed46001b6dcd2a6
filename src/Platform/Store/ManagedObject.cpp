#include "Platform/Store/ManagedObject.h"

#include "Platform/Store/Store.h"
#include "Platform/Store/StoreContext.h"

#include <algorithm>

namespace platform {

ManagedObject::ManagedObject(const EntityDescription &entity, ObjectId id, std::weak_ptr<StoreContext> context)
    : m_entity(entity), m_id(std::move(id)), m_context(std::move(context))
{
    m_values.resize(entity.attributes.size());
    for (qsizetype i = 0; i < entity.attributes.size(); ++i)
        m_values[i] = entity.attributes[i].defaultValue;
    m_changed.assign(size_t(entity.attributes.size()), false);
    m_unread.assign(size_t(entity.attributes.size()), false);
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
        map.insert(m_entity.attributes[i].name, m_values[i]);
    return map;
}

bool ManagedObject::setValue(const QString &key, const QVariant &value)
{
    const qsizetype i = m_entity.indexOfAttribute(key);
    if (i < 0) {
        qCWarning(lcStore).noquote() << "cannot set" << key << "on" << m_entity.name << ": no such attribute";
        return false;
    }
    m_values[i] = coerceAttributeValue(m_entity.attributes[i], value);
    setRead(i, true);
    // A new record is written whole; only stored ones track which attributes changed.
    if (m_deleted || m_inserted)
        return true;
    const bool wasClean = m_changedCount == 0;
    if (!m_changed[size_t(i)]) {
        m_changed[size_t(i)] = true;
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
    if (m_unread[size_t(attribute)] == !read)
        return;
    m_unread[size_t(attribute)] = !read;
    m_unreadCount += read ? -1 : 1;
}

void ManagedObject::readUnreadValues() const
{
    if (auto context = m_context.lock())
        context->readUnreadValues(*this);
    // Whatever could not be read (the record is gone) reads as its default from now on.
    std::fill(m_unread.begin(), m_unread.end(), false);
    m_unreadCount = 0;
}

void ManagedObject::clearChanges()
{
    std::fill(m_changed.begin(), m_changed.end(), false);
    m_changedCount = 0;
}

} // namespace platform
