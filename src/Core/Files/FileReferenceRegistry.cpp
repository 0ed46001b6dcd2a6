/*
 * Keeps one table of named checks for the whole process and asks them whether a file is still in
 * use before its local copies are deleted. A removal goes through isReferenced to referenceCount,
 * which adds up the answers and stops at the first store that gives none. Paths are compared in
 * cleaned form, a record's own path beside the one derived from its id and type. The mutex guards
 * the table alone.
 */
#include "Core/Files/FileReferenceRegistry.h"

#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QMap>
#include <QMutex>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcFiles)

namespace {

struct Checks
{
    QMutex mutex;
    QMap<QString, FileReferenceRegistry::Check> byName;
};

Checks &checks()
{
    static Checks shared;
    return shared;
}

QString cleaned(const QString &path)
{
    // The cleaning is textual: "a/./b//c" equals "a/b/c", but symbolic links are not resolved.
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

QString managedPath(const FileReferenceRegistry::File &file)
{
    return file.fileId != 0 ? cleaned(LocalFileManager::pathForFileId(file.fileId, file.fileType)) : QString();
}

} // namespace

void FileReferenceRegistry::installCheck(const QString &name, Check check)
{
    Checks &all = checks();
    QMutexLocker lock(&all.mutex);
    // A check installed under a name already in use replaces the earlier one.
    if (check)
        all.byName.insert(name, std::move(check));
    else
        all.byName.remove(name);
}

qint64 FileReferenceRegistry::referenceCount(const File &file, const QString &except)
{
    QList<Check> asked;
    {
        // Asked outside the lock: a check reads its store, which may delete files meanwhile.
        Checks &all = checks();
        QMutexLocker lock(&all.mutex);
        for (auto it = all.byName.cbegin(); it != all.byName.cend(); ++it) {
            if (it.key() != except)
                asked.append(it.value());
        }
    }
    qint64 count = 0;
    for (const Check &check : std::as_const(asked)) {
        const std::optional<qint64> named = check(file);
        // Unread is not unnamed: the file stays until every store has said.
        if (!named)
            return kUnreadable;
        // A negative answer counts as 0, so it cannot cancel another store's records: 2 and -1
        // give 2.
        count += std::max<qint64>(*named, 0);
    }
    return count;
}

bool FileReferenceRegistry::isReferenced(const File &file, qint64 leaving)
{
    // With leaving 1, a count of 1 gives false and a count of 2 gives true.
    return referenceCount(file) > leaving;
}

FileReferenceRegistry::Removal FileReferenceRegistry::removeIfUnnamed(const File &file)
{
    if (isReferenced(file))
        return Removal::StillNamed;
    QStringList copies;
    for (const QString &path : {cleaned(file.path), managedPath(file)}) {
        if (!path.isEmpty() && !copies.contains(path))
            copies << path;
    }
    Removal result = Removal::Removed;
    for (const QString &path : std::as_const(copies)) {
        QFile copy(path);
        // A copy that is already gone counts as removed, and a failure does not end the loop, so
        // the other copy is still tried.
        if (copy.exists() && !copy.remove()) {
            qCWarning(lcFiles).noquote() << "cannot remove a file no record names:" << copy.errorString();
            result = Removal::NotRemoved;
        }
    }
    return result;
}

bool FileReferenceRegistry::sameFile(const File &a, const File &b)
{
    // One server file: the same id whose copies live at the same managed place.
    if (a.fileId != 0 && a.fileId == b.fileId && managedPath(a) == managedPath(b))
        return true;
    const QString pathA = cleaned(a.path), pathB = cleaned(b.path);
    if (!pathA.isEmpty() && (pathA == pathB || pathA == managedPath(b)))
        return true;
    // The mirror of the test above: b's own path may be the managed copy of a.
    return !pathB.isEmpty() && pathB == managedPath(a);
}
