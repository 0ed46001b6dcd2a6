/*
 * Keeps callbacks in m_blockMap under a key made of name and poster, while the notification centre
 * holds one registration per name. A post arrives at handleNotification, which looks up the
 * callbacks to run. observeNamed and unobserveForNotification both end with releaseNameIfUnused,
 * so a registration lasts only as long as some callback of its name; the destructor drops
 * everything at once.
 */
#include "Base/Extensions/NotificationExt.h"

#include "Platform/Foundation/Shared.h"

using platform::NotificationCenter;

namespace {

// A key is "<name>-0x<address>"; the address has no "-", so the last "-" ends the name. This
// keeps the callbacks of "a-b" apart from those of "a".
bool keyHasName(const QString &key, const QString &name)
{
    return key.startsWith(name) && key.lastIndexOf(u'-') == name.size();
}

} // namespace

NotificationExt::~NotificationExt()
{
    unobserveForAllNotifications();
}

QString NotificationExt::mapKeyForNotification(const QString &name, const void *object)
{
    // A null poster gives "<name>-0x0", the key of the any-poster callback.
    return QStringLiteral("%1-0x%2").arg(name).arg(quintptr(object), 0, 16);
}

void NotificationExt::observeForNotification(const QString &name, const void *object,
                                             NotificationHandleBlock handleBlock)
{
    platform::NotificationBlock block;
    // An empty handler must stay an empty block: wrapped in the lambda it would look callable, and
    // observeNamed would store it instead of only removing the old one.
    if (handleBlock)
        block = [handleBlock = std::move(handleBlock)](const platform::Notification &n) { handleBlock(n.object); };
    observeNamed(name, object, std::move(block));
}

void NotificationExt::observeNamed(const QString &name, const void *object, platform::NotificationBlock block)
{
    const QString key = mapKeyForNotification(name, object);
    m_blockMap.remove(key);
    if (block)
        m_blockMap.insert(key, std::move(block));
    if (!m_registrations.contains(name)) {
        // The null poster asks for this name from every poster. The lambda holds this, so the
        // registration must end before the object does.
        m_registrations.insert(name, NotificationCenter::defaultCenter().addObserver(
                                         m_context.get(), name, nullptr,
                                         [this](const platform::Notification &n) { handleNotification(n); }));
    }
    // Matters when block was empty: the old callback is gone and the name may have none left.
    releaseNameIfUnused(name);
}

void NotificationExt::handleNotification(const platform::Notification &notification)
{
    // Copies: a callback may unobserve itself while it runs.
    const auto own = m_blockMap.value(mapKeyForNotification(notification.name, notification.object));
    if (own)
        own(notification);
    // Without a poster the first lookup already used the any-poster key, so a second one would run
    // that callback twice.
    if (notification.object) {
        const auto any = m_blockMap.value(mapKeyForNotification(notification.name, nullptr));
        if (any)
            any(notification);
    }
}

void NotificationExt::unobserveForNotification(const QString &name, const void *object)
{
    m_blockMap.remove(mapKeyForNotification(name, object));
    if (!object) {
        for (auto it = m_blockMap.begin(); it != m_blockMap.end();) {
            if (keyHasName(it.key(), name))
                it = m_blockMap.erase(it);
            else
                ++it;
        }
    }
    releaseNameIfUnused(name);
}

void NotificationExt::unobserveForAllNotifications()
{
    m_blockMap.clear();
    // The tokens are forgotten in either case, but the centre is asked to remove them only while
    // it exists.
    if (platform::Shared<NotificationCenter>::exists()) {
        for (const platform::ObserverToken token : std::as_const(m_registrations))
            NotificationCenter::defaultCenter().removeObserver(token);
    }
    m_registrations.clear();
}

void NotificationExt::releaseNameIfUnused(const QString &name)
{
    for (auto it = m_blockMap.cbegin(); it != m_blockMap.cend(); ++it) {
        if (keyHasName(it.key(), name))
            return;
    }
    auto token = m_registrations.find(name);
    if (token == m_registrations.end())
        return;
    if (platform::Shared<NotificationCenter>::exists())
        NotificationCenter::defaultCenter().removeObserver(*token);
    m_registrations.erase(token);
}
