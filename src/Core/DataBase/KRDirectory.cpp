/*
 * Converts between folder models and their store records, field by field. Reading also links the
 * new model to the record, so later lookups can reuse it; writing changes the record without
 * saving it.
 */
#include "Core/DataBase/KRDirectory.h"

KRDirectoryPtr KRDirectory::fromRecord(const platform::ManagedObjectPtr &record)
{
    if (!record || record->entityName() != QLatin1String(kEntityName))
        return nullptr;
    auto directory = std::make_shared<KRDirectory>();
    directory->m_name = record->value(QStringLiteral("name")).toString();
    directory->m_tableName = record->value(QStringLiteral("tableName")).toString();
    directory->m_parentDirectoryUrl = record->value(QStringLiteral("parentDirectoryUrl")).toString();
    directory->m_isTopDirectory = record->value(QStringLiteral("isTopDirectory")).toBool();
    // A temporary id is replaced on saving, so it must not become the folder's lasting identity;
    // representUrl stays empty instead.
    if (!record->objectID().isTemporaryID())
        directory->m_representUrl = record->objectID().uriRepresentation();
    record->setModelObject(directory);
    return directory;
}

void KRDirectory::copyToRecord(const platform::ManagedObjectPtr &record) const
{
    record->setValue(QStringLiteral("parentDirectoryUrl"), m_parentDirectoryUrl.isEmpty() ? QVariant() : QVariant(m_parentDirectoryUrl));
    record->setValue(QStringLiteral("name"), m_name);
    record->setValue(QStringLiteral("tableName"), m_tableName);
    record->setValue(QStringLiteral("isTopDirectory"), m_isTopDirectory);
}
