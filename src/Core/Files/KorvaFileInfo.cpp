/*
 * Keeps one attachment's id, type, size, name and path, and works out on demand where its bytes
 * are. filePath is the centre: it looks at the disk on each call and prefers the stored path to
 * the managed one, and the contents, file name and video address are built on it. The two
 * setWithFileID methods take the id first and change the stored path only once the file is in
 * place. The record also has a binary, a dictionary and an archive form, each with its own set of
 * fields.
 */
#include "Core/Files/KorvaFileInfo.h"

#include "Core/Files/BinaryPackage.h"
#include "Core/Files/KorvaFileDto.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "Core/Files/FilesLogging.h"

Q_LOGGING_CATEGORY(lcFileRecords, "pendari.files.records")

namespace {

const QString kClassKey = QStringLiteral("$class");

bool fileExists(const QString &path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

} // namespace

KorvaFileInfoPtr KorvaFileInfo::initWithFileAtPath(const QString &path, qint32 type)
{
    auto info = std::make_shared<KorvaFileInfo>();
    info->m_storedPath = path;
    info->m_fileType = type;
    return info;
}

KorvaFileInfoPtr KorvaFileInfo::initWithFileId(qint64 fileId, qint32 type)
{
    auto info = std::make_shared<KorvaFileInfo>();
    info->m_fileID = fileId;
    info->m_fileType = type;
    return info;
}

// Fields come off in the order appendData writes them: id, name, type, size. Reordering one side
// alone would make records unreadable.
KorvaFileInfoPtr KorvaFileInfo::initByExtractingDataFromData(QByteArray &data)
{
    auto info = std::make_shared<KorvaFileInfo>();
    info->m_fileID = BinaryPackage::extractLonglong(data);
    info->m_storedName = BinaryPackage::extractString(data).value_or(QString());
    info->m_fileType = BinaryPackage::extractInt(data);
    info->m_fileSize = BinaryPackage::extractInt(data);
    return info;
}

KorvaFileInfoPtr KorvaFileInfo::fromArchive(const QVariant &archive)
{
    if (archive.typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap map = archive.toMap();
    KorvaFileInfoPtr info;
    // Any other class name, or none, gives the base class. The object must have its final type
    // before the virtual decode runs, or the media fields would be lost.
    if (map.value(kClassKey).toString() == QLatin1String(KorvaFileDto::kArchiveClassName))
        info = std::make_shared<KorvaFileDto>();
    else
        info = std::make_shared<KorvaFileInfo>();
    info->decode(map);
    return info;
}

void KorvaFileInfo::copyInto(KorvaFileInfo &target) const
{
    target.m_fileID = m_fileID;
    target.m_storedPath = m_storedPath;
    target.m_storedName = m_storedName;
    target.m_fileType = m_fileType;
    target.m_fileSize = m_fileSize;
}

KorvaFileInfoPtr KorvaFileInfo::copy() const
{
    auto info = std::make_shared<KorvaFileInfo>();
    copyInto(*info);
    return info;
}

KorvaFileInfoPtr KorvaFileInfo::copyWithLocalPath(const QString &path) const
{
    // copy is virtual, so a KorvaFileDto keeps its class and media fields here.
    KorvaFileInfoPtr info = copy();
    info->m_storedPath = path;
    return info;
}

QString KorvaFileInfo::filePath() const
{
    if (m_storedPath.isEmpty() && m_fileID == 0)
        return {};
    if (fileExists(m_storedPath))
        return m_storedPath;
    if (m_fileID != 0) {
        const QString managed = LocalFileManager::pathForFileId(m_fileID, m_fileType);
        if (fileExists(managed))
            return managed;
    }
    return {};
}

QString KorvaFileInfo::fileName() const
{
    const QString path = filePath();
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

std::shared_ptr<const QByteArray> KorvaFileInfo::fileData() const
{
    // The weak reference lets the bytes go with their last holder; until then callers share one
    // buffer, even if the file changes meanwhile.
    if (auto alive = m_fileData.lock())
        return alive;
    const QString path = filePath();
    if (path.isEmpty())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // An empty file gives a non-null empty array; null is kept for a missing file or a failed
    // open.
    auto data = std::make_shared<const QByteArray>(file.readAll());
    m_fileData = data;
    return data;
}

bool KorvaFileInfo::setWithFileIDAndMoveFileToManagedPath(qint64 fileId)
{
    if (fileId == m_fileID)
        return false;
    // The id is taken before the file is looked up and stays even when the move fails. If the
    // stored file has gone, filePath may now find one at the new id's managed path, which the
    // comparison below accepts as already in place.
    m_fileID = fileId;
    const QString current = filePath();
    if (current.isEmpty() || m_storedPath.isEmpty())
        return false;
    const QString managed = LocalFileManager::pathForFileId(fileId, m_fileType);
    if (managed.isEmpty())
        return false;
    if (QFileInfo(managed).absoluteFilePath() == QFileInfo(current).absoluteFilePath()) {
        m_storedPath = managed;
        return true;
    }
    // A rename does not create folders, so the target's folder must exist first.
    QDir().mkpath(QFileInfo(managed).absolutePath());
    // A file already at the managed path is never overwritten; ours then stays where it is.
    if (!LocalFileManager::moveFileFromPath(current, managed)) {
        qCWarning(lcFileRecords).noquote() << "cannot move" << current << "to" << managed;
        return false;
    }
    m_storedPath = managed;
    return true;
}

QString KorvaFileInfo::setWithFileIDAndCopyFileToManagedPath(qint64 fileId)
{
    if (fileId == m_fileID)
        return {};
    m_fileID = fileId;
    const QString current = filePath();
    const QString managed = LocalFileManager::pathForFileId(fileId, m_fileType);
    if (current.isEmpty() || m_storedPath.isEmpty() || managed.isEmpty())
        return {};
    // Nothing was copied here, and the empty result keeps the caller from removing what is the
    // only file.
    if (QFileInfo(managed).absoluteFilePath() == QFileInfo(current).absoluteFilePath()) {
        m_storedPath = managed;
        return {};
    }
    // A file already at the managed path is never overwritten; ours then stays where it is.
    if (QFileInfo::exists(managed))
        return {};
    QDir().mkpath(QFileInfo(managed).absolutePath());
    bool copied = false;
    // Picture bytes are written unchanged through saveImageData under size code 0, which leads to
    // the same path as managed; other types are copied by QFile.
    if (m_fileType == LocalFileManager::Picture) {
        QFile source(current);
        copied = source.open(QIODevice::ReadOnly) && LocalFileManager::saveImageData(source.readAll(), fileId, 0);
    } else {
        copied = QFile::copy(current, managed);
    }
    if (!copied) {
        qCWarning(lcFileRecords).noquote() << "cannot copy" << current << "to" << managed;
        return {};
    }
    m_storedPath = managed;
    return current;
}

QUrl KorvaFileInfo::localOrCloudVideoURL() const
{
    if (m_fileType != LocalFileManager::Video)
        return {};
    const QString path = filePath();
    if (!path.isEmpty())
        return QUrl::fromLocalFile(path);
    if (m_fileID != 0)
        return NSParameterHelper::fileRequestForID(m_fileID, 0).url();
    return {};
}

bool KorvaFileInfo::appendData(QByteArray &out) const
{
    // Built aside, so a refused name leaves out untouched although the id has been written by
    // then.
    QByteArray record;
    BinaryPackage::addLongData(record, m_fileID);
    if (!BinaryPackage::addStringData(record, m_storedName))
        return false;
    BinaryPackage::addIntData(record, m_fileType);
    BinaryPackage::addIntData(record, m_fileSize);
    out.append(record);
    return true;
}

QByteArray KorvaFileInfo::makeData() const
{
    QByteArray data;
    appendData(data);
    return data;
}

QVariantMap KorvaFileInfo::getDictionary() const
{
    QVariantMap dict{{QStringLiteral("fileId"), m_fileID}, {QStringLiteral("fileType"), m_fileType}};
    if (!m_storedName.isEmpty())
        dict.insert(QStringLiteral("fileName"), m_storedName);
    if (m_fileSize != 0)
        dict.insert(QStringLiteral("fileSize"), m_fileSize);
    return dict;
}

QString KorvaFileInfo::homeRelativePath(const QString &path)
{
    // The slash in the test keeps sibling folders out: with home /data/app,
    // /data/app/Documents/a.kml becomes Documents/a.kml, while /data/app2/a.kml stays whole. The
    // result has no leading slash, which is how pathFromArchive tells it from an absolute path.
    const QString home = LocalFileManager::homeDirectory();
    if (!home.isEmpty() && path.startsWith(home + QLatin1Char('/')))
        return path.mid(home.size() + 1);
    return path;
}

QString KorvaFileInfo::pathFromArchive(const QString &value)
{
    // Relative values were written under the home folder of their time; the home may have
    // moved since, so they are joined to today's.
    if (value.isEmpty() || QDir::isAbsolutePath(value))
        return value;
    return LocalFileManager::homeDirectory() + QLatin1Char('/') + value;
}

QVariantMap KorvaFileInfo::encode() const
{
    QVariantMap archive{{kClassKey, QString::fromLatin1(kArchiveClassName)},
                        {QStringLiteral("FileTicket"), m_fileID},
                        {QStringLiteral("file_type"), m_fileType},
                        {QStringLiteral("file_size"), m_fileSize}};
    if (!m_storedPath.isEmpty())
        archive.insert(QStringLiteral("filePath"), homeRelativePath(m_storedPath));
    return archive;
}

void KorvaFileInfo::decode(const QVariantMap &archive)
{
    // Missing keys reset these fields to 0 or empty, whereas an archive without file_name leaves
    // the present name alone.
    m_fileID = archive.value(QStringLiteral("FileTicket")).toLongLong();
    m_fileType = archive.value(QStringLiteral("file_type")).toInt();
    m_fileSize = archive.value(QStringLiteral("file_size")).toInt();
    m_storedPath = pathFromArchive(archive.value(QStringLiteral("filePath")).toString());
    if (archive.contains(QStringLiteral("file_name")))
        m_storedName = archive.value(QStringLiteral("file_name")).toString();
}

QString KorvaFileInfo::description() const
{
    // The path is substituted last, so a percent sequence in it is not taken for a placeholder.
    return QStringLiteral("<%1> fileSize=%2 fileTicket=%3 path=%4")
        .arg(QString::fromLatin1(kArchiveClassName))
        .arg(m_fileSize)
        .arg(m_fileID)
        .arg(m_storedPath);
}

// Compares paths as text without looking at the disk; the media fields of a KorvaFileDto do not
// count.
bool KorvaFileInfo::operator==(const KorvaFileInfo &other) const
{
    return m_fileID == other.m_fileID && m_fileType == other.m_fileType && m_fileSize == other.m_fileSize
           && m_storedName == other.m_storedName && m_storedPath == other.m_storedPath;
}
