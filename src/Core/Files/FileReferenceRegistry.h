#pragma once

#include <QString>

#include <functional>

// Which stored records still name a file. Every store that keeps file records (tracks' marks,
// points, messages, feed tasks, résumé and certificate photos, feedback pictures) registers a
// check by name at start-up; a file is deleted only when no check counts a record naming it.
// A record names a file by its server id (every managed copy of that id is the same file) or
// by its local path, and the managed path of an id is the same file as that path.
class FileReferenceRegistry
{
public:
    struct File
    {
        qint64 fileId = 0;   // server id, 0 for a file only on the device
        qint32 fileType = 0; // LocalFileManager's types
        QString path;        // the record's own path, empty when it has none
    };
    // How many of the store's records name the file (use sameFile).
    using Check = std::function<qint64(const File &file)>;

    // An empty check removes the named one.
    static void setCheck(const QString &name, Check check);
    // Records of every store naming the file, but the store named except.
    static qint64 referenceCount(const File &file, const QString &except = QString());
    // More records name it than the leaving ones, which are still stored but about to go.
    static bool isReferenced(const File &file, qint64 leaving = 0);
    // Whether two records name one file.
    static bool sameFile(const File &a, const File &b);
};
