#include "Outings/Services/EventProxy/SignForOthersUploader.h"

#include "Account/Services/AccountManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/MutableDictionaryHttp.h"
#include "Core/Network/RetryRecords.h"
#include "Outings/Services/EventProxy/SignForOthersRecordCoreData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSignForOthersUpload, "pendari.outing.signforothers.upload")

namespace {

const QString kBatchSignInPath = QStringLiteral("activity/batchSignIn");

// The server's refusals of each record in the watcher's re-sends, kept across launches.
RefusedRetries &refusals()
{
    static RefusedRetries retries(QStringLiteral("signForOthersRefusals"), 8, 30, 3600);
    return retries;
}

} // namespace

namespace SignForOthersUploader {

QList<SignForOthersRecordModelPtr> sendableRecords(const QList<SignForOthersRecordModelPtr> &records)
{
    const qint64 uid = AccountManager::currentLoginUid();
    QList<SignForOthersRecordModelPtr> sendable;
    if (uid == 0)
        return sendable;
    for (const SignForOthersRecordModelPtr &record : records) {
        if (record && record->creatorId == uid)
            sendable.append(record);
    }
    return sendable;
}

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
            if (!success || response.typeId() != QMetaType::QVariantMap) {
                qCInfo(lcSignForOthersUpload) << "sign-ins for others not sent," << count << "wait";
                if (completion)
                    completion(Outcome::NotSent, QString());
                return;
            }
            const QVariantMap reply = response.toMap();
            bool numeric = false;
            const qint64 code = reply.value(QStringLiteral("errCode")).toLongLong(&numeric);
            if (numeric && code != 0 && !refusalOfTheRecords(code)) {
                qCInfo(lcSignForOthersUpload) << "sign-ins for others not taken, code" << code << "," << count << "wait";
                if (completion)
                    completion(Outcome::NotSent, QString());
                return;
            }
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

namespace {

// Marks the accepted records by id (a record deleted meanwhile is not brought back) and
// announces them.
void settleAccepted(const QList<SignForOthersRecordModelPtr> &accepted, platform::NotificationCenter &center)
{
    if (accepted.isEmpty())
        return;
    const auto store = SignForOthersRecordCoreData::manager();
    QList<SignForOthersRecordModelPtr> marked;
    for (const SignForOthersRecordModelPtr &record : accepted) {
        refusals().forget(record->recordId);
        if (!store->markUploaded(record->recordId)) {
            // Left unsent in the store: the next round sends it again and the server takes it
            // as the same sign-in.
            qCWarning(lcSignForOthersUpload) << "an accepted sign-in for others could not be marked";
            continue;
        }
        record->hasUploaded = true;
        marked.append(record);
    }
    if (!marked.isEmpty())
        center.post(SignForOtherRecordDidUpdateNote{marked});
}

struct SingleRound
{
    QList<SignForOthersRecordModelPtr> accepted;
    bool refused = false;
    QString message;
};

// The server refuses a batch whole: the records go one at a time, so that only the refused
// ones count a refusal. A record the network did not deliver stops the round; the rest wait.
void sendOneByOne(HttpClientEngine &engine, platform::NotificationCenter &center,
                  QList<SignForOthersRecordModelPtr> rest, std::shared_ptr<SingleRound> round, Completion completion)
{
    if (rest.isEmpty()) {
        settleAccepted(round->accepted, center);
        if (completion)
            completion(round->refused ? Outcome::Refused : Outcome::Accepted, round->message);
        return;
    }
    const SignForOthersRecordModelPtr record = rest.takeFirst();
    batchSignIn(engine, {record},
                [&engine, &center, record, rest, round, completion](Outcome outcome, const QString &message) {
                    if (outcome == Outcome::NotSent) {
                        settleAccepted(round->accepted, center);
                        if (completion)
                            completion(round->refused ? Outcome::Refused : Outcome::NotSent, round->message);
                        return;
                    }
                    if (outcome == Outcome::Accepted) {
                        round->accepted.append(record);
                    } else {
                        refusals().refused(record->recordId);
                        round->refused = true;
                        round->message = message;
                    }
                    sendOneByOne(engine, center, rest, round, completion);
                });
}

} // namespace

HttpOperationPtr uploadPendingRecords(HttpClientEngine &engine, platform::NotificationCenter &center,
                                      Completion completion)
{
    const qint64 uid = AccountManager::currentLoginUid();
    const auto store = SignForOthersRecordCoreData::manager();
    QList<SignForOthersRecordModelPtr> pending = store->noUploadItemsOfCreator(uid);
    // A refused record waits out its pause and is given up at the limit; records the network
    // did not deliver go at every trigger.
    pending.removeIf([](const SignForOthersRecordModelPtr &record) { return !record || !refusals().mayTry(record->recordId); });
    auto answered = [&engine, pending, &center, completion = std::move(completion)](Outcome outcome, const QString &message) {
        if (outcome == Outcome::Refused && pending.size() > 1) {
            sendOneByOne(engine, center, pending, std::make_shared<SingleRound>(), completion);
            return;
        }
        if (outcome == Outcome::Refused) {
            for (const SignForOthersRecordModelPtr &record : pending)
                refusals().refused(record->recordId);
        }
        if (outcome == Outcome::Accepted)
            settleAccepted(pending, center);
        if (completion)
            completion(outcome, message);
    };
    return batchSignIn(engine, pending, std::move(answered));
}

} // namespace SignForOthersUploader
