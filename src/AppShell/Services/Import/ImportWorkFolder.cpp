/*
 * Gives one import a private temporary folder and carries its attachment files from there into
 * storage, or deletes them. bindLocalAttachments points the marks at the package's files, and
 * moveAttachmentsIntoStorage later moves just those files that lie under the folder, so binding
 * has to come before moving. Moving and discarding share the mutex and the discarded flag: once
 * the folder is discarded, a later move stores nothing and returns an empty list.
 */
#include "AppShell/Services/Import/ImportWorkFolder.h"

#include "Platform/Foundation/Paths.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

// A free name in the attachment folder of the type: the package's own name when nothing has
// it yet, else the name with a counter.
QString freshAttachmentPath(const QString &name, qint32 type)
{
    const QString folder = LocalFileManager::folderUrlForFileType(type);
    if (folder.isEmpty())
        return {};
    QDir().mkpath(folder);
    const QFileInfo info(name);
    QString candidate = name;
    // With photo.jpg already taken the loop tries photo_1.jpg, then photo_2.jpg. Just the last
    // suffix is split off, so a.b.jpg becomes a.b_1.jpg.
    for (int n = 1; QFileInfo::exists(QDir(folder).filePath(candidate)); ++n) {
        candidate = info.suffix().isEmpty() ? QStringLiteral("%1_%2").arg(info.completeBaseName()).arg(n)
                                            : QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(n).arg(info.suffix());
    }
    return QDir(folder).filePath(candidate);
}

} // namespace

ImportWorkFolderPtr ImportWorkFolder::create()
{
    QString base = gTemporaryDirectory();
    if (base.isEmpty())
        base = platform::Paths::tmp();
    const QString folder =
        QDir(base).filePath(QStringLiteral("import_") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!QDir().mkpath(folder))
        return nullptr;
    // The stored path is absolute because holds() compares it as a text prefix with absolute file
    // paths.
    return ImportWorkFolderPtr(new ImportWorkFolder(QFileInfo(folder).absoluteFilePath()));
}

ImportWorkFolder::~ImportWorkFolder()
{
    discard();
}

void ImportWorkFolder::bindLocalAttachments(const KorvaTrackDataPtr &data, const QHash<QString, QString> &packageFiles)
{
    const auto marks = data ? data->mutablePlaceMarksPtr() : nullptr;
    if (!marks)
        return;
    for (const TrackPointDataPtr &mark : *marks) {
        std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(mark->fileInfo());
        // Local attachments have file id 0; a mark with another id keeps its file info unchanged.
        if (!file || file->fileId != 0)
            continue;
        const QString source = packageFiles.value(file->storedName);
        if (source.isEmpty()) {
            mark->setFileInfo(std::nullopt);
            continue;
        }
        file->storedPath = source;
        file->fileSize = QFileInfo(source).size();
        mark->setFileInfo(file->toFileInfo());
    }
}

bool ImportWorkFolder::holds(const QString &file) const
{
    const QString absolute = QFileInfo(file).absoluteFilePath();
    // The added slash keeps a sibling such as import_ab from matching when this folder is
    // import_a.
    return absolute.startsWith(m_path + u'/');
}

QStringList ImportWorkFolder::moveAttachmentsIntoStorage(const KorvaTrackDataPtr &data)
{
    QStringList stored;
    QMutexLocker lock(&m_mutex);
    const auto marks = data && !m_discarded ? data->mutablePlaceMarksPtr() : nullptr;
    // Two marks naming one file each get a copy: deleting one point never takes the other's.
    QHash<QString, QString> moved;
    if (marks) {
        for (const TrackPointDataPtr &mark : *marks) {
            std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(mark->fileInfo());
            if (!file || file->fileId != 0 || !holds(file->storedPath))
                continue;
            const QString source = file->storedPath;
            const QString target = freshAttachmentPath(QFileInfo(source).fileName(), file->fileType);
            const QString earlier = moved.value(source);
            // The first mark naming a source renames it away, so a later mark copies from the
            // first one's stored target. With two marks of one type on photo.jpg and an empty
            // storage folder, the first gets photo.jpg and the second a copy named photo_1.jpg.
            const bool kept = !target.isEmpty()
                              && (earlier.isEmpty() ? QFile::rename(source, target) : QFile::copy(earlier, target));
            if (!kept) {
                mark->setFileInfo(std::nullopt);
                continue;
            }
            if (earlier.isEmpty())
                moved.insert(source, target);
            stored.append(target);
            file->storedPath = target;
            file->storedName = QFileInfo(target).fileName();
            file->fileSize = QFileInfo(target).size();
            mark->setFileInfo(file->toFileInfo());
        }
    }
    // discard() takes the same non-recursive mutex, so still holding it here would deadlock.
    lock.unlock();
    discard();
    return stored;
}

void ImportWorkFolder::removeStoredAttachments(const QStringList &paths)
{
    for (const QString &path : paths)
        QFile::remove(path);
}

void ImportWorkFolder::discard()
{
    QMutexLocker lock(&m_mutex);
    if (m_discarded)
        return;
    m_discarded = true;
    QDir(m_path).removeRecursively();
}
