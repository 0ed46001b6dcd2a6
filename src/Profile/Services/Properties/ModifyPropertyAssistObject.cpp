/*
 * Sends property and user name changes by POST and reports the outcome either to a weakly held
 * delegate or to a completion block. Property changes are first joined into one text by
 * propertyText(); if that refuses them, nothing is sent and refuseLater() delivers the refusal.
 * Replies of all three requests are sorted by readModifyPropertyReply(), and each caller then maps
 * the kind to its own answer. Operations are tracked weakly through keep(), so that cancelHttps()
 * and the destructor can stop those still running.
 */
#include "Profile/Services/Properties/ModifyPropertyAssistObject.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(lcModifyProperty, "pendari.profile.properties")

const QString kModifyUserPropertyPath = QStringLiteral("modifyUserProperty");
const QString kModifyUsernamePath = QStringLiteral("modifyUsername");

// What a reply of either operation says.
struct ModifyPropertyReply
{
    // NoReply covers a failed request as well as a body that is not a map. Empty is a successful
    // request without a body, and only Answer carries a code and message from the server.
    enum class Kind { NoReply, Empty, Answer } kind = Kind::NoReply;
    qint64 code = 0;
    QString message;
};

ModifyPropertyReply readModifyPropertyReply(const QVariant &response, bool success)
{
    ModifyPropertyReply reply;
    if (!success)
        return reply;
    // Tested before the map check below, because an invalid value or an empty byte array is not a
    // map either and would otherwise be reported as a transport failure.
    if (!response.isValid() || response.isNull()
        || (response.typeId() == QMetaType::QByteArray && response.toByteArray().isEmpty())) {
        reply.kind = ModifyPropertyReply::Kind::Empty;
        return reply;
    }
    // A body that is no reply envelope is as good as none.
    if (response.typeId() != QMetaType::QVariantMap)
        return reply;
    const QVariantMap map = response.toMap();
    reply.kind = ModifyPropertyReply::Kind::Answer;
    reply.code = intValueForKey(map, QStringLiteral("errCode"));
    reply.message = stringForKey(map, QStringLiteral("errMsg"));
    return reply;
}

bool modifyPropertyTextIsSafe(const QString &text)
{
    // The joined text has no escaping, so a separator inside a name or value would make one pair
    // read as several. A single "|" is refused too, although the separator is "||", because it
    // could merge with a neighbouring one.
    return !text.contains(QLatin1Char('|')) && !text.contains(QLatin1Char('='));
}

} // namespace

void ModifyPropertyAssistObjectDelegate::assistObjectResponseWithIdentifier(ModifyPropertyAssistObject *,
                                                                            const QString &)
{
}

void ModifyPropertyAssistObjectDelegate::assistObjectResponseWithErrorType(ModifyPropertyAssistObject *, qint32,
                                                                           const QString &, const QString &)
{
}

ModifyPropertyAssistObject::ModifyPropertyAssistObject(QObject *parent)
    : QObject(parent)
{
}

ModifyPropertyAssistObject::~ModifyPropertyAssistObject()
{
    cancelHttps();
}

ModifyPropertyAssistObject &ModifyPropertyAssistObject::shareModifyPropertyAssistObject()
{
    return platform::Shared<ModifyPropertyAssistObject>::instance();
}

ModifyPropertyAssistObjectDelegate *ModifyPropertyAssistObject::delegate() const
{
    const auto alive = m_delegate.lock();
    return alive ? *alive : nullptr;
}

void ModifyPropertyAssistObject::setDelegate(ModifyPropertyAssistObjectDelegate *delegate)
{
    // The reference expires together with the delegate, which therefore need not unregister before
    // it is destroyed.
    m_delegate = delegate ? std::weak_ptr(delegate->m_lifetime) : std::weak_ptr<ModifyPropertyAssistObjectDelegate *>();
}

std::optional<QString> ModifyPropertyAssistObject::propertyText(const ModifyPropertyChanges &changes)
{
    if (changes.isEmpty())
        return std::nullopt;
    QStringList pairs;
    for (const ModifyPropertyChange &change : changes) {
        // One bad pair refuses the whole set, so a change is never sent in part. An empty value is
        // allowed; an empty name is not.
        if (change.name.isEmpty() || !modifyPropertyTextIsSafe(change.name) || !modifyPropertyTextIsSafe(change.value))
            return std::nullopt;
        pairs.append(change.name + QLatin1Char('=') + change.value);
    }
    // The pairs a/1 and b/2 become "a=1||b=2"; a single pair has no separator.
    return pairs.join(QStringLiteral("||"));
}

QString ModifyPropertyAssistObject::refusalText()
{
    return KRLocalizedString(QString::fromUtf8("内容不能包含“|”或“=”"));
}

