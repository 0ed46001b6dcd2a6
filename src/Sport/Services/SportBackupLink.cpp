#include "Sport/Services/SportBackupLink.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Sport/Services/AutoBackupHelper.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/SportAccount.h"
#include "Sport/Services/StepAssistObject.h"
#include "Core/Network/RetryRecords.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStepBackup, "pendari.sport.stepbackup")

namespace {

// Step pieces posted whose id is not known to be stored, kept across launches by the
// account that posted, the span and the steps: what stays the same for the piece whether it
// was stored or not. An entry holds the id of the answer once one came.
class SentStepPieces : private StoredRecords
{
public:
    SentStepPieces() : StoredRecords(QStringLiteral("stepPiecesAwaitingStoredId")) {}

    static QString key(const QXStepObject &piece, qint64 uid)
    {
        return QStringLiteral("%1:%2:%3:%4")
            .arg(uid)
            .arg(piece.startTime().toMSecsSinceEpoch())
            .arg(piece.endTime().toMSecsSinceEpoch())
            .arg(piece.stepCount());
    }
    // Just before the post goes out; an entry already held keeps its time and id. False when
    // the entry could not be stored: the post must not go then.
    [[nodiscard]] bool sent(const QString &key)
    {
        QVariantMap all = stored();
        if (all.contains(key))
            return true;
        const qint64 now = platform::Clock::now().toMSecsSinceEpoch();
        // Entries of pieces long gone are let go.
        for (auto it = all.begin(); it != all.end();)
            it = now - it.value().toMap().value(QStringLiteral("at")).toLongLong() > kKeptMs ? all.erase(it) : std::next(it);
        all.insert(key, QVariantMap{{QStringLiteral("at"), now}, {QStringLiteral("id"), qint64(0)}});
        return store(all);
    }
    // Refused, the id is looked up again before the piece is posted again.
    void answered(const QString &key, qint64 id)
    {
        QVariantMap all = stored();
        QVariantMap entry = all.value(key).toMap();
        entry.insert(QStringLiteral("id"), id);
        if (!entry.contains(QStringLiteral("at")))
            entry.insert(QStringLiteral("at"), platform::Clock::now().toMSecsSinceEpoch());
        all.insert(key, entry);
        if (!store(all))
            qCWarning(lcStepBackup) << "a step piece's id could not be kept; it is looked up again";
    }
    void forget(const QString &key) { forgetRecord(key); }
    // None: never posted, or known not to have arrived. Else the id of its answer, 0 when none came.
    std::optional<qint64> find(const QString &key) const
    {
        const QVariant entry = stored().value(key);
        if (!entry.isValid())
            return std::nullopt;
        return entry.toMap().value(QStringLiteral("id")).toLongLong();
    }

private:
    static constexpr qint64 kKeptMs = 90LL * 86400 * 1000;
};

SentStepPieces &sentPieces()
{
    static SentStepPieces pieces;
    return pieces;
}

qint64 postingAccount(const QXStepObject &piece)
{
    return piece.ownerId() != 0 ? piece.ownerId() : SportAccount::loggedInUserId();
}

} // namespace

SportBackupLink &SportBackupLink::shared()
{
    return platform::Shared<SportBackupLink>::instance();
}

SportBackupLink::SportBackupLink()
    : m_stepAssist(std::make_unique<StepAssistObject>()), m_lookupAssist(std::make_unique<StepAssistObject>())
{
    uploadStepData = [this](const QXStepObjectPtr &piece, IdCompletion completion) {
        uploadThroughServer(piece, std::move(completion));
    };
    // Sport records go through the automatic backup, which keeps to the user's settings.
    backupSportData = [](const KorvaTrackInfoPtr &record) { AutoBackupHelper::sharedInstance().tryBackupSportData(record); };
}

SportBackupLink::~SportBackupLink() = default;

