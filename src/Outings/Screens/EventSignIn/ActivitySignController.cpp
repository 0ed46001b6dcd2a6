/*
 * Presents the sign-in progress card in a popup and carries its picture through to a share. Nodes,
 * index, title and group are kept here and copied into a new card each time it is shown, so they
 * should be set first. As the card's delegate it receives the picture, keeps it while the user
 * picks a platform, and then builds the share from it. The share is started from whichever screen
 * is on top at that moment.
 */
#include "Outings/Screens/EventSignIn/ActivitySignController.h"

#include "Controls/Navigation/ViewControllerUtility.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Share/ShareRoutes.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"
#include "Share/Services/Wrapper/UMShareModel.h"

namespace {
constexpr float kProgressBackdropAlpha = 0.7f;

} // namespace

ActivitySignController::ActivitySignController(QObject *parent) : QObject(parent) {}

ActivitySignController::~ActivitySignController()
{
    // The card must not call a presenter that is gone.
    if (m_mainView)
        m_mainView->setDelegate(nullptr);
    // Deletion waits for the event loop, so a popup still handling an event is not destroyed in
    // the middle of it.
    if (m_popupView)
        m_popupView->deleteLater();
}

void ActivitySignController::setSignNodes(const QList<SignNodeModelPtr> &nodes)
{
    m_signNodes = nodes;
    // Nodes and index may come in either order. If index 2 is set while the list is empty nothing
    // is marked, and this call marks node 2 once the nodes arrive.
    setSelectedForCurrentIndex(m_currentIndex);
}

void ActivitySignController::setCurrentIndex(quint64 index)
{
    m_currentIndex = index;
    // The node is marked before the card reloads its list, so the reload already finds the new
    // flag.
    setSelectedForCurrentIndex(index);
    if (m_mainView)
        m_mainView->setCurrentIndex(index);
}

// Only sets flags and never clears one: going from index 1 to 2 leaves both nodes selected. An
// index out of range or an empty node pointer is ignored.
void ActivitySignController::setSelectedForCurrentIndex(quint64 index)
{
    if (index < quint64(m_signNodes.size()) && m_signNodes.at(qsizetype(index)))
        m_signNodes.at(qsizetype(index))->setIsSelected(true);
}

void ActivitySignController::showActiviy(bool animated)
{
    const double height = ActivitSignMainView::heightForItemCount(int(m_signNodes.size()), m_activityTitle);
    auto *popup = new QXPopupView;
    // Only the card's own buttons close it: the user reads it after walking up to the point.
    popup->setLockDrag(true);
    popup->setLockTap(true);
    popup->setLockAutoDismiss(true);
    popup->setBackgroundAlpha(kProgressBackdropAlpha);
    auto *card = new ActivitSignMainView(QRect(0, 0, int(platform::screenSize().width() - 20), int(height)));
    // This has to come first because it builds the views. Nodes go in before the index, since the
    // card scrolls only to an index its list contains.
    card->setBundleResourceName(QStringLiteral("ActivitySign.bundle"));
    card->setSignNodes(m_signNodes);
    card->setCurrentIndex(m_currentIndex);
    card->setActivityTitle(m_activityTitle);
    card->setActivityGroupName(m_activityGroupName);
    card->setDelegate(this);
    popup->setContentView(card);
    m_mainView = card;
    m_popupView = popup;
    popup->showWithAnimated(animated, QXPopupView::Drop);
}

bool ActivitySignController::isShowingActivity() const
{
    return m_mainView && m_mainView->parentWidget() && m_popupView && m_popupView->isVisible();
}

void ActivitySignController::hideActiviy(bool animated, std::function<void()> completionBlock)
{
    // With no card the block still runs, so a caller can put its next step there without checking
    // first.
    if (!m_mainView) {
        if (completionBlock)
            completionBlock();
        return;
    }
    m_mainView->hideView(animated, std::move(completionBlock));
}

void ActivitySignController::willShareWithImage(ActivitSignMainView *, const QImage &image)
{
    shareImage(image);
}

void ActivitySignController::shareImage(const QImage &image)
{
    // The platform is chosen later in a callback, so the picture has to outlive this call.
    m_shareImage = image;
    QPointer<ActivitySignController> self(this);
    ShareRoutes::shared().showSharePopup(topController(), KRLocalizedString(QStringLiteral("分享到")),
                                       [self](const QString &platformName) {
                                           if (self)
                                               self->didSelectedAtPlatform(platformName);
                                       });
}

QString ActivitySignController::shareText(const QString &activityTitle)
{
    // The placeholder is filled after translation, so every translated text must keep %@ where the
    // title belongs.
    return KRLocalizedString(QStringLiteral("我正在参加活动:“%@”，用维克萨途岚宝进行签到"))
        .replace(QStringLiteral("%@"), activityTitle);
}

QString ActivitySignController::shortPageUrl()
{
    return QStringLiteral("https://") + QWebViewController::makerWebHost() + QStringLiteral("/t");
}

void ActivitySignController::didSelectedAtPlatform(const QString &platformName)
{
    // The micro-blog's editor covers the whole screen; the card would stay over it.
    if (platformName == QLatin1String(kUMShareToSina) && m_mainView)
        m_mainView->hideView(false, {});
    UMShareModel model;
    model.platformType = UMShareAssistObejct::platformTypeFromPlatform(platformName);
    model.shareType = UMShareKind_Image;
    model.url = shortPageUrl();
    model.content = shareText(m_activityTitle);
    model.shareImage = m_shareImage;
    // Looked up after the card was told to hide. Without a screen the share ends here.
    platform::ViewController *top = topController();
    if (!top)
        return;
    // The helper is tied to one screen, so it is reused while that screen stays on top and
    // replaced when another takes its place.
    if (!m_shareAssist || m_shareAssist->viewController() != top) {
        delete m_shareAssist;
        m_shareAssist = new UMShareAssistObejct(top, this);
    }
    m_shareAssist->shareWithUMShareModel(model);
}

platform::ViewController *ActivitySignController::topController() const
{
    // The screen on top of the key window's stack, so the share's outcome shows where the user is.
    return ViewControllerUtility::currentViewController();
}
