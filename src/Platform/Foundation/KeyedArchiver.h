#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {

// Archives a value tree (maps, lists, texts, numbers, booleans, dates, bytes) as CBOR.
// Files are written atomically, as they are encoded; a missing, truncated or corrupt archive
// reads as absent.
class KeyedArchiver
{
public:
    static QByteArray archivedData(const QVariant &root);
    static std::optional<QVariant> unarchive(const QByteArray &data, QString *error = nullptr);

    // False, with the reason, when the file could not be written; the old file is then whole.
    [[nodiscard]] static bool archiveRootObject(const QVariant &root, const QString &path, QString *error = nullptr);
    // The same, the file ending with exactly these permissions whatever the old file had; the
    // bytes are never in a file with wider ones.
    [[nodiscard]] static bool archiveRootObject(const QVariant &root, const QString &path,
                                                QFileDevice::Permissions permissions, QString *error = nullptr);
    static std::optional<QVariant> unarchiveObjectWithFile(const QString &path);
};

} // namespace platform
