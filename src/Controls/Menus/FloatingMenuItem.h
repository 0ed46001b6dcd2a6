#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>

// One row of the floating menu. The menu reports row indexes; menuId is the caller's own.
struct FloatingMenuItem
{
    FloatingMenuItem() = default;
    FloatingMenuItem(const QString &title, const QString &icon)
        : title(title)
        , icon(icon)
    {
    }
    // Reads "icon" and "title".
    explicit FloatingMenuItem(const QVariantMap &dictionary)
        : title(dictionary.value(QStringLiteral("title")).toString())
        , icon(dictionary.value(QStringLiteral("icon")).toString())
    {
    }

    QString title;
    QString icon; // an image name; empty for none
    // The row's picture when the caller draws its own; null: `icon` from the kit's pictures.
    QImage image;
    qint64 menuId = 0;
    // A disabled row shows greyed out and ignores taps.
    bool enabled = true;
};
