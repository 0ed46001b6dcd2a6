#pragma once

#include <QString>

#include <concepts>
#include <cstddef>
#include <type_traits>

#include <functional>
#include <limits>
#include <optional>

// Which stored records still name a file. Every store that keeps file records (tracks' marks,
// points, messages, feed tasks, résumé and certificate photos, feedback pictures) registers a
// check by name at start-up; a file is deleted only when no check counts a record naming it,
// and only through removeIfUnnamed, after the change that stops naming it is stored.
// A record names a file by its server id (every managed copy of that id is the same file) or
// by its local path, and the managed path of an id is the same file as that path. A store that
// cannot be read may still name the file: it counts as naming it, so the file stays.
class FileReferenceRegistry
{
public:
    struct File
    {
        qint64 fileId = 0;   // server id, 0 for a file only on the device
        qint32 fileType = 0; // LocalFileManager's types
        QString path;        // the record's own path, empty when it has none
    };
    // How many of the store's records name the file (use sameFile); nothing when the store
    // could not be read.
    using Check = std::function<std::optional<qint64>(const File &file)>;
    // The count of a store that could not be read: more than any number of leaving records.
    static constexpr qint64 kUnreadable = std::numeric_limits<qint64>::max();

    // A check answers a count or nothing, never a bare number: a store that answers 0 when it
    // cannot be read would let a named file go.
    template <class F>
        requires std::same_as<std::invoke_result_t<const F &, const File &>, std::optional<qint64>>
    static void setCheck(const QString &name, F check)
    {
        installCheck(name, Check(std::move(check)));
    }
    // Removes the named check.
    static void setCheck(const QString &name, std::nullptr_t) { installCheck(name, {}); }
    // Records of every store naming the file, but the store named except; kUnreadable when a
    // store could not be read.
    static qint64 referenceCount(const File &file, const QString &except = QString());
    // More records name it than the leaving ones, which are still stored but about to go; true
    // when a store could not be read.
    static bool isReferenced(const File &file, qint64 leaving = 0);

    enum class Removal { Removed, StillNamed, NotRemoved };
    // Deletes the file's local copies (its own path and the managed path of its id) when no
    // stored record names it. Called once the change that stops naming it is stored, so every
    // record still stored counts. NotRemoved: a copy is there still (the reason is logged).
    static Removal removeIfUnnamed(const File &file);
    // Whether two records name one file.
    static bool sameFile(const File &a, const File &b);

private:
    static void installCheck(const QString &name, Check check);
};
