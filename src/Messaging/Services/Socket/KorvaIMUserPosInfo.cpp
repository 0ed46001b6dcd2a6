/*
 * Adds an owner's user id to a position and reads or writes the pair, leaving the position part to
 * the base class.
 */
#include "Messaging/Services/Socket/KorvaIMUserPosInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"

KorvaIMUserPosInfo KorvaIMUserPosInfo::initWithPositonInfo(const KorvaIMPosInfo &position, qint64 userId)
{
    KorvaIMUserPosInfo info;
    // Assigning through the base reference copies the position fields alone; nickname and history
    // stay empty.
    static_cast<KorvaIMPosInfo &>(info) = position;
    info.placeName.reset();
    info.userID = userId;
    return info;
}

KorvaIMUserPosInfo KorvaIMUserPosInfo::initWithDictionary(const QVariantMap &dictionary)
{
    const QVariant nested = dictionary.value(QStringLiteral("posInfo"));
    KorvaIMUserPosInfo info = initWithPositonInfo(KorvaIMPosInfo::initWithDictionary(nested.toMap()),
                                                  longLongValueForKey(dictionary, QStringLiteral("userId")));
    return info;
}

KorvaIMUserPosInfo KorvaIMUserPosInfo::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    // The id must be read in its own statement, since it precedes the position in the buffer and
    // argument evaluation order is unspecified.
    const qint64 userId = data.extractLonglong();
    return initWithPositonInfo(KorvaIMPosInfo::initByExtractingDataFromData(data), userId);
}

QByteArray KorvaIMUserPosInfo::makeData() const
{
    KorvaneIMPackageData data;
    data.addLongData(userID);
    // The qualified name is needed: a plain makeData() would dispatch back to this override and
    // recurse endlessly.
    data.addRawData(KorvaIMPosInfo::makeData());
    return data.data();
}
