#pragma once

#include "Platform/Store/ManagedObject.h"

#include <QString>

#include <memory>
#include <variant>

// What a record that can be filed in a folder offers (folders themselves included).
class DatabaseDirectoryItemProtocol
{
public:
    virtual ~DatabaseDirectoryItemProtocol() = default;
    virtual QString parentDirectoryUrl() const = 0;
    virtual void setParentDirectoryUrl(const QString &url) = 0;
    virtual QString tableName() const = 0;
};

// A stored record, or a model object standing for one.
using DirectoryItem = std::variant<platform::ManagedObjectPtr, std::shared_ptr<DatabaseDirectoryItemProtocol>>;

// A user-made folder of tracks or interest points. Its identity, representUrl, is the URI of
// its saved "DBDirectory" record and never changes.
class KRDirectory : public DatabaseDirectoryItemProtocol
{
public:
    static constexpr const char *kEntityName = "DBDirectory";

    KRDirectory() = default;
    // Built from a "DBDirectory" record.
    static std::shared_ptr<KRDirectory> fromRecord(const platform::ManagedObjectPtr &record);
    // Copies parent, name, table name and top flag into the record and links the two.
    void copyToRecord(const platform::ManagedObjectPtr &record) const;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString tableName() const override { return m_tableName; }
    void setTableName(const QString &tableName) { m_tableName = tableName; }
    QString parentDirectoryUrl() const override { return m_parentDirectoryUrl; }
    void setParentDirectoryUrl(const QString &url) override { m_parentDirectoryUrl = url; }
    bool isTopDirectory() const { return m_isTopDirectory; }
    QString representUrl() const { return m_representUrl; }

private:
    QString m_name;
    QString m_tableName;
    QString m_parentDirectoryUrl;
    bool m_isTopDirectory = false;
    QString m_representUrl;
};

using KRDirectoryPtr = std::shared_ptr<KRDirectory>;
