/*
 * Sends two kinds of GET request and passes their replies to a weakly held delegate. Both queries
 * go through request(), which cancels this object's earlier request of the same path, remembers
 * the new operation weakly and routes the reply to finished() or failed(). Those two look the
 * delegate up when the reply arrives, so one that was replaced or destroyed in the meantime is not
 * called.
 */
#include "Profile/Services/Me/UserInfoAssistObject.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"

#include <QPointer>

void UserInfoAssistObjectDelegate::assistObjectFinishLoadUserInfoExt(UserInfoAssistObject *, const QVariantMap &)
{
}

void UserInfoAssistObjectDelegate::assistObjectGetAdvertisementSuccess(UserInfoAssistObject *, const QVariantMap &)
{
}

void UserInfoAssistObjectDelegate::assistObjectResponseWithErrorType(UserInfoAssistObject *, qint32, const QString &,
                                                                     const QString &)
{
}

UserInfoAssistObject::UserInfoAssistObject(QObject *parent)
    : QObject(parent)
{
}

UserInfoAssistObject::~UserInfoAssistObject()
{
    cancelHttps();
}

UserInfoAssistObjectDelegate *UserInfoAssistObject::delegate() const
{
    const auto alive = m_delegate.lock();
    return alive ? *alive : nullptr;
}

void UserInfoAssistObject::setDelegate(UserInfoAssistObjectDelegate *delegate)
{
    // Only a weak reference to the delegate's own m_lifetime is kept. It expires when the delegate
    // is destroyed, so delegate() then returns null instead of a dangling pointer. Passing null
    // clears the delegate.
    m_delegate = delegate ? std::weak_ptr(delegate->m_lifetime) : std::weak_ptr<UserInfoAssistObjectDelegate *>();
}

void UserInfoAssistObject::queryUserInfoExt(qint64 uid)
{
    request(kUserInfoExtPath, NSParameterHelper::parameterForUserExtInfo(uid));
}

void UserInfoAssistObject::getAdvertisement(float longitude, float latitude)
{
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(false);
    NSParameterHelper::zuzSetObject(parameters, 1, QStringLiteral("osType"));
    NSParameterHelper::zuzSetObject(parameters, 0, QStringLiteral("productType"));
    NSParameterHelper::zuzSetObject(parameters, longitude, QStringLiteral("longitude"));
    NSParameterHelper::zuzSetObject(parameters, latitude, QStringLiteral("latitude"));
    NSParameterHelper::zuzSetObject(parameters, 2, QStringLiteral("version"));
    request(kSplashPath, parameters);
}

void UserInfoAssistObject::request(const QString &path, const QVariantMap &parameters)
{
    // Only this object's earlier request of the path gives way; the engine's own
    // cancel-previous would cancel every screen's.
    m_operations.removeIf([&path](const Pending &pending) {
        const HttpOperationPtr operation = pending.operation.lock();
        if (operation && pending.path == path)
            operation->cancel();
        // Besides the replaced request, this drops entries that are finished, cancelled or already
        // freed, so the list does not grow from one request to the next.
        return !operation || pending.path == path || operation->isFinished() || operation->isCancelled();
    });
    // The callback may run after this object is gone; the QPointer is null by then and the reply
    // is dropped.
    QPointer<UserInfoAssistObject> self(this);
    const HttpOperationPtr operation = HttpClientEngine::shareClientEngine().sessionRequest(
        "GET", path, parameters, false, [self, path](const QVariant &, const QVariant &response, bool success) {
            if (!self)
                return;
            if (!success) {
                // The null message tells the delegate that the text did not come from the server.
                self->failed(path, kTransportFailure, QString());
                return;
            }
            // A reply that carries nothing is reported to nobody.
            if (response.typeId() != QMetaType::QVariantMap)
                return;
            const QVariantMap reply = response.toMap();
            if (reply.isEmpty())
                return;
            const qint64 code = intValueForKey(reply, QStringLiteral("errCode"));
            if (code != 0)
                self->failed(path, qint32(code), stringForKey(reply, QStringLiteral("errMsg")));
            else
                self->finished(path, reply);
        });
    if (operation)
        m_operations.append({path, operation});
}

void UserInfoAssistObject::cancelHttps()
{
    // The list is emptied before the first cancel(), so nothing that a cancellation sets off can
    // change the list being walked.
    const QList<Pending> operations = std::exchange(m_operations, {});
    for (const Pending &pending : operations) {
        if (const HttpOperationPtr operation = pending.operation.lock())
            operation->cancel();
    }
}

int UserInfoAssistObject::pendingRequestCount() const
{
    int count = 0;
    for (const Pending &pending : m_operations) {
        const HttpOperationPtr operation = pending.operation.lock();
        // Finished operations stay listed until the next request sweeps them out, so they have to
        // be left out of the count here.
        if (operation && !operation->isFinished() && !operation->isCancelled())
            ++count;
    }
    return count;
}

void UserInfoAssistObject::finished(const QString &path, const QVariantMap &reply)
{
    UserInfoAssistObjectDelegate *target = delegate();
    if (!target)
        return;
    // Every path other than kSplashPath is reported as user info, so a third path would need its
    // own branch here.
    if (path == kSplashPath)
        target->assistObjectGetAdvertisementSuccess(this, reply);
    else
        target->assistObjectFinishLoadUserInfoExt(this, reply);
}

void UserInfoAssistObject::failed(const QString &path, qint32 code, const QString &message)
{
    if (UserInfoAssistObjectDelegate *target = delegate())
        target->assistObjectResponseWithErrorType(this, code, message, path);
}
