/*
 * Carries a server file record between the server's JSON object, the live object and the local
 * keyed archive. getDictionary, encode and decode first let KorvaFileInfo handle the shared fields
 * and then add the media fields. The two map forms name the shared fields differently (fileId
 * against FileTicket), so a map from getDictionary is no input for decode.
 */
#include "Core/Files/KorvaFileDto.h"

#include "Base/Extensions/VariantMapUtility.h"

std::shared_ptr<KorvaFileDto> KorvaFileDto::initWithDict(const QVariantMap &dict)
{
    auto dto = std::make_shared<KorvaFileDto>();
    dto->setFileID(longLongValueForKey(dict, QStringLiteral("fileId")));
    const QVariant name = dict.value(QStringLiteral("fileName"));
    dto->setStoredName(name.typeId() == QMetaType::QString ? name.toString() : stringForKey(dict, QStringLiteral("fileName")));
    dto->setFileSize(intValueForKey(dict, QStringLiteral("fileSize")));
    dto->setFileType(intValueForKey(dict, QStringLiteral("fileType")));
    dto->m_width = intValueForKey(dict, QStringLiteral("width"));
    dto->m_height = intValueForKey(dict, QStringLiteral("height"));
    dto->m_duration = longLongValueForKey(dict, QStringLiteral("duration"));
    dto->m_extension = stringForKey(dict, QStringLiteral("extension"));
    dto->m_firstPicId = longLongValueForKey(dict, QStringLiteral("firstPicId"));
    return dto;
}

KorvaFileInfoPtr KorvaFileDto::copy() const
{
    // The copy constructor brings along the media fields, which copyInto does not know, and the
    // weak reference to contents already loaded.
    auto dto = std::make_shared<KorvaFileDto>(*this);
    return dto;
}

QVariantMap KorvaFileDto::getDictionary() const
{
    QVariantMap dict = KorvaFileInfo::getDictionary();
    // Zero values are left out; the extension is tested for null, so an empty but non-null text is
    // still written.
    if (m_width != 0)
        dict.insert(QStringLiteral("width"), m_width);
    if (m_height != 0)
        dict.insert(QStringLiteral("height"), m_height);
    if (m_duration != 0)
        dict.insert(QStringLiteral("duration"), m_duration);
    if (!m_extension.isNull())
        dict.insert(QStringLiteral("extension"), m_extension);
    if (m_firstPicId != 0)
        dict.insert(QStringLiteral("firstPicId"), m_firstPicId);
    return dict;
}

QVariantMap KorvaFileDto::encode() const
{
    QVariantMap archive = KorvaFileInfo::encode();
    // Replaces the class name the base put under the same key; fromArchive reads it to decide
    // which class to create.
    archive.insert(QStringLiteral("$class"), QString::fromLatin1(kArchiveClassName));
    archive.insert(QStringLiteral("width"), m_width);
    archive.insert(QStringLiteral("height"), m_height);
    archive.insert(QStringLiteral("duration"), m_duration);
    if (!m_extension.isNull())
        archive.insert(QStringLiteral("extension"), m_extension);
    if (m_firstPicId != 0)
        archive.insert(QStringLiteral("firstPicId"), m_firstPicId);
    return archive;
}

void KorvaFileDto::decode(const QVariantMap &archive)
{
    KorvaFileInfo::decode(archive);
    // A missing key converts to 0 or an empty text, so what encode leaves out comes back as its
    // default.
    m_width = archive.value(QStringLiteral("width")).toLongLong();
    m_height = archive.value(QStringLiteral("height")).toLongLong();
    m_duration = archive.value(QStringLiteral("duration")).toLongLong();
    m_extension = archive.value(QStringLiteral("extension")).toString();
    m_firstPicId = archive.value(QStringLiteral("firstPicId")).toLongLong();
}
