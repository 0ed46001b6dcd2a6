#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The application's side of the per-type data item lists: the master copy lives in the
// standard defaults and every change is copied into the widget's app-group suite.
class SportTypeLocalSelHelper
{
public:
    static std::optional<QVariantList> sportTypeArray();
    static void saveTypeArray(const QVariantList &list);
    static QVariantMap setUpTypeDic();
    static std::optional<QString> getKey();
    static std::optional<QString> keyForTrackRecordingDicDataFlagWithTrackOrSport(int trackOrSport, qint64 type);
};
