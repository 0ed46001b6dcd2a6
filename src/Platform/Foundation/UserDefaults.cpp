#include "Platform/Foundation/UserDefaults.h"

#include "Platform/Foundation/ApplicationLifecycle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Logging.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Shared.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <map>
#include <memory>
#include <optional>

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
    ObserverToken backgroundObserver = 0;

    Suites()
    {
        // Pending saves go out before the process may be suspended or end.
        backgroundObserver = NotificationCenter::defaultCenter().addObserver(
            UIApplicationDidEnterBackgroundNotification, nullptr, [](const Notification &) { UserDefaults::synchronizeAll(); });
        static bool quitHooked = false;
        if (auto *app = QCoreApplication::instance(); app && !quitHooked) {
            quitHooked = true;
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { UserDefaults::synchronizeAll(); });
        }
    }
    ~Suites()
    {
        if (Shared<NotificationCenter>::exists())
            NotificationCenter::defaultCenter().removeObserver(backgroundObserver);
    }

    UserDefaults &get(const QString &path, bool shared)
    {
        QMutexLocker lock(&mutex);
        auto &slot = byPath[path];
        if (!slot)
            slot = std::make_unique<UserDefaults>(path, shared);
        return *slot;
    }

    void synchronizeAll()
    {
        QMutexLocker lock(&mutex);
        for (auto &[path, defaults] : byPath)
            defaults->synchronize();
    }
};

