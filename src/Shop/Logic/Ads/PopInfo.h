#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// One pop-up advertisement of "getPopInfo". Times are milliseconds since 1970.
struct PopInfo
{
    qint64 Id = 0;
    QString name;         // not shown
    qint8 open_type = 0;  // what a tap opens
    qint8 page_type = 0;  // the screen it belongs to; 0: any of the five main screens
    qint64 pic_id = 0;
    QString target_url;   // opened for the open types without a link form
    qint64 target_id = 0;
    qint8 source = 0;     // passed with an outing link
    qint64 start_time = 0;
    qint64 end_time = 0;  // 0: no end

    // Nothing for anything but a non-empty JSON object; missing keys read 0 or nothing.
    static std::optional<PopInfo> initWithDict(const QVariant &dict);
    // The elements that parse, in order.
    static QList<PopInfo> createWithData(const QVariant &data);

    friend bool operator==(const PopInfo &, const PopInfo &) = default;
};