void SportBackupLink::uploadThroughServer(const QXStepObjectPtr &piece, IdCompletion completion)
{
    const QVariantMap form = piece ? piece->convertToUploadInfo() : QVariantMap();
    const qint64 uid = SportAccount::loggedInUserId();
    if (form.isEmpty() || uid == 0) {
        if (completion)
            completion(0);
        return;
    }
    const QString key = SentStepPieces::key(*piece, postingAccount(*piece));
    const std::optional<qint64> earlier = sentPieces().find(key);
    if (earlier && *earlier > 0) {
        // The server answered before, and its id did not reach the store.
        if (completion)
            completion(*earlier);
        return;
    }
    if (earlier) {
        lookUpThenPost(piece, uid, key, form, std::move(completion));
        return;
    }
    post(key, form, std::move(completion));
}

void SportBackupLink::post(const QString &key, const QVariantMap &form, IdCompletion completion)
{
    if (!sentPieces().sent(key)) {
        qCWarning(lcStepBackup) << "a step piece was not posted: its record could not be stored";
        if (completion)
            completion(0);
        return;
    }
    // One piece per request, so one refused piece never holds back the others.
    m_stepAssist->uploadStepData(
        {form}, [key, completion](StepAssistObject &, const QVariant &ids, const std::optional<StepAssistError> &error) {
            const QVariantList list = error ? QVariantList() : ids.toList();
            const qint64 id = list.isEmpty() ? 0 : list.first().toLongLong();
            if (id > 0)
                sentPieces().answered(key, id); // until the caller has stored it
            else if (error && !ids.isValid())
                qCInfo(lcStepBackup) << "a step post went unanswered; it is looked up before the next";
            else
                sentPieces().forget(key); // an answer without an id: nothing was made
            if (completion)
                completion(id > 0 ? id : 0);
        });
}

void SportBackupLink::lookUpThenPost(const QXStepObjectPtr &piece, qint64 uid, const QString &key,
                                     const QVariantMap &form, IdCompletion completion)
{
    std::weak_ptr<bool> alive = m_alive;
    const QString begin = QString::number(piece->startTime().toMSecsSinceEpoch() - 1000);
    const QString end = QString::number(piece->endTime().toMSecsSinceEpoch() + 1000);
    m_lookupAssist->queryStepIdByUserid(
        uid, begin, end,
        [this, alive, piece, key, form, completion](StepAssistObject &, const QVariant &ids,
                                                    const std::optional<StepAssistError> &error) {
            if (!alive.lock())
                return;
            if (error) {
                // Posting blind might make a second copy; a later pass looks again.
                if (completion)
                    completion(0);
                return;
            }
            // Pieces the store holds are other pieces: they have their rows already.
            QList<qint64> candidates;
            auto store = QXStepDataManager::manager();
            for (const QVariant &value : ids.toList()) {
                const qint64 id = value.toLongLong();
                if (id > 0 && store && store->countByServerid(id) == 0 && !candidates.contains(id))
                    candidates.append(id);
            }
            if (candidates.isEmpty()) {
                post(key, form, completion);
                return;
            }
            m_lookupAssist->downloadStepDataByStepId(
                candidates, [this, alive, piece, key, form, completion, candidates](
                                StepAssistObject &, const QVariant &pieces, const std::optional<StepAssistError> &error) {
                    if (!alive.lock())
                        return;
                    if (error) {
                        if (completion)
                            completion(0);
                        return;
                    }
                    for (const QVariant &entry : pieces.toList()) {
                        const QXStepObjectPtr server = QXStepObject::initWithDict(entry);
                        if (!server || !QXStepDataManager::isSamePiece(*piece, *server))
                            continue;
                        const qint64 id = server->serverId() > 0 ? server->serverId()
                                                                 : (candidates.size() == 1 ? candidates.first() : 0);
                        if (id <= 0)
                            continue;
                        qCInfo(lcStepBackup) << "an unanswered step post had arrived";
                        sentPieces().answered(key, id);
                        if (completion)
                            completion(id);
                        return;
                    }
                    post(key, form, completion);
                });
        });
}

