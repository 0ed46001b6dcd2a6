/*
 * Holds the conditions for rating prompts in a string-keyed map that is filled from the store on
 * construction. Getters read only that map, while each update changes the map first and then calls
 * save(), which writes the whole map as compact JSON. The updaters drop save()'s result, so after
 * a failed write the map is ahead of the store until a later save succeeds. Same-day questions go
 * to CommentAppLogic, so a prompt day means the same for the latest time and for the recorded
 * ones.
 */
#include "Feedback/Services/Rating/CommentAppConditionsManager.h"

#include "Core/DataBase/DataBaseManager.h"
#include "Platform/Foundation/Clock.h"
#include "Feedback/Logic/Rating/CommentAppLogic.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcCommentAppConditions, "pendari.support.rating")

using platform::ManagedObjectPtr;
using platform::StoreContextPtr;

namespace {

// These names are part of what is stored: after a rename, data written under the old entity,
// attribute or key is no longer found.
const QString kCommentAppConditionsEntity = QString::fromLatin1(CommentAppConditionsManager::kEntityName);
const QString kCommentAppJsonData = QStringLiteral("jsonData");
const QString kCommentAppLatestKey = QString::fromLatin1(CommentAppConditionsManager::kLastestCommentTimeKey);
const QString kCommentAppContinuityKey = QString::fromLatin1(CommentAppConditionsManager::kCountOfContinuityKey);

// The empty check matters because splitting an empty string yields one empty entry, which would
// count as a recorded day. "100,200" gives two entries.
QStringList commentAppRecordedTimes(const QString &text)
{
    return text.isEmpty() ? QStringList() : text.split(u',');
}

} // namespace

void CommentAppConditionsManager::declareEntity()
{
    // Each manager's constructor comes through here, but the entity is declared once per process.
    static std::once_flag once;
    std::call_once(once, [] {
        DataBaseManager::declareEntity(DataBaseManager::SharedStore,
                                       {kCommentAppConditionsEntity,
                                        {platform::column("jsonData", platform::AttributeType::Binary)}});
    });
}

CommentAppConditionsManager::CommentAppConditionsManager()
{
    // The declaration has to come first, since the load fetches rows of this entity.
    declareEntity();
    initDataFromCache();
}

StoreContextPtr CommentAppConditionsManager::managedObjectContext()
{
    // Fetched on first use and kept; while it is null, the next call asks again.
    if (!m_managedObjectContext)
        m_managedObjectContext = DataBaseManager::managedObjectContextWithType(DataBaseManager::SharedStore);
    return m_managedObjectContext;
}

// Null stands for an unavailable store, a failed fetch and an entity without rows; only the failed
// fetch is logged here.
ManagedObjectPtr CommentAppConditionsManager::lastRow()
{
    const StoreContextPtr context = managedObjectContext();
    if (!context || !context->isAvailable())
        return nullptr;
    QString error;
    const auto rows = context->executeFetchRequest(platform::FetchRequest(kCommentAppConditionsEntity), &error);
    if (!rows) {
        qCWarning(lcCommentAppConditions).noquote() << "rating conditions cannot be read:" << error;
        return nullptr;
    }
    return rows->isEmpty() ? nullptr : rows->last();
}

void CommentAppConditionsManager::initDataFromCache()
{
    // Cleared up front so that every early return below leaves an empty map.
    m_variableDictionary.clear();
    const ManagedObjectPtr row = lastRow();
    if (!row)
        return;
    const QByteArray data = row->value(kCommentAppJsonData).toByteArray();
    // A row without data is a normal start and returns before the warning about malformed JSON.
    if (data.isEmpty())
        return;
    // Anything but a JSON object leaves the conditions empty.
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (document.isObject())
        m_variableDictionary = document.object().toVariantMap();
    else
        qCWarning(lcCommentAppConditions) << "stored rating conditions are not a JSON object; starting empty";
}

bool CommentAppConditionsManager::save()
{
    // The row is looked up again on each save, so a row that another manager inserted is reused
    // instead of a second one being added.
    const StoreContextPtr context = managedObjectContext();
    ManagedObjectPtr row = lastRow();
    if (!row && context && context->isAvailable())
        row = context->insertNewObject(kCommentAppConditionsEntity);
    if (!row) {
        qCWarning(lcCommentAppConditions) << "Unresolved error: the rating conditions have no store; kept in memory";
        return false;
    }
    row->setValue(kCommentAppJsonData,
                  QJsonDocument(QJsonObject::fromVariantMap(m_variableDictionary)).toJson(QJsonDocument::Compact));
    QString error;
    if (!context->save(&error)) {
        qCWarning(lcCommentAppConditions).noquote() << "Unresolved error" << error << "- the rating conditions stay in memory";
        return false;
    }
    return true;
}

QString CommentAppConditionsManager::commentAppVersionByTypeId(qint64 typeId) const
{
    // Type ids share the map with the two named keys. They are written as decimal digits, 3 as
    // "3", so they cannot collide with those names. An unknown id gives an empty string.
    return m_variableDictionary.value(QString::number(typeId)).toString();
}

void CommentAppConditionsManager::updateCommentAppVersion(const QString &version, qint64 typeId)
{
    m_variableDictionary.insert(QString::number(typeId), version);
    save();
}

qint64 CommentAppConditionsManager::lastestCommentTime() const
{
    // A missing key converts to 0, so a time never recorded reads as the start of the epoch.
    return m_variableDictionary.value(kCommentAppLatestKey).toLongLong();
}

void CommentAppConditionsManager::updateLastestCommentTime(qint64 time)
{
    m_variableDictionary.insert(kCommentAppLatestKey, time);
    save();
}

bool CommentAppConditionsManager::isShowToday() const
{
    // The clock is read in seconds, so updateLastestCommentTime() must be given seconds since the
    // epoch too.
    return isSameDayForTime1(lastestCommentTime(), platform::Clock::now().toSecsSinceEpoch());
}

qint64 CommentAppConditionsManager::countOfContinuity() const
{
    // Counts recorded days, adjacent or not, since addCountForTime() keeps at most one time per
    // day.
    return commentAppRecordedTimes(m_variableDictionary.value(kCommentAppContinuityKey).toString()).size();
}

void CommentAppConditionsManager::addCountForTime(qint64 time)
{
    // Times are kept as comma-separated text in the order they were added. With "1700000000"
    // stored, adding 1702592000 gives "1700000000,1702592000" and a count of 2. A time on a day
    // already recorded changes nothing and skips the save.
    const QString text = m_variableDictionary.value(kCommentAppContinuityKey).toString();
    const QString stamp = QString::number(time);
    if (text.isEmpty()) {
        m_variableDictionary.insert(kCommentAppContinuityKey, stamp);
    } else {
        if (isContainSameDayForTime(time, commentAppRecordedTimes(text)))
            return;
        m_variableDictionary.insert(kCommentAppContinuityKey, text + u',' + stamp);
    }
    save();
}

void CommentAppConditionsManager::resetCountOfContinuity()
{
    // The key stays with an empty string, which counts as no times, and the next addCountForTime()
    // then starts the text without a leading comma.
    m_variableDictionary.insert(kCommentAppContinuityKey, QString());
    save();
}

bool CommentAppConditionsManager::isSameDayForTime1(qint64 time1, qint64 time2)
{
    return CommentAppLogic::isSameDay(time1, time2);
}

bool CommentAppConditionsManager::isContainSameDayForTime(qint64 time, const QStringList &times)
{
    return CommentAppLogic::containsSameDay(time, times);
}
