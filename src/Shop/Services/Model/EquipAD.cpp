/*
 * Builds a picture advert from a server dictionary or from its own archive, and writes that
 * archive under the same three keys. Both readers start from a new object that already holds an
 * empty file record and replace it only when a usable one is found.
 */
#include "Shop/Services/Model/EquipAD.h"

#include "Base/Extensions/VariantMapUtility.h"

EquipADPtr EquipAD::initWithDict(const QVariant &dict)
{
    if (dict.typeId() != QMetaType::QVariantMap || dict.toMap().isEmpty())
        return nullptr;
    const QVariantMap map = dict.toMap();
    auto advert = std::make_shared<EquipAD>();
    advert->adId = longLongValueForKey(map, QStringLiteral("id"));
    advert->url = stringForKey(map, QStringLiteral("url"));
    const QVariant file = map.value(QStringLiteral("fileDto"));
    if (file.typeId() == QMetaType::QVariantMap) {
        if (KorvaFileDtoPtr dto = KorvaFileDto::initWithDict(file.toMap()))
            advert->file = dto;
    }
    return advert;
}

EquipADPtr EquipAD::initWithCoder(const QVariant &archive)
{
    if (archive.typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap map = archive.toMap();
    auto advert = std::make_shared<EquipAD>();
    advert->adId = map.value(QStringLiteral("id")).toLongLong();
    advert->url = map.value(QStringLiteral("url")).toString();
    // An archived file that is not a KorvaFileDto makes the cast give null, and the default record
    // stays.
    if (auto dto = std::dynamic_pointer_cast<KorvaFileDto>(KorvaFileInfo::fromArchive(map.value(QStringLiteral("fileDto")))))
        advert->file = dto;
    return advert;
}

QVariantMap EquipAD::encodeWithCoder() const
{
    QVariantMap archive{{QStringLiteral("id"), adId}};
    // A null url is left out and reads back as null, while an empty one is stored.
    if (!url.isNull())
        archive.insert(QStringLiteral("url"), url);
    if (file)
        archive.insert(QStringLiteral("fileDto"), file->encode());
    return archive;
}