void SportBackupLink::idStored(const QXStepObject &piece)
{
    if (piece.serverId() > 0)
        sentPieces().forget(SentStepPieces::key(piece, postingAccount(piece)));
}

void SportBackupLink::cancelStepRequests()
{
    m_stepAssist->cancelAllRequest();
    m_lookupAssist->cancelAllRequest();
}

bool SportBackupLink::isUploadingSteps() const
{
    std::lock_guard lock(m_mutex);
    return m_uploading;
}

void SportBackupLink::tryBackupStepData(const QXStepObjectPtr &piece, IdCompletion completion)
{
    if (!piece)
        return;
    if (piece->serverId() > 0) {
        if (completion)
            completion(piece->serverId());
        return;
    }
    const qint64 uid = SportAccount::loggedInUserId();
    if (uid == 0) {
        // Nothing goes up logged out; the caller hears 0 and keeps the piece as it was.
        if (completion)
            completion(0);
        return;
    }
    if ((piece->ownerId() != 0 && piece->ownerId() != uid) || !uploadStepData) {
        if (completion)
            completion(0); // another account's steps never go out under this login
        return;
    }
    if (piece->convertToUploadInfo().isEmpty()) {
        if (completion)
            completion(piece->serverId()); // nothing to send: it stays as it was
        return;
    }
    uploadStepData(piece, [completion](qint64 serverId) {
        if (completion)
            completion(serverId > 0 ? serverId : 0);
    });
}

void SportBackupLink::tryUploadAllUnBackupStepData(std::function<void()> completion)
{
    const qint64 uid = SportAccount::loggedInUserId();
    {
        std::lock_guard lock(m_mutex);
        if (m_uploading || uid == 0 || !uploadStepData) {
            if (uid == 0)
                m_stepAssist->cancelAllRequest();
            if (completion)
                completion();
            return;
        }
        m_uploading = true;
    }
    std::weak_ptr<bool> alive = m_alive;
    platform::Dispatch::async(platform::QueuePriority::Low, [this, alive, uid, completion] {
        const auto keep = alive.lock();
        if (!keep)
            return; // torn down before the pass began
        auto store = QXStepDataManager::manager();
        if (!store)
            return endPass(completion);
        uploadNext(store->allNeedBackStepInfo(uid), uid, completion);
    });
}

void SportBackupLink::uploadNext(QList<QXStepObjectPtr> pieces, qint64 uid, std::function<void()> completion)
{
    while (!pieces.isEmpty() && pieces.first()->serverId() > 0)
        pieces.removeFirst();
    if (pieces.isEmpty() || SportAccount::loggedInUserId() != uid || !uploadStepData)
        return endPass(completion);
    const QXStepObjectPtr piece = pieces.takeFirst();
    std::weak_ptr<bool> alive = m_alive;
    uploadStepData(piece, [this, alive, piece, pieces, uid, completion](qint64 serverId) {
        const auto keep = alive.lock();
        if (!keep)
            return;
        // A failed piece stays as it was for the next pass; nothing to store.
        if (serverId > 0) {
            piece->setServerId(serverId);
            auto store = QXStepDataManager::manager();
            if (store && store->saveStepInfo(piece))
                idStored(*piece);
            else // the id is kept with the post, and given again without a second post
                qCWarning(lcStepBackup) << "the id of an uploaded step piece could not be stored";
        }
        uploadNext(pieces, uid, completion);
    });
}

void SportBackupLink::endPass(const std::function<void()> &completion)
{
    {
        std::lock_guard lock(m_mutex);
        m_uploading = false;
    }
    if (completion)
        completion();
}

void SportBackupLink::tryBackupSportData(const KorvaTrackInfoPtr &record)
{
    if (record && backupSportData)
        backupSportData(record);
}
