/*
 * Shows a team's live page in a web view and offers its link for sharing while the team's isShare
 * flag is on. viewDidLoad puts up the button and starts the load; the web view then answers
 * through the delegate methods, which end the progress display and emit pageLoadEnded. A change
 * note for the same team rebuilds the button, and a share reads the flag again both at the click
 * and after a platform is chosen. The link is built on first use and kept, so the team has to be
 * set before that.
 */
#include "Teams/Screens/Manage/TeamLiveViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Core/Files/LocalFileManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Teams/Logic/Manage/TeamManageLogic.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ViewUtilities.h"
#include "Share/ShareRoutes.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTeamLive, "pendari.teamlive")

namespace {

constexpr int kLiveShareIconSide = 22;
constexpr int kShareThumbnailSide = 200; // what a share card shows

using platform::keytext::text;

} // namespace

TeamLiveViewController::TeamLiveViewController(QObject *parent)
    : KorvaViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

TeamLiveViewController::~TeamLiveViewController()
{
    // The web view is a child of view(), so it may still be alive while this object is torn down.
    // Without a delegate it can no longer call back into it.
    if (m_webView)
        m_webView->setDelegate(nullptr);
}

// The optional tells a link not yet made from one that came out empty. A missing team or user goes
// in as id 0, and the result stays even if the team or the user changes later.
QString TeamLiveViewController::urlString()
{
    if (!m_urlString) {
        const auto user = AccountManager::loggedInUserInfo();
        m_urlString = TeamLiveLink::make(ServerEnvironment::webBaseUrl(), m_teamInfo ? m_teamInfo->teamID : 0,
                                         user ? user->uid : 0);
    }
    return *m_urlString;
}

// The team's name replaces the %@ mark: a team called Alps gives “Alps” inside the quotes, and
// with no team the quotes stay empty.
QString TeamLiveViewController::shareText() const
{
    return text("我正在【维克萨途岚宝】的队伍“%@”中直播我的行程，快来看看吧")
        .replace(QStringLiteral("%@"), m_teamInfo ? m_teamInfo->teamName : QString());
}

QImage TeamLiveViewController::shareThumbnail() const
{
    // The team's own picture when it is cached; never fetched for a share.
    QImage picture;
    if (m_teamInfo && m_teamInfo->picID() > 0)
        picture = LocalFileManager::imageOfID(m_teamInfo->picID(), 0, QSize(kShareThumbnailSide, kShareThumbnailSide));
    return picture.isNull() ? Icons::imageForName(QStringLiteral("icon_team_default"), kShareThumbnailSide) : picture;
}

void TeamLiveViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    setTitle(text("队伍直播"));
    setupRightNaviButton();
    setupWebView();

    // The flag changes on the leader's page (the same record) or reaches the store from the
    // server; either way the button follows.
    platform::NotificationCenter::defaultCenter().observe<TeamInfoChangedNote>(this, [this](const TeamInfoChangedNote &note) {
        const KorvaIMTeamInfoPtr &team = note.team;
        if (!m_teamInfo || !team || team->teamID != m_teamInfo->teamID)
            return;
        // When the note carries this very record, the flag is already new. Another record of the
        // same team hands over isShare only, so the name and picture used for a share stay those
        // of m_teamInfo.
        if (team != m_teamInfo)
            m_teamInfo->teamInfoExt.isShare = team->teamInfoExt.isShare;
        setupRightNaviButton();
    });
}

void TeamLiveViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    if (m_webView)
        m_webView->setGeometry(view()->rect());
}

// Can be called at any time: it replaces the button or takes it away according to the flag as it
// is now.
void TeamLiveViewController::setupRightNaviButton()
{
    if (!m_teamInfo || !m_teamInfo->teamInfoExt.isShare) {
        navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    QPointer<TeamLiveViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        Icons::image(IconId::Share, kLiveShareIconSide, Palette::color(PaletteRole::Text), 1), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->shareBtnClick();
        },
        this));
}

void TeamLiveViewController::setupWebView()
{
    m_webView = new platform::WebView(view());
    m_webView->setObjectName(QStringLiteral("teamLiveWebView"));
    // Set before the request starts, so that the first navigation already passes
    // shouldStartLoadWithRequest and its end stops the progress display.
    m_webView->setDelegate(this);
    m_webView->setGeometry(view()->rect());
    m_webView->show();
    ViewControllerProgress::startLoading(this);
    const QUrl url(urlString());
    const QString scheme = url.scheme().toLower();
    if (url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        // No web base to load from: the page fails as any other load does.
        qCWarning(lcTeamLive) << "no web address for the live page";
        // Queued, so the failure arrives after viewDidLoad has returned, and is dropped if the
        // screen is gone by then.
        QMetaObject::invokeMethod(this, [this] {
            if (m_webView)
                didFailLoadWithError(*m_webView, 0, QString());
        }, Qt::QueuedConnection);
        return;
    }
    m_webView->loadRequest(url);
}

bool TeamLiveViewController::shouldStartLoadWithRequest(platform::WebView &, const platform::WebNavigation &navigation)
{
    // A web page, never a file or another program's link.
    const QString scheme = navigation.url.scheme().toLower();
    // Web pages use about, data and blob for blank frames and for content they carry or build
    // themselves, so these pass along with http and https.
    return scheme == u"http" || scheme == u"https" || scheme == u"about" || scheme == u"data" || scheme == u"blob";
}

void TeamLiveViewController::webViewDidFinishLoad(platform::WebView &)
{
    ViewControllerProgress::stopLoading(this);
    emit pageLoadEnded(true);
}

void TeamLiveViewController::didFailLoadWithError(platform::WebView &, int code, const QString &)
{
    // A cancelled load is not reported as a failure: no message, no signal, and the progress
    // display is left as it is.
    if (code == platform::WebView::kCancelledErrorCode)
        return;
    ViewControllerProgress::stopLoading(this);
    QPointer<TeamLiveViewController> self(this);
    platform::Dispatch::after(kFailureMessageDelay, [self] {
        if (self)
            ViewProgress::showMessage(self->view(), text("页面加载失败"));
    }, this);
    emit pageLoadEnded(false);
}

void TeamLiveViewController::shareBtnClick()
{
    // The flag may have gone off since the button was made.
    if (!m_teamInfo || !m_teamInfo->teamInfoExt.isShare)
        return;
    QPointer<TeamLiveViewController> self(this);
    ShareRoutes::shared().showSharePopup(this, text("分享到"), [self](const QString &platformName) {
        if (self)
            self->contentViewDidSelectedAtPlatform(platformName);
    });
}

void TeamLiveViewController::contentViewDidSelectedAtPlatform(const QString &platformName)
{
    // Asked once more, because the flag can go off while the popup is open. An empty platform name
    // shares nothing.
    if (!m_teamInfo || !m_teamInfo->teamInfoExt.isShare || platformName.isEmpty())
        return;
    ShareRoutes::PlatformShareRequest request;
    request.platformName = platformName;
    request.shareType = 2;
    request.url = urlString();
    request.content = shareText();
    request.title = text("队伍直播");
    request.thumbnail = shareThumbnail();
    // The wrapper reports the outcome itself.
    ShareRoutes::shared().shareToPlatform(this, request, {});
}
