#include "Platform/Foundation/KeyedArchiver.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Logging.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QFile>

#include <optional>

namespace platform {

namespace {
// The self-describing CBOR tag marks our archives, so a file of other bytes is never taken
// for one.
constexpr auto kSignature = QCborKnownTags::Signature;
} // namespace

QByteArray KeyedArchiver::archivedData(const QVariant &root)
{
    return QCborValue(QCborTag(kSignature), QCborValue::fromVariant(root)).toCbor();
}

std::optional<QVariant> KeyedArchiver::unarchive(const QByteArray &data, QString *error)
{
    QCborStreamReader reader(data);
    const QCborValue value = QCborValue::fromCbor(reader);
    const QCborError parseError = reader.lastError();
    const qsizetype offset = reader.currentOffset();
    auto fail = [&](const QString &why) -> std::optional<QVariant> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (parseError != QCborError::NoError)
        return fail(QStringLiteral("corrupt archive at byte %1: %2").arg(offset).arg(parseError.toString()));
    if (offset != data.size())
        return fail(QStringLiteral("corrupt archive: %1 stray bytes at the end").arg(data.size() - offset));
    if (!value.isTag() || value.tag() != QCborTag(kSignature))
        return fail(QStringLiteral("not an archive"));
    return value.taggedValue().toVariant();
}

namespace {

// The bytes archivedData() gives, written as they are made: maps, lists and byte arrays are
// taken apart here rather than copied into one tree and one buffer first, so a file of large
// byte arrays (a track's points) is never held a second time. Everything else is written as
// QCborValue writes it.
void writeValue(QCborStreamWriter &out, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        out.startMap(quint64(map.size()));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            out.append(it.key());
            writeValue(out, it.value());
        }
        out.endMap();
        return;
    }
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        out.startArray(quint64(list.size()));
        for (const QVariant &item : list)
            writeValue(out, item);
        out.endArray();
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        out.appendByteString(bytes.constData(), bytes.size());
        return;
    }
    default:
        QCborValue::fromVariant(value).toCbor(out);
    }
}

bool writeArchive(const QVariant &root, const QString &path, std::optional<QFileDevice::Permissions> permissions,
                  QString *error)
{
    AtomicFileWriter file(path, permissions);
    WriteResult written = file.open();
    if (written) {
        QCborStreamWriter out(file.device());
        out.append(QCborTag(kSignature));
        writeValue(out, root);
        written = file.commit(); // a refused write is the failure it reports
    }
    if (!written && error)
        *error = written.error();
    return written.ok();
}

} // namespace

bool KeyedArchiver::archiveRootObject(const QVariant &root, const QString &path, QString *error)
{
    return writeArchive(root, path, std::nullopt, error);
}

bool KeyedArchiver::archiveRootObject(const QVariant &root, const QString &path, QFileDevice::Permissions permissions,
                                      QString *error)
{
    return writeArchive(root, path, permissions, error);
}

std::optional<QVariant> KeyedArchiver::unarchiveObjectWithFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcFoundation).noquote() << "cannot read" << path << ":" << file.errorString();
        return std::nullopt;
    }
    QString why;
    auto value = unarchive(file.readAll(), &why);
    if (!value)
        qCWarning(lcFoundation).noquote() << path << ":" << why;
    return value;
}

} // namespace platform
