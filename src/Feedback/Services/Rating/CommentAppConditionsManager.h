#pragma once

#include "Platform/Store/StoreContext.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// Further conditions of rating prompts, kept as one JSON object in the attribute "jsonData" of
// the single row of the shared store's entity "CommentAppConditions": a version per type id,
// the latest prompt time and the days prompts were shown on. Loaded once, written on every
// change; main thread only. Whoever prompts keeps one; a manager made later reads what the
// earlier one wrote.
class CommentAppConditionsManager
{
public:
    static constexpr const char *kEntityName = "CommentAppConditions";
    static constexpr const char *kLastestCommentTimeKey = "lastestCommentTime";
    static constexpr const char *kCountOfContinuityKey = "countOfContinuity";

    CommentAppConditionsManager();
    static void declareEntity();

    QVariantMap variableDictionary() const { return m_variableDictionary; }
    // Writes the dictionary into the last row (inserted when there is none); false, with the
    // dictionary kept in memory, when the store refuses.
    bool save();

    QString commentAppVersionByTypeId(qint64 typeId) const;
    void updateCommentAppVersion(const QString &version, qint64 typeId);

    qint64 lastestCommentTime() const;
    void updateLastestCommentTime(qint64 time);
    bool isShowToday() const;

    qint64 countOfContinuity() const;
    // Records time unless a recorded time lies on its day.
    void addCountForTime(qint64 time);
    void resetCountOfContinuity();

    static bool isSameDayForTime1(qint64 time1, qint64 time2);
    static bool isContainSameDayForTime(qint64 time, const QStringList &times);

private:
    platform::StoreContextPtr managedObjectContext();
    void initDataFromCache();
    platform::ManagedObjectPtr lastRow();

    platform::StoreContextPtr m_managedObjectContext;
    QVariantMap m_variableDictionary;
};
