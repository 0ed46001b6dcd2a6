#include "Core/Files/FileReferenceRegistry.h"

#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QMap>
#include <QMutex>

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
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

QString managedPath(const FileReferenceRegistry::File &file)
{
    return file.fileId != 0 ? cleaned(LocalFileManager::pathForFileId(file.fileId, file.fileType)) : QString();
}

} // namespace

void FileReferenceRegistry::setCheck(const QString &name, Check check)
{
    Checks &all = checks();
    QMutexLocker lock(&all.mutex);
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
    for (const Check &check : std::as_const(asked))
        count += check(file);
    return count;
}

bool FileReferenceRegistry::isReferenced(const File &file, qint64 leaving)
{
    return referenceCount(file) > leaving;
}

bool FileReferenceRegistry::sameFile(const File &a, const File &b)
{
    // One server file: the same id whose copies live at the same managed place.
    if (a.fileId != 0 && a.fileId == b.fileId && managedPath(a) == managedPath(b))
        return true;
    const QString pathA = cleaned(a.path), pathB = cleaned(b.path);
    if (!pathA.isEmpty() && (pathA == pathB || pathA == managedPath(b)))
        return true;
    return !pathB.isEmpty() && pathB == managedPath(a);
}
