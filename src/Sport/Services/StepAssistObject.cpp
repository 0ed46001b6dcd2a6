/*
 * Sends the step requests and turns their replies into completion calls. Each request starts from
 * stepParameters, adds its own entries and leaves through the engine of the base class. The
 * replies come back to finish, which either picks the payload out under the key that request
 * expects or reports the request's own error code. The requests share no state but m_alive, so
 * they can be made in any order.
 */
#include "Sport/Services/StepAssistObject.h"

#include "Core/Network/NSParameterHelper.h"

namespace {

const QString kStepIds = QStringLiteral("reqStepIds");
const QString kUploadSteps = QStringLiteral("uploadSteps");
const QString kStepPieces = QStringLiteral("reqStepPieces");

// A refused, missing or unreadable "errCode" counts as failure. The conversion has to run before
// ok is read: the text "0" gives 0 with ok true and passes, while "abc" also gives 0 but with ok
// false.
bool isAccepted(const QVariant &reply)
{
    if (reply.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariant errCode = reply.toMap().value(QStringLiteral("errCode"));
    bool ok = false;
    return errCode.isValid() && errCode.toLongLong(&ok) == 0 && ok;
}

} // namespace

const QString StepAssistObject::kErrorDomain = QStringLiteral("com.vexa.stepDataSynic");

StepAssistObject::StepAssistObject() = default;

// The engine goes with the base class and cancels what is left; m_alive is already gone by
// then, so those cancellations reach no completion.
StepAssistObject::~StepAssistObject() = default;

// Built anew for each request. The inserts come after the basic parameters, so they replace
// entries of the same name.
QVariantMap StepAssistObject::stepParameters()
{
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("p_terminalType"), QStringLiteral("3"));
    parameters.insert(QStringLiteral("version"), QStringLiteral("1"));
    return parameters;
}

void StepAssistObject::finish(const QVariant &reply, bool success, const QString &payloadKey, qint64 code,
                              const Completion &completion)
{
    if (!completion)
        return;
    // An accepted reply that lacks payloadKey still completes without an error, with an invalid
    // QVariant as payload.
    if (success && isAccepted(reply))
        completion(*this, reply.toMap().value(payloadKey), std::nullopt);
    else
        completion(*this, reply, StepAssistError{kErrorDomain, code});
}

void StepAssistObject::queryStepIdByUserid(qint64 userId, const QString &begin, const QString &end,
                                           Completion completion)
{
    Q_UNUSED(userId);
    QVariantMap parameters = stepParameters();
    parameters.insert(QStringLiteral("startTime"), begin);
    parameters.insert(QStringLiteral("endTime"), end);
    // Captured next to this because finish is a member: the handler must test it before it touches
    // the object.
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(kStepIds, parameters, QVariant(), true,
                             [this, alive, completion](const QVariant &, const QVariant &reply, bool success) {
                                 if (!alive.expired())
                                     finish(reply, success, QStringLiteral("ids"), kStepIdsErrorCode, completion);
                             });
}

void StepAssistObject::uploadStepData(const QVariantList &pieces, Completion completion)
{
    if (pieces.isEmpty())
        return;
    std::weak_ptr<int> alive = m_alive;
    httpClient().postRequestToInterface(
        kUploadSteps, QVariantMap{{QStringLiteral("pieces"), pieces}}, stepParameters(), 0,
        [this, alive, completion](qint64, const QVariant &reply, bool success) {
            if (!alive.expired())
                finish(reply, success, QStringLiteral("ids"), kUploadStepsErrorCode, completion);
        });
}

void StepAssistObject::downloadStepDataByStepId(const QList<qint64> &ids, Completion completion)
{
    // An empty id list is still sent, as an empty "ids", unlike an empty upload.
    QVariantList list;
    for (qint64 id : ids)
        list.append(id);
    QVariantMap parameters = stepParameters();
    parameters.insert(QStringLiteral("ids"), list);
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(kStepPieces, parameters, QVariant(), true,
                             [this, alive, completion](const QVariant &, const QVariant &reply, bool success) {
                                 if (!alive.expired())
                                     finish(reply, success, QStringLiteral("stepPieces"), kStepPiecesErrorCode,
                                            completion);
                             });
}
