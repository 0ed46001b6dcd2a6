#pragma once

#include <QString>

#include <functional>

// Changes properties of the logged-in user's account on the server ("modifyUserProperty").
class ModifyPropertyAssistObject
{
public:
    using Completion = std::function<void(qint64 errorCode, const QString &errorText)>;
    static constexpr qint64 kTransportFailure = -10000;

    // value: "name=value" pairs joined by "||".
    void modifyProperties(const QString &value, Completion block);
};
