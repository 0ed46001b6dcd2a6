#include "Platform/Store/ManagedObject.h"

#include "Platform/Store/Store.h"
#include "Platform/Store/StoreContext.h"

namespace platform {

ManagedObject::ManagedObject(const EntityDescription &entity, ObjectId id, std::weak_ptr<StoreContext> context)
    : m_entity(entity), m_id(std::move(id)), m_context(std::move(context))
{
}

QVariant ManagedObject::value(const QString &key) const
{
    const AttributeDescription *attribute = m_entity.attribute(key);
    if (!attribute) {
        qCWarning(lcStore).noquote() << m_entity.name << "has no attribute" << key;
        return {};
    }
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return attribute->defaultValue;
    return *it;
}

bool ManagedObject::setValue(const QString &key, const QVariant &value)
{
    const AttributeDescription *attribute = m_entity.attribute(key);
    if (!attribute) {
        qCWarning(lcStore).noquote() << "cannot set" << key << "on" << m_entity.name << ": no such attribute";
        return false;
    }
    m_values.insert(key, coerceAttributeValue(*attribute, value));
    // A new record is written whole; only stored ones track which attributes changed.
    if (m_deleted || m_inserted)
        return true;
    const bool wasClean = m_changed.isEmpty();
    m_changed.insert(key);
    if (wasClean && !m_inserted) {
        if (auto context = m_context.lock())
            context->markUpdated(this);
    }
    return true;
}

} // namespace platform
