/*
 * Sends the sport record and mark requests and passes their replies to the delegate. Each public
 * method names a path and its own parameters, and send adds the common ones, makes the call and
 * turns the reply into a response object. The method's handler then picks out the value its
 * delegate call needs.
 */
#include "Sport/Services/SportAssistObject.h"

#include "Core/Network/NSParameterHelper.h"

#include <QJsonArray>
#include <QJsonDocument>

SportAssistObject::SportAssistObject() = default;
SportAssistObject::SportAssistObject(QObject *delegate) : NetworkAssistObject(delegate) {}
SportAssistObject::~SportAssistObject() = default;

// Id lists travel as JSON text inside one parameter: 3 and 15 become "[3,15]", and an empty list
// becomes "[]".
QString SportAssistObject::jsonList(const QList<qint64> &ids)
{
    QJsonArray array;
    for (qint64 id : ids)
        array.append(QJsonValue(id));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// A common parameter is added only where the caller has not set that key, so the caller's value
// wins. The handlers capture this as a bare pointer, so the token test must run before anything
// touches the object. If the delegate is gone, the reply is dropped.
void SportAssistObject::send(const QString &path, QVariantMap parameters, Handler handler)
{
    const QVariantMap common = NSParameterHelper::basicParameterWithAuthInfo(true);
    for (auto it = common.cbegin(); it != common.cend(); ++it)
        if (!parameters.contains(it.key()))
            parameters.insert(it.key(), it.value());
    std::weak_ptr<int> alive = m_alive;
    httpClient().httpRequest(path, parameters, QVariant(), false,
                             [this, alive, handler](const QVariant &, const QVariant &reply, bool success) {
                                 if (alive.expired())
                                     return;
                                 auto *listener = delegateAs<SportAssistObjectDelegate>();
                                 if (!listener)
                                     return;
                                 handler(*listener, reply, NetworkAssistResponse::responseForReply(reply, success));
                             });
}

// On failure the delegate gets an invalid ids value. A successful reply without "ids" gives the
// same, so the response has to be checked to tell them apart.
void SportAssistObject::deleteSportRecordWithIds(const QList<qint64> &sportIds)
{
    // A refusal reaches the caller like any other failure; it decides what to show.
    send(QStringLiteral("deleteSportRecord"), {{QStringLiteral("sportIds"), jsonList(sportIds)}},
         [this](SportAssistObjectDelegate &listener, const QVariant &reply, const NetworkAssistResponse &response) {
             listener.deleteSportRecord(*this, response.isSuccess() ? reply.toMap().value(QStringLiteral("ids")) : QVariant(),
                                        response);
         });
}

void SportAssistObject::querySportIdListWithUserId(qint64 userId)
{
    send(QStringLiteral("querySportIds"), {{QStringLiteral("uid"), userId}},
         [this](SportAssistObjectDelegate &listener, const QVariant &reply, const NetworkAssistResponse &response) {
             listener.querySportIdList(*this, response.isSuccess() ? reply.toMap().value(QStringLiteral("ids")) : QVariant(),
                                       response);
         });
}

void SportAssistObject::uploadSportMarkWithSportId(qint64 sportId, const QVariant &markInfo)
{
    Q_UNUSED(markInfo);
    send(QStringLiteral("uploadSportMark"), {{QStringLiteral("sportId"), sportId}},
         [this](SportAssistObjectDelegate &listener, const QVariant &reply, const NetworkAssistResponse &response) {
             // The mark id is 0 on failure, and also when a successful reply carries none.
             const qint64 markId = response.isSuccess() ? reply.toMap().value(QStringLiteral("markId")).toLongLong() : 0;
             listener.uploadSportMarkReturnId(*this, markId, response);
         });
}

void SportAssistObject::deleteSportMarkWithMarkIds(const QList<qint64> &markIds)
{
    send(QStringLiteral("deleteSportMark"), {{QStringLiteral("markIds"), jsonList(markIds)}},
         [this](SportAssistObjectDelegate &listener, const QVariant &, const NetworkAssistResponse &response) {
             listener.deleteSportMarkResponse(*this, response);
         });
}
