/*
 * Asks the store for the version it offers and prompts the user when that is newer than the
 * running one. checkVersion() derives the lookup address from the configured store page and sends
 * one request. Its callback passes the reply to handleReply(), which compares versions and calls
 * showPrompt() only for a newer one. The store page's address travels along through the callbacks,
 * so the update button opens the page the lookup was derived from. A missing address, a failed
 * request or an unreadable version ends in a log line at most, with nothing shown to the user.
 */
#include "AppShell/Screens/Launch/AppStoreVersionChecker.h"

#include "AppShell/Services/AppShellLogging.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Setting/ServiceConfiguration.h"
#include "Feedback/Kit/Rating/CommentAppManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Window.h"

#include <QCoreApplication>
#include <QNetworkRequest>
#include <QUrlQuery>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace {

// Splits a dotted version into numbers, or returns nothing if any piece is not a plain number:
// "5.1.0" gives 5, 1, 0, while "5..1" and "5.1b" are rejected. At most 8 pieces of at most 9
// characters are accepted, which also bounds the length of a version that reaches the prompt.
std::optional<QList<qint64>> versionParts(const QString &text)
{
    const QStringList pieces = text.trimmed().split(QLatin1Char('.'));
    if (text.trimmed().isEmpty() || pieces.size() > 8)
        return std::nullopt;
    QList<qint64> parts;
    for (const QString &piece : pieces) {
        bool number = false;
        const qint64 value = piece.toLongLong(&number);
        if (!number || value < 0 || piece.size() > 9)
            return std::nullopt;
        parts.append(value);
    }
    return parts;
}

} // namespace

AppStoreVersionChecker &AppStoreVersionChecker::sharedInstance()
{
    return platform::Shared<AppStoreVersionChecker>::instance();
}

platform::Shared<AppStoreVersionChecker>::Hold AppStoreVersionChecker::hold()
{
    return platform::Shared<AppStoreVersionChecker>::hold();
}

bool AppStoreVersionChecker::hasSharedInstance()
{
    return platform::Shared<AppStoreVersionChecker>::exists();
}

void AppStoreVersionChecker::releaseSharedInstance()
{
    platform::Shared<AppStoreVersionChecker>::release();
}

AppStoreVersionChecker::~AppStoreVersionChecker()
{
    if (m_lookup)
        m_lookup->cancel();
}

bool AppStoreVersionChecker::isNewerVersion(const QString &offered, const QString &running)
{
    const std::optional<QList<qint64>> store = versionParts(offered);
    const std::optional<QList<qint64>> own = versionParts(running);
    if (!store || !own)
        return false;
    for (qsizetype i = 0; i < std::max(store->size(), own->size()); ++i) {
        // The shorter version is padded with zeros, so "5.1" against "5.1.0" compares 0 with 0 and
        // counts as equal. The first differing part decides: for "5.10" against "5.9", 10 > 9
        // gives true.
        const qint64 a = i < store->size() ? store->at(i) : 0;
        const qint64 b = i < own->size() ? own->at(i) : 0;
        if (a != b)
            return a > b;
    }
    return false;
}

QUrl AppStoreVersionChecker::lookupUrl(const QUrl &storePage)
{
    if (!storePage.isValid() || storePage.host().isEmpty())
        return {};
    QUrl lookup;
    lookup.setScheme(storePage.scheme());
    lookup.setHost(storePage.host());
    // port() is -1 when the page names none, and setting -1 leaves the lookup on the scheme's
    // default port too.
    lookup.setPort(storePage.port());
    lookup.setPath(QStringLiteral("/lookup"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("id"), CommentAppManager::storeId());
    lookup.setQuery(query);
    return lookup;
}

void AppStoreVersionChecker::checkVersion()
{
    const QUrl storePage(ServiceConfiguration::value(QStringLiteral("appStore.baseUrl")));
    const QUrl lookup = lookupUrl(storePage);
    if (lookup.isEmpty()) {
        qCInfo(lcAppShell).noquote() << "no store version check: services.json names no appStore.baseUrl";
        return;
    }
    if (m_lookup && !m_lookup->isFinished())
        return; // one question at a time
    // The reply can arrive after the checker was released, so the callback holds a weak pointer
    // and does nothing once it is null.
    QPointer<AppStoreVersionChecker> self(this);
    m_lookup = HttpClientEngine::httpGetRequest(
        QNetworkRequest(lookup), {},
        [self, storePage](const QVariant &reply, bool success) {
            if (self)
                self->handleReply(storePage, reply, success);
        },
        kMaxReplyBytes);
}

void AppStoreVersionChecker::handleReply(const QUrl &storePage, const QVariant &reply, bool success)
{
    // Cleared before any early return, so that isChecking() turns false on failure as well.
    m_lookup.reset();
    // A reply of another shape converts to empty maps and lists and so ends in the branch for a
    // missing version.
    const QVariantList results = reply.toMap().value(QStringLiteral("results")).toList();
    const QVariantMap offer = results.isEmpty() ? QVariantMap() : results.first().toMap();
    const QString version = offer.value(QStringLiteral("version")).toString().trimmed();
    if (!success || version.isEmpty()) {
        // Silent for the user: the next launch asks again.
        qCInfo(lcAppShell).noquote() << "the store at" << storePage.host() << "gave no version";
        return;
    }
    const QString running = QCoreApplication::applicationVersion();
    if (!isNewerVersion(version, running)) {
        qCInfo(lcAppShell).noquote() << "the store offers" << version.left(32) << "- running" << running;
        return;
    }
    qCInfo(lcAppShell).noquote() << "the store offers the newer" << version << "- running" << running;
    showPrompt(version, offer.value(QStringLiteral("releaseNotes")).toString().trimmed(), storePage);
}

void AppStoreVersionChecker::showPrompt(const QString &version, const QString &notes, const QUrl &storePage)
{
    platform::Window *window = platform::Window::keyWindow();
    // With no window to show it in, or an earlier prompt still there, the offer is dropped rather
    // than queued.
    if (!window || m_prompt)
        return;
    QString message = KRLocalizedString(QStringLiteral("新版本 %1 已发布，是否前往更新？")).arg(version);
    if (!notes.isEmpty()) {
        // The store's text, cut to what an alert can hold.
        QString shown = notes.left(kMaxNotesLength);
        if (notes.size() > kMaxNotesLength)
            shown += QStringLiteral("…");
        message += QStringLiteral("\n\n") + shown;
    }
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("发现新版本")), message,
                                  KRLocalizedString(QStringLiteral("下次再说")), KRLocalizedString(QStringLiteral("更新")));
    // Captures only the address, not the checker, so the button still works after a memory warning
    // has released the checker.
    alert->setOtherButtonAction([storePage](AlertView *) { CommentAppManager::openStoreUrl(storePage); });
    m_prompt = alert;
    alert->showInWindow(window);
}
