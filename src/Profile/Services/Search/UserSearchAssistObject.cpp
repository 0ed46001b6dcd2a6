/*
 * Runs a user search and turns its reply into users or an error code with text. The request
 * travels through the engine with the session's parameters, and the reply lambda sorts the answer
 * into transport failure, server error or result before it calls the completion. Each answer
 * carries the page number it was asked for, and m_currentPage moves only on a result.
 */
#include "Profile/Services/Search/UserSearchAssistObject.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/KRError.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Localization.h"

#include <QVariantMap>

namespace {

const QString kUserSearchPath = QStringLiteral("searchUser");

} // namespace

UserSearchAssistObject::~UserSearchAssistObject()
{
    cancelHttps();
}

void UserSearchAssistObject::searchUser(const QString &key, quint64 pageIndex, quint64 pageSize, Completion completion)
{
    if (key.isEmpty()) {
        if (completion)
            completion(0, QString(), pageIndex, std::nullopt);
        return;
    }
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("key"), key);
    parameters.insert(QStringLiteral("currPageIndex"), pageIndex);
    parameters.insert(QStringLiteral("pageSize"), pageSize);
    if (m_request)
        m_request->cancel();
    // The reply lambda keeps a raw this, so it tests this weak token first: the token expires with
    // the object, and a late reply then touches no member.
    std::weak_ptr<int> alive = m_alive;
    m_request = m_engine.sessionRequest(
        "GET", kUserSearchPath, parameters, true,
        [this, alive, pageIndex, completion](const QVariant &, const QVariant &reply, bool ok) {
            // A search without a completion stops here too, so it leaves m_currentPage as it was.
            if (alive.expired() || !completion)
                return;
            if (!ok || reply.typeId() != QMetaType::QVariantMap) {
                completion(qint32(KRError::kNetworkErrorCode), KRLocalizedString(QStringLiteral("网络错误")), pageIndex,
                           std::nullopt);
                return;
            }
            const QVariantMap map = reply.toMap();
            const qint32 code = intValueForKey(map, QStringLiteral("errCode"));
            if (code != 0) {
                completion(code, stringForKey(map, QStringLiteral("errMsg")), pageIndex, std::nullopt);
                return;
            }
            m_currentPage = pageIndex;
            QList<NSTrackUserInfo> users;
            // Entries that are not maps are skipped: 20 entries with one plain string among them
            // give 19 users. No hits give an empty list, not nullopt.
            for (const QVariant &item : map.value(QStringLiteral("users")).toList())
                if (item.typeId() == QMetaType::QVariantMap)
                    users.append(NSTrackUserInfo::initWithDictionary(item.toMap()));
            completion(0, QString(), pageIndex, users);
        });
}

void UserSearchAssistObject::cancelHttps()
{
    if (m_request)
        m_request->cancel();
    m_request.reset();
}