// Takes the suite's lock file for a merge; the save goes ahead without it after the wait.
std::unique_ptr<QLockFile> lockSharedFile(const QString &path)
{
    auto fileLock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    fileLock->setStaleLockTime(10'000);
    if (!fileLock->tryLock(5'000))
        qCWarning(lcFoundation).noquote() << "defaults lock" << path << "not taken; saving anyway";
    return fileLock;
}

QString suiteFile(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name + QStringLiteral(".defaults"));
}

// True when a value of changes differs from what values holds (an invalid one: when it holds the key).
bool differsFrom(const QVariantMap &values, const QVariantMap &changes)
{
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        const auto found = values.constFind(it.key());
        if (it.value().isValid() ? found == values.constEnd() || *found != it.value() : found != values.constEnd())
            return true;
    }
    return false;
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

void UserDefaults::synchronizeAll()
{
    if (Shared<Suites>::exists())
        Shared<Suites>::instance().synchronizeAll();
}

UserDefaults::UserDefaults(const QString &path, bool shared)
    : m_path(path)
    , m_shared(shared)
    , m_alive(std::make_shared<UserDefaults *>(this))
{
    load();
}

UserDefaults::~UserDefaults()
{
    QMutexLocker lock(&m_mutex);
    m_alive.reset();
    savePendingLocked();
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
    bool ok = true;
    m_values.clear();
    if (!m_stamp.isEmpty()) {
        const auto root = KeyedArchiver::unarchiveObjectWithFile(m_path);
        if (root && root->typeId() == QMetaType::QVariantMap) {
            m_values = root->toMap();
        } else {
            // Read as empty; the bad file stays until the next successful save replaces it.
            qCWarning(lcFoundation).noquote() << "defaults file" << m_path << "is unreadable; starting empty";
            ok = false;
        }
    }
    // Our own unsaved changes stay on top of what the other process saved.
    for (auto it = m_pending.constBegin(); it != m_pending.constEnd(); ++it) {
        if (it.value().isValid())
            m_values.insert(it.key(), it.value());
        else
            m_values.remove(it.key());
    }
    return ok;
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
    setValues({{key, value}});
}

// Called with the mutex held; true when a value changed.
bool UserDefaults::changeLocked(const QVariantMap &values, bool force)
{
    bool changed = false;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (it.value().isValid()) {
            auto found = m_values.constFind(it.key());
            if (!force && found != m_values.constEnd() && *found == it.value())
                continue;
            m_values.insert(it.key(), it.value());
        } else if (!m_values.remove(it.key()) && !force) {
            continue;
        }
        m_pending.insert(it.key(), it.value());
        changed = true;
    }
    return changed;
}

void UserDefaults::setValues(const QVariantMap &values)
{
    QMutexLocker lock(&m_mutex);
    std::unique_ptr<QLockFile> fileLock;
    if (m_shared) {
        // Saves replace the file whole, so it is read without the lock file; values it already
        // holds cost no lock, no save and no flush.
        reloadIfChanged();
        if (!differsFrom(m_values, values))
            return;
        // Merge into what the other process may have saved since we last looked.
        fileLock = lockSharedFile(m_path);
        reloadIfChanged();
    }
    if (changeLocked(values))
        m_lastSaveOk = saveLocked();
}

void UserDefaults::setValuesSoon(const QVariantMap &values)
{
    QMutexLocker lock(&m_mutex);
    // A shared suite is not re-read here (a file check per call would cost more than the
    // change): the save merges onto the other process's file under its lock, and forcing
    // the values keeps ours even where they equal a value it has since replaced.
    if (!changeLocked(values, m_shared))
        return;
    const double now = Clock::currentTime();
    if (m_pendingSince < 0)
        m_pendingSince = now;
    if (now - m_pendingSince >= kSaveDelay) {
        // A main thread too busy to run the scheduled save does not hold it back.
        savePendingLocked();
        return;
    }
    if (m_saveScheduled)
        return;
    m_saveScheduled = true;
    std::weak_ptr<UserDefaults *> alive = m_alive;
    RunLoop::main().schedule(
        kSaveDelay,
        [alive] {
            if (const auto self = alive.lock())
                (*self)->saveWhenDue();
        },
        RunLoopMode::Common);
}

void UserDefaults::saveWhenDue()
{
    QMutexLocker lock(&m_mutex);
    m_saveScheduled = false;
    savePendingLocked();
}

// Called with the mutex held.
bool UserDefaults::savePendingLocked()
{
    if (m_pending.isEmpty())
        return m_lastSaveOk;
    std::unique_ptr<QLockFile> fileLock;
    if (m_shared) {
        fileLock = lockSharedFile(m_path);
        reloadIfChanged();
    }
    m_lastSaveOk = saveLocked();
    return m_lastSaveOk;
}

// Called with the mutex held (and the lock file, for a shared suite).
bool UserDefaults::saveLocked()
{
    m_pendingSince = -1;
    if (!KeyedArchiver::archiveRootObject(m_values, m_path))
        return false;
    m_pending.clear();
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

bool UserDefaults::storeObject(const QVariant &value, const QString &key)
{
    QMutexLocker lock(&m_mutex);
    std::unique_ptr<QLockFile> fileLock;
    if (m_shared) {
        fileLock = lockSharedFile(m_path);
        reloadIfChanged();
    }
    const auto held = m_values.constFind(key);
    const std::optional<QVariant> before = held != m_values.constEnd() ? std::optional(*held) : std::nullopt;
    const auto waiting = m_pending.constFind(key);
    const std::optional<QVariant> pendingBefore = waiting != m_pending.constEnd() ? std::optional(*waiting) : std::nullopt;
    if (!changeLocked({{key, value}})) {
        // Held already; stored only once nothing is left unsaved.
        if (m_pending.isEmpty())
            return true;
        m_lastSaveOk = saveLocked();
        return m_lastSaveOk;
    }
    m_lastSaveOk = saveLocked();
    if (m_lastSaveOk)
        return true;
    // Refused: this process goes on with what the file holds, as the next launch would.
    if (before)
        m_values.insert(key, *before);
    else
        m_values.remove(key);
    if (pendingBefore)
        m_pending.insert(key, *pendingBefore);
    else
        m_pending.remove(key);
    return false;
}

bool UserDefaults::synchronize()
{
    QMutexLocker lock(&m_mutex);
    savePendingLocked();
    reloadIfChanged();
    return m_lastSaveOk;
}

} // namespace platform
