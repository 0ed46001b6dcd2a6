#pragma once

#include "Core/DataBase/KRDirectory.h"
#include "Platform/Store/EntityDescription.h"
#include "Platform/Store/ManagedObject.h"
#include "Points/Services/Model/InterestPointData.h"

// One row of "InterestedPoint" in the shared store: an interest point, its attachment
// records as keyed archives, and the folder it lies in.
class InterestedPoint : public DatabaseDirectoryItemProtocol
{
public:
    static constexpr const char *kEntityName = "InterestedPoint";
    // Values of "isUpToCloud": older stores hold only the first two.
    static constexpr qint64 kNotSynced = 0;
    static constexpr qint64 kSynced = 1;
    static constexpr qint64 kKeptLocal = 2; // deleted from the cloud, kept on the device

    static const platform::EntityDescription &entityDescription();
    static void declareEntity(); // once per process

    explicit InterestedPoint(platform::ManagedObjectPtr record) : m_record(std::move(record)) {}
    const platform::ManagedObjectPtr &record() const { return m_record; }

    qint64 interestPointID() const;
    void setInterestPointID(qint64 id);
    qint64 createrId() const;
    void setCreaterId(qint64 userId);
    QString folderId() const;
    void setFolderId(const QString &folderId);
    void setLocationInfo(const QString &address);

    // Every field of the point but the local id, the folder label and the folder link.
    void setFieldsFromPoint(const InterestPointData &point);
    // A new point built from the row.
    InterestPointDataPtr makePoint() const;
    // The attachment records of the row (photos, voice, video).
    QList<KorvaFileInfoPtr> attachments() const;

    QString parentDirectoryUrl() const override;
    void setParentDirectoryUrl(const QString &url) override;
    QString tableName() const override { return QString::fromLatin1(kEntityName); }

private:
    platform::ManagedObjectPtr m_record;
};
