/*
 * Fetches the pop-up advertisements, picks one for the screen in view and shows it when its
 * picture has loaded. checkAdWithInterface matches in the background, preparePopup then builds the
 * view on the main thread, and popupImageLoaded decides whether it is still wanted. Each
 * asynchronous step holds a guarded pointer to the manager and gives up when it is gone. An
 * advertisement is recorded as shown, and leaves the pending list, only after its view has really
 * been shown.
 */
#include "Shop/Screens/Ads/AdPopupManager.h"

#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Shop/Logic/Ads/AdPopupLogic.h"
#include "Shop/Screens/Ads/AdPopupView.h"
#include "Shop/Services/Ads/AdsLogging.h"

#include <QCoreApplication>
#include <QThread>

using platform::Dispatch;

AdPopupManager::AdPopupManager()
{
    // Made wherever it is first used; it lives, and is told things, on the main thread.
    if (QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread())
        moveToThread(QCoreApplication::instance()->thread());
}

AdPopupManager::~AdPopupManager()
{
    // The guarded pointer is null if the view has already been destroyed elsewhere, so it is not
    // deleted twice.
    if (m_adPopupView)
        delete m_adPopupView.data();
}

AdPopupView *AdPopupManager::adPopupView() const
{
    return m_adPopupView;
}

AdPopupManager &AdPopupManager::sharedManager()
{
    return platform::Shared<AdPopupManager>::instance();
}

void AdPopupManager::start()
{
    QPointer<AdPopupManager> self(this);
    // Both calls lead to changes of the lists, so they run on the main thread. The shown ids are
    // loaded first because the reply is filtered against them.
    Dispatch::runOnMain([self] {
        if (!self)
            return;
        self->checkCache();
        self->getPopInfo();
    });
}

void AdPopupManager::checkCache()
{
    m_adShowedArr =
        AdPopupLogic::shownIdsFromDefaults(platform::UserDefaults::standardUserDefaults().objectForKey(kShownIdsKey));
}

void AdPopupManager::saveShowedAd()
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(AdPopupLogic::shownIdsForDefaults(m_adShowedArr), kShownIdsKey);
    defaults.synchronize();
}

bool AdPopupManager::isShowedPopInfo(const PopInfo &info) const
{
    return AdPopupLogic::isShowedPopInfo(info, m_adShowedArr);
}

bool AdPopupManager::isValidPopInfo(const PopInfo &info) const
{
    return AdPopupLogic::isValidPopInfo(info, m_adShowedArr, platform::Clock::currentMSecsSinceEpoch());
}

void AdPopupManager::getPopInfo()
{
    QPointer<AdPopupManager> self(this);
    // The session's code travels in a header, never in the URL.
    HttpClientEngine::shareClientEngine().sessionRequest(
        "GET", kPopInfoPath, NSParameterHelper::baseParameter(), false,
        [self](const QVariant &, const QVariant &response, bool success) {
            if (!self || !success || response.typeId() != QMetaType::QVariantMap)
                return;
            const QVariant popInfos = response.toMap().value(QStringLiteral("popInfos"));
            if (popInfos.typeId() != QMetaType::QVariantList || popInfos.toList().isEmpty())
                return; // nothing new: what is pending stays
            // The new list replaces the pending one and is not merged with it. The shown ids are
            // read when the reply arrives, so one shown since the request is taken into account.
            self->m_popInfoArr = AdPopupLogic::pendingFromReply(popInfos, self->m_adShowedArr);
            qCInfo(lcShopAds) << self->m_popInfoArr.size() << "pop-up advertisements pending";
        });
}

void AdPopupManager::checkAdWithInterface(const QString &interface)
{
    if (m_popInfoArr.isEmpty() || interface.isEmpty())
        return;
    // Stored before the early return, even for PageTypeOther: popupImageLoaded compares with it,
    // and a picture still loading for the previous screen must not pop up over this one.
    m_currentPageType = AdPopupLogic::pageTypeForInterface(interface);
    if (m_currentPageType == AdPopupLogic::PageTypeOther)
        return;
    // The background task gets its own copies, because the members may change on the main thread
    // while it runs.
    const QList<PopInfo> pending = m_popInfoArr;
    const QList<qint64> shown = m_adShowedArr;
    const qint8 pageType = m_currentPageType;
    QPointer<AdPopupManager> self(this);
    Dispatch::async(platform::QueuePriority::Default, [self, pending, shown, pageType] {
        const std::optional<PopInfo> found =
            AdPopupLogic::firstPopInfoForPage(pending, shown, pageType, platform::Clock::currentMSecsSinceEpoch());
        if (!found)
            return;
        // Widgets may only be created on the main thread, and the manager may have gone in the
        // meantime, so it is checked again there.
        Dispatch::runOnMain([self, info = *found] {
            if (self)
                self->preparePopup(info);
        });
    });
}

void AdPopupManager::dropPopupView()
{
    AdPopupView *view = m_adPopupView;
    m_adPopupView = nullptr;
    if (!view)
        return;
    // Emptied before hiding, so that dropping the view does not call back into the manager as if
    // the user had closed it.
    view->setDismissBlock({});
    view->hide();
    view->setParent(nullptr);
    // Deferred, because popupImageLoaded can get here from a callback of this very view, which
    // must survive until that call returns.
    view->deleteLater();
}

void AdPopupManager::preparePopup(const PopInfo &info)
{
    // At most one view is held; an earlier one, loading or visible, is given up for the new one.
    dropPopupView();
    QPointer<AdPopupManager> self(this);
    auto *view = new AdPopupView(info, [self](AdPopupView *loaded, const PopInfo &record) {
        if (self)
            self->popupImageLoaded(loaded, record);
    });
    view->setDismissBlock([self](AdPopupView *closed) {
        // The comparison keeps a late dismissal of an old view from clearing the pointer to its
        // successor.
        if (self && self->m_adPopupView == closed)
            self->m_adPopupView = nullptr;
    });
    // Set only after construction, so the loaded callback must not arrive from within the
    // constructor: popupImageLoaded ignores a view that is not the current one.
    m_adPopupView = view;
}

void AdPopupManager::popupImageLoaded(AdPopupView *view, const PopInfo &info)
{
    if (view != m_adPopupView)
        return; // replaced by a later screen's
    if (info.page_type != m_currentPageType && info.page_type != AdPopupLogic::PageTypeAny) {
        // The user has gone on to another screen: it waits for its own screen again.
        dropPopupView();
        return;
    }
    // When showing fails, nothing is recorded and the advertisement stays pending, so a later
    // visit to a matching screen can try again.
    if (!view->showPopup()) {
        dropPopupView();
        return;
    }
    // Saved at once, so the advertisement stays marked as shown after a restart.
    m_adShowedArr.append(info.Id);
    saveShowedAd();
    // Removes every pending entry with this id, not just the one shown.
    m_popInfoArr.removeIf([&info](const PopInfo &pending) { return pending.Id == info.Id; });
}
