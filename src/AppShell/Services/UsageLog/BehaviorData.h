#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The records and dictionaries of the usage log.
class BehaviorData
{
public:
    enum LogType : qint8 { Interface = 0, Operation = 1, Auto = 2 };

    // {"type" : 2, "time" : 5000, "code" : "Global.Launch"}, and a line feed. The code is
    // inserted as it is: the codes are class and event names.
    static QString createLogItemStringWithType(int type, const QDateTime &date, const QString &code);
    static QVariantMap createLogItemDictWithType(int type, const std::optional<QDateTime> &date,
                                                 const std::optional<QString> &code);
    // Whole seconds times 1000.
    static qint64 logTimeOfDate(const QDateTime &date);

    static QVariantMap getBehaviorBaseDict();
    static QString getBehaviorBaseString();
    static QVariantMap getLocalDataDict();
    static QVariantMap getUserSettingDataDict();
    static QVariantMap getBehaviorSettingDataDict();
    static QVariantMap getBehaviorLogDictWithItems(const QVariantList &items);
    static qint8 getCurrentMapSoureType();
    static qint8 mapSourceTypeForId(const QString &sourceId);

    // A form body value: letters, digits and "-._~" stay, a space is "+", every other UTF-8
    // byte is "%XX".
    static QByteArray urlencode(const QString &text);
};
