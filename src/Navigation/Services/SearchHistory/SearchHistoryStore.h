#pragma once

#include "Platform/Store/EntityDescription.h"
#include "Platform/Store/Predicate.h"
#include "Platform/Store/StoreContext.h"

#include <QList>
#include <QString>

#include <optional>

// What every search history of the shared store does alike: one entity whose records carry
// an "updateTime" and the owner's "userId", opened lazily, saved with a logged failure, and
// written so that an owner keeps only the newest SearchHistoryOwner::kMaxItemsPerOwner.
class SearchHistoryStore
{
public:
    bool saveChanged();
    platform::StoreContextPtr managedObjectContext();

protected:
    using DeclareEntity = void (*)();
    using ReportSaveError = void (*)(const QString &error);

    static const QString kUpdateTime;
    static const QString kUserId;

    SearchHistoryStore(QString entity, DeclareEntity declare, ReportSaveError reportSaveError);
    ~SearchHistoryStore() = default;

    // Declares entity with its own attributes followed by the update time and the owner.
    static void declareHistoryEntity(const QString &entity, QList<platform::AttributeDescription> attributes);

    const QString &entity() const { return m_entity; }

    // The records matching predicate; nothing without a store.
    std::optional<QList<platform::ManagedObjectPtr>> records(const platform::Predicate &predicate);
    // Matching records newest first, at most limit of them (0: all).
    std::optional<QList<platform::ManagedObjectPtr>> newestRecords(const platform::Predicate &predicate,
                                                                   qint64 limit);
    // The current owner's last record matching match, or a new one; null without a store.
    platform::ManagedObjectPtr recordToWrite(const platform::Predicate &match);
    // Stamps a written record with the time and the owner, trims the owner's history, saves.
    void finishWrite(const platform::ManagedObjectPtr &row, qint64 updateTime);
    void setUpdateTime(const platform::Predicate &predicate, qint64 updateTime);
    void deleteRecords(const platform::Predicate &predicate);

private:
    QString m_entity;
    DeclareEntity m_declare;
    ReportSaveError m_reportSaveError;
    platform::StoreContextPtr m_context;
};
