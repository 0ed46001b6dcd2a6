/*
 * Installs the outdoor classroom's lesson package by unpacking a zip into a uniquely named folder
 * beside the installed one and then exchanging the two by renames. Installing and clearing
 * leftovers share one process-wide mutex, because both delete sibling folders that a running
 * install may be using. The file id is written into the new folder before the exchange, so pages
 * and id change together. Reading the installed state takes no lock and looks only at the disk.
 */
#include "Feedback/Services/Classroom/OutdoorStudyPackage.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Zip.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QUuid>

Q_LOGGING_CATEGORY(lcOutdoorStudy, "pendari.support.classroom")

namespace {

const QString kOutdoorStudyUnpackingSuffix = QStringLiteral(".unpacking-");
const QString kOutdoorStudyRetiredSuffix = QStringLiteral(".old-");
// A lesson package is a few megabytes of pages and pictures.
constexpr qint64 kOutdoorStudyMaxTotalBytes = qint64(512) << 20;
// A shift by 20 turns mebibytes into bytes: 67,108,864 for one entry, 536,870,912 for the whole
// package.
constexpr qint64 kOutdoorStudyMaxEntryBytes = qint64(64) << 20;

QMutex &outdoorStudyInstallMutex()
{
    static QMutex mutex;
    return mutex;
}

// The random part is 32 hex digits, so a new name does not meet a folder left by an earlier run.
// Both folders stay in Documents, which lets install finish with renames.
QString outdoorStudySibling(const QString &suffix)
{
    return QDir(LocalFileManager::documentDirectory())
        .filePath(OutdoorStudyPackage::kFolderName + suffix + QUuid::createUuid().toString(QUuid::Id128));
}

// The caller must hold the install mutex, or the unpacking folder of a running install would be
// deleted under it.
void removeOutdoorStudyLeftoversLocked()
{
    QDir documents(LocalFileManager::documentDirectory());
    const QStringList names = documents.entryList({OutdoorStudyPackage::kFolderName + QStringLiteral(".*")},
                                                  QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : names) {
        const QString rest = name.mid(OutdoorStudyPackage::kFolderName.size());
        // The pattern also matches a name like "OutdoorStudy.backup", so only folders with the two
        // suffixes made here are removed.
        if (rest.startsWith(kOutdoorStudyUnpackingSuffix) || rest.startsWith(kOutdoorStudyRetiredSuffix))
            QDir(documents.filePath(name)).removeRecursively();
    }
}

} // namespace

QString OutdoorStudyPackage::folderPath()
{
    return QDir(LocalFileManager::documentDirectory()).filePath(kFolderName);
}

bool OutdoorStudyPackage::isInstalled()
{
    return QFileInfo(folderPath()).isDir();
}

qint64 OutdoorStudyPackage::installedFileId()
{
    QFile file(QDir(folderPath()).filePath(kFileIdFileName));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Text that is no number yields 0, the same answer as a missing file; a 64-bit decimal fits
    // well within 32 bytes.
    return file.read(32).trimmed().toLongLong();
}

void OutdoorStudyPackage::removeLeftovers()
{
    // An install under way owns its folder; the next call cleans up.
    if (!outdoorStudyInstallMutex().tryLock())
        return;
    removeOutdoorStudyLeftoversLocked();
    outdoorStudyInstallMutex().unlock();
}

OutdoorStudyPackage::InstallResult OutdoorStudyPackage::install(const QString &zipPath, qint64 fileId)
{
    QMutexLocker lock(&outdoorStudyInstallMutex());
    removeOutdoorStudyLeftoversLocked();
    const QString fresh = outdoorStudySibling(kOutdoorStudyUnpackingSuffix);
    auto fail = [&](const QString &why) {
        QDir(fresh).removeRecursively();
        qCWarning(lcOutdoorStudy).noquote() << "the classroom package was not installed:" << why;
        return InstallResult{false, why};
    };

    platform::ZipExtractOptions options;
    options.maxTotalBytes = kOutdoorStudyMaxTotalBytes;
    options.maxEntryBytes = kOutdoorStudyMaxEntryBytes;
    const platform::ZipExtractResult unpacked = platform::Zip::extract(zipPath, fresh, options);
    QFile::remove(zipPath);
    if (!unpacked.ok)
        return fail(QStringLiteral("unpacking failed"));
    // Without this check an empty zip would replace the lesson pages with a folder holding only
    // the id, and isInstalled would report true.
    if (unpacked.files.isEmpty())
        return fail(QStringLiteral("the package holds no files"));

    if (!platform::writeFileAtomically(QDir(fresh).filePath(kFileIdFileName), QByteArray::number(fileId)))
        return fail(QStringLiteral("cannot record the file id"));

    // The old pages step aside, the new ones take their name, and only then do the old go.
    const QString target = folderPath();
    const QString retired = outdoorStudySibling(kOutdoorStudyRetiredSuffix);
    const bool hadPackage = QFileInfo(target).isDir();
    if (hadPackage && !QDir().rename(target, retired))
        return fail(QStringLiteral("cannot move the installed package aside"));
    if (!QDir().rename(fresh, target)) {
        if (hadPackage)
            QDir().rename(retired, target);
        return fail(QStringLiteral("cannot move the new package into place"));
    }
    // Whatever this cannot delete keeps its ".old-" name, and the next leftover sweep tries again.
    if (hadPackage)
        QDir(retired).removeRecursively();
    qCInfo(lcOutdoorStudy).noquote() << "classroom package" << fileId << "installed," << unpacked.files.size() << "files";
    return {true, {}};
}
