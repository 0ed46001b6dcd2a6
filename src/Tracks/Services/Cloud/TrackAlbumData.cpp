/*
 * Converts album records between three forms: the server's reply, the record in memory and the
 * archive map. Replies come in singly through initWithDictionary or as a list through
 * albumsFromList, while encodeWithCoder and initWithCoder form a round trip that must agree on
 * each key. A new field therefore has to be added to all three field-by-field conversions, or it
 * is lost on the way.
 */
#include "Tracks/Services/Cloud/TrackAlbumData.h"

#include "Base/Extensions/VariantMapUtility.h"

TrackAlbumDataPtr TrackAlbumData::initWithDictionary(const QVariantMap &d)
{
    auto album = create();
    album->albumId = longLongValueForKey(d, QStringLiteral("albumId"));
    album->userId = longLongValueForKey(d, QStringLiteral("userId"));
    album->icon = longLongValueForKey(d, QStringLiteral("icon"));
    // The key has a capital N here, unlike the "nickname" that the user search reads.
    album->nickname = stringForKey(d, QStringLiteral("nickName"));
    album->name = stringForKey(d, QStringLiteral("name"));
    album->cover = longLongValueForKey(d, QStringLiteral("cover"));
    album->desc = stringForKey(d, QStringLiteral("desc"));
    album->hasLiked = intValueForKey(d, QStringLiteral("hasLiked"));
    album->likeCount = intValueForKey(d, QStringLiteral("likeCount"));
    album->trackCount = intValueForKey(d, QStringLiteral("trackCount"));
    album->privacy = intValueForKey(d, QStringLiteral("privacy"));
    // Read whole: a millisecond time does not fit 32 bits, and a cut value would be a wrong date.
    album->createTime = longLongValueForKey(d, QStringLiteral("createTime"));
    return album;
}

TrackAlbumList TrackAlbumData::albumsFromList(const QVariant &list)
{
    TrackAlbumList albums;
    // A value that is not a list gives no elements, so the result is empty and not an error.
    for (const QVariant &item : list.toList()) {
        if (item.typeId() == QMetaType::QVariantMap)
            albums.append(initWithDictionary(item.toMap()));
    }
    return albums;
}

QVariantMap TrackAlbumData::encodeWithCoder() const
{
    QVariantMap a;
    a.insert(QStringLiteral("albumId"), albumId);
    a.insert(QStringLiteral("userId"), userId);
    a.insert(QStringLiteral("icon"), icon);
    // Null texts are left out, while empty ones are written. initWithCoder reads a missing key as
    // a null text, so the difference between null and empty survives the archive.
    if (!nickname.isNull())
        a.insert(QStringLiteral("nickName"), nickname);
    if (!name.isNull())
        a.insert(QStringLiteral("name"), name);
    a.insert(QStringLiteral("cover"), cover);
    if (!desc.isNull())
        a.insert(QStringLiteral("desc"), desc);
    a.insert(QStringLiteral("hasLiked"), hasLiked);
    a.insert(QStringLiteral("likeCount"), likeCount);
    a.insert(QStringLiteral("trackCount"), trackCount);
    a.insert(QStringLiteral("privacy"), privacy);
    a.insert(QStringLiteral("createTime"), createTime);
    return a;
}

// A missing key gives 0 or a null text, the same as in a fresh record; a missing "privacy" thus
// reads as Public.
TrackAlbumDataPtr TrackAlbumData::initWithCoder(const QVariantMap &a)
{
    auto album = create();
    album->albumId = a.value(QStringLiteral("albumId")).toLongLong();
    album->userId = a.value(QStringLiteral("userId")).toLongLong();
    album->icon = a.value(QStringLiteral("icon")).toLongLong();
    album->nickname = a.value(QStringLiteral("nickName")).toString();
    album->name = a.value(QStringLiteral("name")).toString();
    album->cover = a.value(QStringLiteral("cover")).toLongLong();
    album->desc = a.value(QStringLiteral("desc")).toString();
    album->hasLiked = a.value(QStringLiteral("hasLiked")).toInt();
    album->likeCount = a.value(QStringLiteral("likeCount")).toInt();
    album->trackCount = a.value(QStringLiteral("trackCount")).toInt();
    album->privacy = a.value(QStringLiteral("privacy")).toInt();
    album->createTime = a.value(QStringLiteral("createTime")).toLongLong();
    return album;
}

// Albums are passed around as shared pointers, so an edit shows to each holder. Edit a copy when
// the source must stay as it is.
TrackAlbumDataPtr TrackAlbumData::copy() const
{
    // Texts are copied on write, so changing the copy's name never shows in the source.
    return std::make_shared<TrackAlbumData>(*this);
}
