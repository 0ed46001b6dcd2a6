#pragma once

#include <QString>
#include <QVariantMap>

// One kind of bindable account, as the resource list "ThirdParties" lists it; the binding
// list fills in the bound state.
class NSThirdPartyInfo
{
public:
    NSThirdPartyInfo() = default;
    explicit NSThirdPartyInfo(const QVariantMap &dictionary) { initWithDictinary(dictionary); }
    void initWithDictinary(const QVariantMap &dictionary);

    QString uid;
    quint32 accountType = 0;
    QString name;
    QString iconName;
    QString keyName;
    QString nickName;
    bool binded = false;
};
