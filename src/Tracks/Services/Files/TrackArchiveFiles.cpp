/*
 * Maps a track name to the paths of its two archives and moves segments and mark points between
 * memory and those files. Writing encodes the elements into one QVariantList, which KeyedArchiver
 * stores as the root object; reading checks that the root is such a list before decoding its
 * items. The functions keep no state between calls, and an empty path, the sign of an unusable
 * name, is refused before the archiver is reached.
 */
#include "Tracks/Services/Files/TrackArchiveFiles.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFileInfo>

namespace trackfiles {

QString pathForFileNameWithOutExtention(const QString &fileName)
{
    // Only the last component counts, so a stored name can never reach outside the folder.
    const QString base = QFileInfo(fileName).completeBaseName();
    // completeBaseName drops only the last suffix, so "a/ride.2.gpx" becomes "ride.2".
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return {};
    const QString folder = LocalFileManager::folderUrlForFileType(LocalFileManager::TrackFile);
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(base);
}

QString pointsCachePathForTrackFileName(const QString &fileName)
{
    const QString base = pathForFileNameWithOutExtention(fileName);
    // Without the test an unusable name would turn into a file called just ".Points".
    return base.isEmpty() ? QString() : base + QStringLiteral(".Points");
}

QString placeMarksCachePathForTrackFileName(const QString &fileName)
{
    const QString base = pathForFileNameWithOutExtention(fileName);
    return base.isEmpty() ? QString() : base + QStringLiteral(".marks");
}

bool writeSegments(const TrackSegmentList &segments, const QString &path, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no file name for the points");
        return false;
    }
    QVariantList list;
    list.reserve(segments.size());
    for (const TrackSegment &segment : segments)
        list.append(segment.encode());
    QDir().mkpath(QFileInfo(path).absolutePath());
    return platform::KeyedArchiver::archiveRootObject(list, path, error);
}

bool writePlaceMarks(const TrackPointDataList &marks, const QString &path, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no file name for the mark points");
        return false;
    }
    QVariantList list;
    for (const TrackPointDataPtr &mark : marks) {
        // Null entries are left out, so the archive can hold fewer marks than the list.
        if (mark)
            list.append(mark->encode());
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    return platform::KeyedArchiver::archiveRootObject(list, path, error);
}

std::optional<TrackSegmentList> readSegments(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const auto root = platform::KeyedArchiver::unarchiveObjectWithFile(path);
    // A root of another type reads as absent, while an empty list gives a present result with no
    // segments.
    if (!root || root->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    TrackSegmentList segments;
    for (const QVariant &item : root->toList())
        segments.append(TrackSegment::decode(item.toMap()));
    return segments;
}

std::optional<TrackPointDataList> readPlaceMarks(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const auto root = platform::KeyedArchiver::unarchiveObjectWithFile(path);
    if (!root || root->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    TrackPointDataList marks;
    for (const QVariant &item : root->toList()) {
        // Unlike readSegments, which decodes whatever toMap() yields, this skips items that are
        // not maps.
        if (item.typeId() == QMetaType::QVariantMap)
            marks.append(TrackPointData::fromArchive(item.toMap()));
    }
    return marks;
}

} // namespace trackfiles
