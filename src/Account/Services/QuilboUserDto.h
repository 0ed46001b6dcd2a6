#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

// The partner community user as the maker's server describes it.
class QuilboUserDto
{
public:
    QuilboUserDto() = default;
    explicit QuilboUserDto(const QVariantMap &dictionary);

    QString nick_name;
    QString user_id;
    QString avatar;
    QString user_desc;
    qint64 sex = 0;
};

using QuilboUserDtoPtr = std::shared_ptr<QuilboUserDto>;
