#include "Platform/Foundation/UserDefaults.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Logging.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <map>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace platform {

namespace {

const QString kStandardSuite = QStringLiteral("standard");

struct Suites
{
    QMutex mutex;
    std::map<QString, std::unique_ptr<UserDefaults>> byPath;

    UserDefaults &get(const QString &path, bool shared)
    {
        QMutexLocker lock(&mutex);
        auto &slot = byPath[path];
        if (!slot)
            slot = std::make_unique<UserDefaults>(path, shared);
        return *slot;
    }
};

QString suiteFile(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name + QStringLiteral(".defaults"));
}

} // namespace

UserDefaults &UserDefaults::standardUserDefaults()
{
    return suite(kStandardSuite);
}

UserDefaults &UserDefaults::suite(const QString &suiteName)
{
    return Shared<Suites>::instance().get(suiteFile(Paths::preferences(), suiteName), false);
}

UserDefaults &UserDefaults::appGroup(const QString &groupId)
{
    return Shared<Suites>::instance().get(suiteFile(Paths::appGroupContainer(groupId), groupId), true);
}

UserDefaults::UserDefaults(const QString &path, bool shared)
    : m_path(path)
    , m_shared(shared)
{
    load();
}

QByteArray UserDefaults::fileStamp() const
{
    // A save replaces the file, so the inode changes even when size and time do not.
#ifdef Q_OS_UNIX
    struct stat st{};
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0)
        return {};
    return QByteArray::number(qulonglong(st.st_ino)) + '/' + QByteArray::number(qlonglong(st.st_size)) + '/'
           + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
#else
    const QFileInfo info(m_path);
    if (!info.exists())
        return {};
    return QByteArray::number(info.size()) + '/' + QByteArray::number(info.lastModified().toMSecsSinceEpoch());
#endif
}

bool UserDefaults::load() const
{
    m_stamp = fileStamp();
    if (m_stamp.isEmpty()) {
        m_values.clear();
        return true;
    }
    const auto root = KeyedArchiver::unarchiveObjectWithFile(m_path);
    if (!root || root->typeId() != QMetaType::QVariantMap) {
        // Read as empty; the bad file stays until the next successful save replaces it.
        qCWarning(lcFoundation).noquote() << "defaults file" << m_path << "is unreadable; starting empty";
        m_values.clear();
        return false;
    }
    m_values = root->toMap();
    return true;
}

void UserDefaults::reloadIfChanged() const
{
    if (m_shared && fileStamp() != m_stamp)
        load();
}

QVariant UserDefaults::objectForKey(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    reloadIfChanged();
    auto it = m_values.constFind(key);
    if (it != m_values.constEnd())
        return *it;
    return m_registered.value(key);
}

QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    return v.canConvert<QString>() && v.typeId() != QMetaType::QVariantMap ? v.toString() : QString();
}

bool UserDefaults::boolForKey(const QString &key) const
{
    return objectForKey(key).toBool();
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    return objectForKey(key).toLongLong();
}

double UserDefaults::doubleForKey(const QString &key) const
{
    return objectForKey(key).toDouble();
}

QByteArray UserDefaults::dataForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

QVariantMap UserDefaults::dictionaryForKey(const QString &key) const
{
    return objectForKey(key).toMap();
}

QVariantList UserDefaults::arrayForKey(const QString &key) const
{
    return objectForKey(key).toList();
}

void UserDefaults::setObject(const QVariant &value, const QString &key)
{
    QMutexLocker lock(&m_mutex);
    std::unique_ptr<QLockFile> fileLock;
    if (m_shared) {
        // Merge into what the other process may have saved since we last looked.
        fileLock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
        fileLock->setStaleLockTime(10'000);
        if (!fileLock->tryLock(5'000))
            qCWarning(lcFoundation).noquote() << "defaults lock" << m_path << "not taken; saving anyway";
        reloadIfChanged();
    }
    if (value.isValid()) {
        auto it = m_values.constFind(key);
        if (it != m_values.constEnd() && *it == value)
            return;
        m_values.insert(key, value);
    }
    else if (!m_values.remove(key))
        return;
    m_lastSaveOk = saveLocked();
}

void UserDefaults::setValues(const QVariantMap &values)
{
    QMutexLocker lock(&m_mutex);
    std::unique_ptr<QLockFile> fileLock;
    if (m_shared) {
        fileLock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
        fileLock->setStaleLockTime(10'000);
        if (!fileLock->tryLock(5'000))
            qCWarning(lcFoundation).noquote() << "defaults lock" << m_path << "not taken; saving anyway";
        reloadIfChanged();
    }
    bool changed = false;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (it.value().isValid()) {
            auto found = m_values.constFind(it.key());
            if (found != m_values.constEnd() && *found == it.value())
                continue;
            m_values.insert(it.key(), it.value());
            changed = true;
        } else if (m_values.remove(it.key())) {
            changed = true;
        }
    }
    if (changed)
        m_lastSaveOk = saveLocked();
}

bool UserDefaults::saveLocked()
{
    if (!KeyedArchiver::archiveRootObject(m_values, m_path))
        return false;
    m_stamp = fileStamp();
    return true;
}

void UserDefaults::registerDefaults(const QVariantMap &defaults)
{
    QMutexLocker lock(&m_mutex);
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it)
        m_registered.insert(it.key(), it.value());
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    QMutexLocker lock(&m_mutex);
    reloadIfChanged();
    QVariantMap all = m_registered;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        all.insert(it.key(), it.value());
    return all;
}

bool UserDefaults::synchronize()
{
    QMutexLocker lock(&m_mutex);
    reloadIfChanged();
    return m_lastSaveOk;
}

} // namespace platform
