#pragma once

#include <QString>

#include <memory>

// A user identity from outside: a social platform or the partner community.
class NSSnsInfo
{
public:
    QString uid;  // the platform's id of the user (its open id)
    QString logo; // address of the user's picture
    QString name;
    quint32 gender = 0; // 1 male, 2 female, 0 unknown
    QString snsAccountunionId;
};

using NSSnsInfoPtr = std::shared_ptr<NSSnsInfo>;
