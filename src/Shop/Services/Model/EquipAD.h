#pragma once

#include "Core/Files/KorvaFileDto.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class EquipAD;
using EquipADPtr = std::shared_ptr<EquipAD>;

// A picture advert of the shop: the picture's file (id, width, height) and the page a tap
// opens.
class EquipAD
{
public:
    // None unless a dictionary with at least one key. Without "fileDto" the file is a record
    // of zeros, never null.
    static EquipADPtr initWithDict(const QVariant &dict);
    // None for anything but a dictionary.
    static EquipADPtr initWithCoder(const QVariant &archive);
    QVariantMap encodeWithCoder() const;

    qint64 adId = 0; // "id"
    QString url;
    KorvaFileDtoPtr file = std::make_shared<KorvaFileDto>();
};
