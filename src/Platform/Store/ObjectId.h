#pragma once

#include <QHash>
#include <QString>

namespace platform {

// Identity of a stored record. Its URI text form is kept in defaults and columns by other
// subsystems, so the form never changes:
//     x-pendari-store://<store uuid>/<Entity>/p<rowid>
// Records not yet saved carry a temporary id ("t<n>") that never resolves from its text.
class ObjectId
{
public:
    ObjectId() = default;
    ObjectId(QString storeUuid, QString entityName, qint64 key, bool temporary);

    static ObjectId fromUriRepresentation(const QString &uri); // null unless a permanent id

    bool isNull() const { return m_entity.isEmpty(); }
    bool isTemporaryID() const { return m_temporary; }
    QString storeUuid() const { return m_store; }
    QString entityName() const { return m_entity; }
    qint64 key() const { return m_key; } // the row id of a permanent id
    QString uriRepresentation() const;

    bool operator==(const ObjectId &other) const
    {
        return m_key == other.m_key && m_temporary == other.m_temporary && m_entity == other.m_entity
               && m_store == other.m_store;
    }
    bool operator!=(const ObjectId &other) const { return !(*this == other); }

private:
    QString m_store;
    QString m_entity;
    qint64 m_key = 0;
    bool m_temporary = false;
};

inline size_t qHash(const ObjectId &id, size_t seed = 0)
{
    return qHashMulti(seed, id.storeUuid(), id.entityName(), id.key(), id.isTemporaryID());
}

} // namespace platform