void ModifyPropertyAssistObject::modifyUserProperty(const ModifyPropertyChanges &changes, const QString &identifier)
{
    const std::optional<QString> text = propertyText(changes);
    if (!text) {
        // Capturing this directly is fine here, because refuseLater() ties the call to this
        // object's lifetime.
        refuseLater([this, identifier] { modifyPropertyFailed(kRefusedValue, refusalText(), identifier); });
        return;
    }
    // Guards against a reply that arrives after this object is destroyed, since the callback needs
    // it to reach the delegate.
    QPointer<ModifyPropertyAssistObject> self(this);
    keep(HttpClientEngine::shareClientEngine().sessionRequest(
        "POST", kModifyUserPropertyPath, NSParameterHelper::parameterForModifyUserProperty(*text), false,
        [self, identifier](const QVariant &, const QVariant &response, bool success) {
            if (!self)
                return;
            const ModifyPropertyReply reply = readModifyPropertyReply(response, success);
            switch (reply.kind) {
            case ModifyPropertyReply::Kind::NoReply:
                self->modifyPropertyFailed(kTransportFailure, QString(), identifier);
                break;
            case ModifyPropertyReply::Kind::Empty:
                // Reported like the block forms do, so that the caller's loading ends.
                self->modifyPropertyFinished(identifier);
                break;
            case ModifyPropertyReply::Kind::Answer:
                if (reply.code != 0)
                    self->modifyPropertyFailed(reply.code, reply.message, identifier);
                else
                    self->modifyPropertyFinished(identifier);
                break;
            }
        }));
}

void ModifyPropertyAssistObject::modifyProperties(const ModifyPropertyChanges &changes, Completion block)
{
    const std::optional<QString> text = propertyText(changes);
    if (!text) {
        // Captures only the block, yet the answer is still dropped if this object is destroyed
        // first.
        refuseLater([block] {
            if (block)
                block(kRefusedValue, refusalText());
        });
        return;
    }
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    NSParameterHelper::zuzSetObject(parameters, *text, QStringLiteral("value"));
    keep(HttpClientEngine::shareClientEngine().sessionRequest(
        "POST", kModifyUserPropertyPath, parameters, false,
        [block](const QVariant &, const QVariant &response, bool success) {
            // Without a block the change is still sent; only its outcome goes unreported.
            if (!block)
                return;
            const ModifyPropertyReply reply = readModifyPropertyReply(response, success);
            // An Empty reply takes the other branch with the default code 0 and a null message, so
            // the block sees it as success, just as the delegate does.
            if (reply.kind == ModifyPropertyReply::Kind::NoReply)
                block(kTransportFailure, KRLocalizedString(QString::fromUtf8("网络连接失败!")));
            else
                block(reply.code, reply.message);
        }));
}

// The name travels as a parameter of its own and not inside the joined text, so "|" and "=" are
// not refused here.
void ModifyPropertyAssistObject::modifyUserName(const QString &userName, Completion block)
{
    // The authentication block only (auth code, user id, auth type), no public block.
    QVariantMap parameters = NSParameterHelper::baseParameter();
    NSParameterHelper::zuzSetObject(parameters, 1, QStringLiteral("authType"));
    NSParameterHelper::zuzSetObject(parameters, userName, QStringLiteral("username"));
    keep(HttpClientEngine::shareClientEngine().sessionRequest(
        "POST", kModifyUsernamePath, parameters, false,
        [block](const QVariant &, const QVariant &response, bool success) {
            if (!block)
                return;
            const ModifyPropertyReply reply = readModifyPropertyReply(response, success);
            if (reply.kind == ModifyPropertyReply::Kind::NoReply)
                block(kTransportFailure, KRLocalizedString(QString::fromUtf8("网络超时")));
            else
                block(reply.code, reply.message);
        }));
}

void ModifyPropertyAssistObject::cancelHttps()
{
    // Taking the list out first leaves m_operations empty and free to change while the operations
    // are being cancelled.
    const QList<std::weak_ptr<HQHTTPRequestOperation>> operations = std::exchange(m_operations, {});
    for (const std::weak_ptr<HQHTTPRequestOperation> &weak : operations) {
        if (const HttpOperationPtr operation = weak.lock())
            operation->cancel();
    }
}

int ModifyPropertyAssistObject::pendingRequestCount() const
{
    int count = 0;
    for (const std::weak_ptr<HQHTTPRequestOperation> &weak : m_operations) {
        const HttpOperationPtr operation = weak.lock();
        // Ended operations are removed only by the next keep(), so the list's size alone would
        // count too many.
        if (operation && !operation->isFinished() && !operation->isCancelled())
            ++count;
    }
    return count;
}

void ModifyPropertyAssistObject::modifyPropertyFinished(const QString &identifier)
{
    if (ModifyPropertyAssistObjectDelegate *target = delegate())
        target->assistObjectResponseWithIdentifier(this, identifier);
}

void ModifyPropertyAssistObject::modifyPropertyFailed(qint64 errorType, const QString &errMsg,
                                                      const QString &identifier)
{
    if (ModifyPropertyAssistObjectDelegate *target = delegate())
        target->assistObjectResponseWithErrorType(this, qint32(errorType), errMsg, identifier);
}

void ModifyPropertyAssistObject::keep(const HttpOperationPtr &operation)
{
    // Only ended operations are dropped. Unlike a replacing request, a new change leaves earlier
    // ones running, because each may carry different properties.
    m_operations.removeIf([](const std::weak_ptr<HQHTTPRequestOperation> &weak) {
        const HttpOperationPtr kept = weak.lock();
        return !kept || kept->isFinished() || kept->isCancelled();
    });
    if (operation)
        m_operations.append(operation);
}

// Answers from the event loop instead of inside the caller's own call, so a refusal arrives
// asynchronously like a network reply and the caller can finish its setup first. It needs a
// running event loop in this object's thread.
void ModifyPropertyAssistObject::refuseLater(std::function<void()> answer)
{
    qCWarning(lcModifyProperty) << "refused a property change holding \"|\" or \"=\", or none; nothing sent";
    // Bound to this object: destroying it drops the answer, as it cancels a pending reply.
    QTimer::singleShot(0, this, std::move(answer));
}
