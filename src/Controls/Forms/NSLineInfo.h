#pragma once

#include <QMetaType>
#include <QSizeF>
#include <QString>

// A track line sample: its preview length and thickness in points, and its colour as
// "0x" and hexadecimal digits (the lowest 24 bits are red, green and blue).
struct NSLineInfo
{
    QSizeF lineSize;
    QString colorHex;
};

Q_DECLARE_METATYPE(NSLineInfo)
