/*
 * Sends the logged-in user's waiting sign-ins for others as one JSON batch and reduces the reply
 * to one of three outcomes. uploadPendingRecords reads the store, drops records that must wait
 * after a refusal and hands the rest to batchSignIn, which checks the creator, posts them and
 * judges the reply. On the way back the outcome first updates the refusal counts and the store,
 * and only then reaches the caller's completion. One outcome holds for the whole batch.
 */
#include "Outings/Logic/EventProxy/SignForOthersUploader.h"

#include "Core/Account/Services/AccountManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/MutableDictionaryHttp.h"
#include "Core/Network/RetryRecords.h"
#include "Outings/Logic/EventProxy/SignForOthersRecordCoreData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSignForOthersUpload, "pendari.outing.signforothers.upload")

namespace {

const QString kBatchSignInPath = QStringLiteral("activity/batchSignIn");

qint64 loggedInUid()
{
    const auto user = AccountManager::currentLoginUserInfo();
    return user ? user->uid : 0;
}

// The server's refusals of each record in the watcher's re-sends, kept across launches.
RefusedRetries &refusals()
{
    // Built at the first call and shared by all later ones, so the filter before sending and the
    // reply handler work on the same counts.
    static RefusedRetries retries(QStringLiteral("signForOthersRefusals"), 8, 30, 3600);
    return retries;
}

} // namespace

namespace SignForOthersUploader {

QList<SignForOthersRecordModelPtr> sendableRecords(const QList<SignForOthersRecordModelPtr> &records)
{
    const qint64 uid = loggedInUid();
    QList<SignForOthersRecordModelPtr> sendable;
    // Without a login the uid is 0, which is also the default creatorId; leaving here keeps
    // unstamped records from matching it.
    if (uid == 0)
        return sendable;
    for (const SignForOthersRecordModelPtr &record : records) {
        if (record && record->creatorId == uid)
            sendable.append(record);
    }
    return sendable;
}

// Null records are skipped. Two records give {"signInReqs":[{...},{...}]}, and an empty list gives
// an empty array.
QByteArray batchBody(const QList<SignForOthersRecordModelPtr> &records)
{
    QJsonArray requests;
    for (const SignForOthersRecordModelPtr &record : records) {
        if (record)
            requests.append(QJsonObject::fromVariantMap(record->getSignInReqParams()));
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("signInReqs"), requests}}).toJson(QJsonDocument::Compact);
}

HttpOperationPtr batchSignIn(HttpClientEngine &engine, const QList<SignForOthersRecordModelPtr> &records,
                             Completion completion)
{
    const QList<SignForOthersRecordModelPtr> sendable = sendableRecords(records);
    if (sendable.isEmpty()) {
        // With nothing to send, the completion runs before this function returns, and the returned
        // operation is null. A caller must have its state ready before the call.
        if (completion)
            completion(Outcome::NotSent, QString());
        return nullptr;
    }
    QVariantMap parameters;
    MutableDictionaryHttp::addAuthParameters(parameters);
    parameters.insert(QStringLiteral("p_terminalType"), QStringLiteral("3"));
    const qsizetype count = sendable.size();
    return engine.sessionPostRequest(
        kBatchSignInPath, batchBody(sendable), QStringLiteral("application/json"), parameters,
        [completion = std::move(completion), count](const QVariant &response, bool success) {
            // A failed request or a reply that is not a map counts as not sent rather than
            // refused, so it adds nothing to the refusal counts.
            if (!success || response.typeId() != QMetaType::QVariantMap) {
                qCInfo(lcSignForOthersUpload) << "sign-ins for others not sent," << count << "wait";
                if (completion)
                    completion(Outcome::NotSent, QString());
                return;
            }
            const QVariantMap reply = response.toMap();
            bool numeric = false;
            // A missing or non-numeric errCode also converts to 0, which is the success code. The
            // flag keeps such a reply from passing as accepted.
            const qint64 code = reply.value(QStringLiteral("errCode")).toLongLong(&numeric);
            if (!numeric || code != 0) {
                qCInfo(lcSignForOthersUpload) << "sign-ins for others refused, code" << code;
                if (completion)
                    completion(Outcome::Refused, reply.value(QStringLiteral("errMsg")).toString());
                return;
            }
            if (completion)
                completion(Outcome::Accepted, QString());
        });
}

HttpOperationPtr uploadPendingRecords(HttpClientEngine &engine, platform::NotificationCenter &center,
                                      Completion completion)
{
    const qint64 uid = loggedInUid();
    const auto store = SignForOthersRecordCoreData::manager();
    QList<SignForOthersRecordModelPtr> pending = store->noUploadItemsOfCreator(uid);
    // A refused record waits out its pause and is given up at the limit; records the network
    // did not deliver go at every trigger.
    pending.removeIf([](const SignForOthersRecordModelPtr &record) { return !record || !refusals().mayTry(record->recordId); });
    // The list is captured by value because the reply can come after this function has returned.
    // The center is captured by reference and has to outlive the request.
    auto answered = [pending, &center, completion = std::move(completion)](Outcome outcome, const QString &message) {
        if (outcome == Outcome::Refused) {
            // The server answers for the batch as a whole, so one refusal counts against every
            // record in it.
            for (const SignForOthersRecordModelPtr &record : pending)
                refusals().refused(record->recordId);
        }
        if (outcome == Outcome::Accepted) {
            for (const SignForOthersRecordModelPtr &record : pending)
                refusals().forget(record->recordId);
            // Marked by id: a record deleted while the request ran is not brought back.
            const auto store = SignForOthersRecordCoreData::manager();
            for (const SignForOthersRecordModelPtr &record : pending) {
                // The flag is set on the shared objects before the notification goes out, so its
                // observers receive records already marked as uploaded.
                record->hasUploaded = true;
                store->markUploaded(record->recordId);
            }
            postSignForOtherRecordDidUpdate(center, pending, nullptr);
        }
        if (completion)
            completion(outcome, message);
    };
    // When the filter leaves nothing, batchSignIn answers NotSent, which touches neither the
    // counts nor the store.
    return batchSignIn(engine, pending, std::move(answered));
}

} // namespace SignForOthersUploader
