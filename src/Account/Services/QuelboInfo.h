#pragma once

#include <QString>
#include <QVariantMap>

// Posted when the partner community login succeeds.
inline const QString kDidLoginQuelboNote = QStringLiteral("kDidLoginQuelboNotification");

// The partner community account bound to the stored user. It holds the partner's open-API
// token, so it lives in the secure store, under "quelbo-key-<uid>".
class QuelboInfo
{
public:
    static QuelboInfo currentQuelboInfo();
    static QString quelboKey();

    void save() const;
    void clear() const;
    QVariantMap dictionary() const; // only the properties that are not empty

    QString affiliate_user_id;
    QString openapi_token;
    QString user_id;
};
