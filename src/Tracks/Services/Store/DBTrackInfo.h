#pragma once

#include "Core/DataBase/KRDirectory.h"
#include "Platform/Store/EntityDescription.h"
#include "Platform/Store/ManagedObject.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QString>

// One row of "DBTrackInfo" in the shared store: a track summary, and the name of the two
// archive files that hold its points and mark points.
class DBTrackInfo : public DatabaseDirectoryItemProtocol
{
public:
    static constexpr const char *kEntityName = "DBTrackInfo";

    static const platform::EntityDescription &entityDescription();
    // Declares the entity in the shared store's model (once per process).
    static void declareEntity();

    explicit DBTrackInfo(platform::ManagedObjectPtr record) : m_record(std::move(record)) {}

    const platform::ManagedObjectPtr &record() const { return m_record; }

    // Writes the summary into the row. The end time and the calendar columns change only when
    // the end time differs from the row's, so a later change of calendar never moves a record.
    void setTrackInfo(const KorvaTrackInfo &info);
    // A new summary read from the row; storeMark and storeID come from the row itself.
    KorvaTrackInfoPtr trackInfo() const;

    // isTrackRecord 1 + isSportsRecord 2 + isTempStore 4.
    qint16 storeMark() const;

    QString fileName() const;
    void setFileName(const QString &name);

    QString parentDirectoryUrl() const override;
    void setParentDirectoryUrl(const QString &url) override;
    QString tableName() const override { return QString::fromLatin1(kEntityName); }

private:
    platform::ManagedObjectPtr m_record;
};
