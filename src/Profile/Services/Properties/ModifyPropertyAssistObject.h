#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ModifyPropertyAssistObject;

// One property of the own account and its new value as plain text (numbers in decimal).
struct ModifyPropertyChange
{
    QString name;
    QString value;
};
using ModifyPropertyChanges = QList<ModifyPropertyChange>;

// Replies of ModifyPropertyAssistObject::modifyUserProperty; both calls are optional. The
// object holds its delegate weakly: a destroyed delegate simply gets nothing.
class ModifyPropertyAssistObjectDelegate
{
public:
    ModifyPropertyAssistObjectDelegate() = default;
    ModifyPropertyAssistObjectDelegate(const ModifyPropertyAssistObjectDelegate &) {}
    ModifyPropertyAssistObjectDelegate &operator=(const ModifyPropertyAssistObjectDelegate &) { return *this; }
    virtual ~ModifyPropertyAssistObjectDelegate() = default;

    virtual void assistObjectResponseWithIdentifier(ModifyPropertyAssistObject *assistObject,
                                                    const QString &identifier);
    // errMsg is null when the server sent none or no reply arrived.
    virtual void assistObjectResponseWithErrorType(ModifyPropertyAssistObject *assistObject, qint32 errorType,
                                                   const QString &errMsg, const QString &identifier);

private:
    friend class ModifyPropertyAssistObject;
    // Expires with the delegate; the object keeps only a weak reference to it.
    std::shared_ptr<ModifyPropertyAssistObjectDelegate *> m_lifetime =
        std::make_shared<ModifyPropertyAssistObjectDelegate *>(this);
};

// The client of "modifyUserProperty" and "modifyUsername", which change the logged-in user's
// own account record. It only sends and reports: updating the stored user after a success is
// the caller's job. Values travel in a POST body and the auth code in a header, so nothing
// personal ends up in a URL or a log. Each request is answered once, on the main thread;
// an object cancels only its own requests, when asked and when it is destroyed.
class ModifyPropertyAssistObject : public QObject
{
public:
    using Completion = std::function<void(qint64 errorCode, const QString &errorText)>;
    static constexpr qint64 kTransportFailure = -10000;
    // Refused before sending: a name or value holds "|" or "=", or there is nothing to change.
    static constexpr qint64 kRefusedValue = -10001;

    explicit ModifyPropertyAssistObject(QObject *parent = nullptr);
    ~ModifyPropertyAssistObject() override;

    // Kept for the life of the process; screens that want replies of their own make their own.
    static ModifyPropertyAssistObject &shareModifyPropertyAssistObject();

    ModifyPropertyAssistObjectDelegate *delegate() const;
    void setDelegate(ModifyPropertyAssistObjectDelegate *delegate);

    // "name=value" pairs joined by "||"; none when a name or value holds "|" or "=" (the
    // server splits on "||" and "=" alone, so "a|||b=c" would add a property) or when empty.
    static std::optional<QString> propertyText(const ModifyPropertyChanges &changes);
    static QString refusalText();

    // The reply goes to the delegate of the time it arrives, with the identifier unchanged.
    void modifyUserProperty(const ModifyPropertyChanges &changes, const QString &identifier);
    void modifyProperties(const ModifyPropertyChanges &changes, Completion block);
    void modifyUserName(const QString &userName, Completion block);
    // Cancels this object's pending requests; they report nothing.
    void cancelHttps();
    int pendingRequestCount() const;

private:
    void modifyPropertyFinished(const QString &identifier);
    void modifyPropertyFailed(qint64 errorType, const QString &errMsg, const QString &identifier);
    void keep(const HttpOperationPtr &operation);
    // Answers a refused request on the next turn of the event loop, like a reply.
    void refuseLater(std::function<void()> answer);

    std::weak_ptr<ModifyPropertyAssistObjectDelegate *> m_delegate;
    QList<std::weak_ptr<HQHTTPRequestOperation>> m_operations;
};
