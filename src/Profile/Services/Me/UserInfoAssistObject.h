#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

class UserInfoAssistObject;

// Replies of UserInfoAssistObject; all optional. Held weakly: a destroyed delegate gets nothing.
class UserInfoAssistObjectDelegate
{
public:
    UserInfoAssistObjectDelegate() = default;
    UserInfoAssistObjectDelegate(const UserInfoAssistObjectDelegate &) {}
    UserInfoAssistObjectDelegate &operator=(const UserInfoAssistObjectDelegate &) { return *this; }
    virtual ~UserInfoAssistObjectDelegate() = default;

    virtual void assistObjectFinishLoadUserInfoExt(UserInfoAssistObject *assistObject, const QVariantMap &reply);
    virtual void assistObjectGetAdvertisementSuccess(UserInfoAssistObject *assistObject, const QVariantMap &reply);
    // errMsg is null when the server sent none or no reply arrived; url is the request path,
    // "userInfoExt" or "getSplash".
    virtual void assistObjectResponseWithErrorType(UserInfoAssistObject *assistObject, qint32 errorType,
                                                   const QString &errMsg, const QString &url);

private:
    friend class UserInfoAssistObject;
    std::shared_ptr<UserInfoAssistObjectDelegate *> m_lifetime =
        std::make_shared<UserInfoAssistObjectDelegate *>(this);
};

// A user's counters ("userInfoExt", for the me page and user homes) and the next splash
// advertisement ("getSplash"). The auth code goes in a header. A new request of a path
// replaces this object's own earlier one of that path; other objects' requests are never
// touched, so two screens asking at once both get their answers.
class UserInfoAssistObject : public QObject
{
public:
    static constexpr qint32 kTransportFailure = -10000;
    static inline const QString kUserInfoExtPath = QStringLiteral("userInfoExt");
    static inline const QString kSplashPath = QStringLiteral("getSplash");

    explicit UserInfoAssistObject(QObject *parent = nullptr);
    ~UserInfoAssistObject() override;

    UserInfoAssistObjectDelegate *delegate() const;
    void setDelegate(UserInfoAssistObjectDelegate *delegate);

    void queryUserInfoExt(qint64 uid);
    void getAdvertisement(float longitude, float latitude);
    // Cancels this object's pending requests; they report nothing.
    void cancelHttps();
    int pendingRequestCount() const;

private:
    void request(const QString &path, const QVariantMap &parameters);
    void finished(const QString &path, const QVariantMap &reply);
    void failed(const QString &path, qint32 code, const QString &message);

    std::weak_ptr<UserInfoAssistObjectDelegate *> m_delegate;
    struct Pending
    {
        QString path;
        std::weak_ptr<HQHTTPRequestOperation> operation;
    };
    QList<Pending> m_operations;
};
