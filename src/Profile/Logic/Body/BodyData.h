#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

// The body data the sex, height and weight steps pass along by reference: "userSex" (1 male,
// anything else female), "userHeight" in whole centimetres and "userWeight" in whole
// kilograms; 0 or absent is not set.
using BodyDataPtr = std::shared_ptr<QVariantMap>;

inline const QString kUserSexKey = QStringLiteral("userSex");
inline const QString kUserHeightKey = QStringLiteral("userHeight");
inline const QString kUserWeightKey = QStringLiteral("userWeight");

namespace body_data {

inline BodyDataPtr make(int sex, int height, int weight)
{
    return std::make_shared<QVariantMap>(
        QVariantMap{{kUserSexKey, sex}, {kUserHeightKey, height}, {kUserWeightKey, weight}});
}

inline int value(const QVariantMap &data, const QString &key)
{
    return data.value(key).toInt();
}

inline bool isMale(const QVariantMap &data)
{
    return value(data, kUserSexKey) == 1;
}

} // namespace body_data
