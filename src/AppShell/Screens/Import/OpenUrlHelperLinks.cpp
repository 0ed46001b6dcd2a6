// The link router: which URL goes where.
#include "AppShell/Screens/Import/OpenUrlHelper.h"

#include "AppShell/Services/AppShellLogging.h"
#include "AppShell/Screens/TabBar/HomeMainViewController.h"
#include "AppShell/Services/Import/ImportNotes.h"
#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Navigation/AppNavigation.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Views/HighlightBindingSwitch.h" // completes the map screen's header
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Map/Kit/MainMap/TrackMainViewController.h"
#include "Navigation/Kit/RoutePlanning/RoutePointControlView.h" // and this too
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ViewController.h"
#include "Account/AccountRoutes.h"
#include "Feed/FeedRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Points/PointsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"
#include "Shop/Screens/Payment/AlipayHelper.h"
#include "Shop/Screens/Payment/WeChatPayHelper.h"
#include "TodayWidget/Shared/TodayDataKeys.h"
#include "Toolbox/Services/QR/QRCodeDecodeHelper.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Outings/Services/Events/ActivityManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

using platform::keytext::text;

const QString kDetailScheme = QStringLiteral("Trevanos.openDetail");
const QString kWebViewBrowserScheme = QStringLiteral("Trevanos.WebViewBrowser");
const QString kAlipaysScheme = QStringLiteral("Trevanos.Alipays");
const QString kAlipayAnswerScheme = QStringLiteral("kr-pendari");
const QString kTodayScheme = QStringLiteral("Trevanos.TodayExtention");

// The scheme of a link as written, in lower case; empty when it has none.
QString schemeOf(const QString &text)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon <= 0)
        return QString();
    const QString scheme = text.left(colon);
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*$"));
    return valid.match(scheme).hasMatch() ? scheme.toLower() : QString();
}

bool isScheme(const QString &text, const QString &scheme)
{
    return schemeOf(text) == scheme.toLower();
}

// What may be logged of a link: its scheme, never its parameters.
QString loggable(const QString &text)
{
    const QString scheme = schemeOf(text);
    return scheme.isEmpty() ? QStringLiteral("(no scheme)") : scheme;
}

// The tab whose root screen class a link names: the only screen classes a link may name.
std::optional<unsigned> tabTypeOfRootClass(const QString &className)
{
    for (unsigned type : HomeMainViewController::installedTabTypes()) {
        if (HomeMainViewController::rootClassNameForType(type) == className)
            return type;
    }
    return std::nullopt;
}

// A KML document: a well-formed XML text whose root element is <kml>.
bool isKmlDocument(const QByteArray &data)
{
    QXmlStreamReader xml(data);
    if (!xml.readNextStartElement() || xml.name() != u"kml")
        return false;
    int depth = 1;
    while (!xml.atEnd() && depth > 0) {
        xml.readNext();
        if (xml.isStartElement() && ++depth > 64)
            return false; // nesting no track file needs
        if (xml.isEndElement())
            --depth;
    }
    return !xml.hasError() && depth == 0;
}

// An outing link's source: shared links name it "sourceType", the pop-up ads' links "source";
// either is read as an integer cut to its low byte, and a link with neither is this system's.
qint8 outingLinkSource(const QVariantMap &parameters)
{
    for (const QString &key : {QStringLiteral("sourceType"), QStringLiteral("source")}) {
        if (parameters.contains(key))
            return qint8(QRCodeDecodeHelper::leadingInteger(parameters.value(key).toString()));
    }
    return 0;
}

} // namespace

bool OpenUrlHelper::handleOpenUrl(const QUrl &url, const QString &sourceApplication)
{
    if (url.isLocalFile() && isTrackFileUrl(url))
        return openTrackFileUrl(url);
    return handleOpenUrlText(url.toString(), sourceApplication);
}

bool OpenUrlHelper::handleOpenUrlText(const QString &text, const QString &sourceApplication)
{
    if (text.size() > kMaxLinkLength) {
        qCWarning(lcAppShell).noquote() << "a" << loggable(text) << "link of" << text.size() << "characters refused";
        return false;
    }
    if (sourceApplication == kSiblingApplicationBundleId) {
        otherAppRequest(text, sourceApplication);
        return true;
    }
    if (isScheme(text, kDetailScheme)) {
        openSharedWedWithUrl(text);
        return true;
    }
    if (isScheme(text, kWebViewBrowserScheme)) {
        const QString prefix = kWebViewBrowserScheme + QStringLiteral("://url=");
        if (!text.startsWith(prefix)) {
            qCInfo(lcAppShell) << "a web browser link without its exact prefix refused";
            return false;
        }
        presentWebViewWithUrl(text.mid(prefix.size()));
        return true;
    }
    if (isScheme(text, kAlipaysScheme))
        return true; // meant for the web page screen
    if (isScheme(text, kAlipayAnswerScheme))
        return AlipayHelper::defaultHelper().paymentResponseHandler(QUrl(text));
    if (isScheme(text, kTodayScheme))
        return handleTadayAction(text, sourceApplication);
    const QUrl url(text);
    if (isTrackFileUrl(url))
        return openTrackFileUrl(url);
    static const QRegularExpression wechatId(QStringLiteral("wx[0-9a-fA-F]{16}"));
    if (text.contains(wechatId) && text.contains(QLatin1String("pay")))
        return WeChatPayHelper::handleOpenURL(url);
    if (text.startsWith(QLatin1String("http"))) {
        presentWebViewWithUrl(text);
        return true;
    }
    // The share and login services' answers go to the share kit.
    if (UMShareAssistObejct::handleOpenURL(QUrl(text)))
        return true;
    qCInfo(lcAppShell).noquote() << "no route for a" << loggable(text) << "link";
    return false;
}

void OpenUrlHelper::openSharedWedWithUrl(const QString &text)
{
    openDetailType(DetailLink::parse(text));
}

void OpenUrlHelper::openDetailType(const DetailLink &link)
{
    switch (link.type) {
    case 1: ProfileRoutes::shared().openUserHome(nullptr, link.id); return;
    case 2:
        // A shared track only opens: it is downloaded from its detail when the user asks.
        TracksRoutes::shared().openCloudTrack(nullptr, link.id);
        return;
    case 4: TracksRoutes::shared().openTrackAlbum(nullptr, link.id); return;
    case 5:
        if (link.id != 0)
            PointsRoutes::shared().openCloudPoint(nullptr, link.id);
        return;
    case 6:
        if (link.id != 0)
            TeamsRoutes::shared().openTeam(nullptr, link.id);
        return;
    case 7: {
        // Single precision, as the link's numbers are read; the map refuses what is no place.
        const float lat = link.parameters.value(QStringLiteral("lat")).toString().toFloat();
        const float lng = link.parameters.value(QStringLiteral("lng")).toString().toFloat();
        if (TrackMainViewController *map = TrackMainViewController::shardTrackMainViewController())
            map->gotoCoordinate({double(lat), double(lng)});
        if (AppNavigation *navigation = AppNavigation::current())
            navigation->backToMainMapView();
        return;
    }
    case 8:
        OutingsRoutes::shared().openOuting(nullptr, link.id, outingLinkSource(link.parameters));
        return;
    case 9: FeedRoutes::shared().openFeedPost(nullptr, link.id); return;
    case 11:
        if (AccountManager::hasLoggedIn())
            UIAlertViewUtility::showAlert(text("提示"), text("您已经登录"));
        else
            AccountRoutes::shared().openLogin();
        return;
    case 12: {
        const QVariant value = link.parameters.value(QStringLiteral("activityTrackId"));
        openOutingTrack(QRCodeDecodeHelper::leadingInteger(value.toString()));
        return;
    }
    case 13:
        openOutingPublishing();
        return;
    case 14: FeedRoutes::shared().openFeedTopic(nullptr, link.id); return;
    case 3:
    case 15:
        return;
    default:
        if (link.classString == QLatin1String("ShowTeamVCHelperViewController")) {
            // Its "teamId" is checked by the route: a plain decimal id of a server team.
            TeamsRoutes::shared().openTeamLink(nullptr, link.parameters);
            return;
        }
        openScreenOfClass(link.classString, link.parameters);
        return;
    }
}

void OpenUrlHelper::openOutingPublishing()
{
    if (!AccountManager::hasLoggedIn()) {
        LoginManager::showUnLoggedAlert(text("登录后才能发布约伴，是否登录"), [](bool yes) {
            if (yes)
                AccountRoutes::shared().openLogin();
        });
        return;
    }
    // Publishing needs a verified phone: one is bound first.
    const auto user = AccountManager::loggedInUserInfo();
    const QString phone = user ? user->phone : QString();
    if (!phone.isEmpty() && user->phoneVerification == 2) {
        // In a stack of its own: after publishing, the share screen's "跳过" closes it all.
        showViewController(OutingsRoutes::shared().makeLinkOutingPublishing());
        return;
    }
    UIAlertViewUtility::showYesOrNoWithMsg(text("发布活动需要绑定手机号，是否绑定"), [phone](int index) {
        if (index != 1)
            return;
        AccountRoutes::shared().openPhoneBinding(
            nullptr, phone, text("发布活动需要绑定手机，请在下方输入您的手机号码，我们将给您发送6位验证码。"), [](bool bound) {
                if (!bound)
                    return;
                // Told before the binding screen closes: the message waits for the screen below.
                platform::Dispatch::asyncOnMain([] {
                    AppNavigation *navigation = AppNavigation::current();
                    if (platform::ViewController *top = navigation ? navigation->currentTopPresentedViewController() : nullptr)
                        ViewProgress::showMessage(top->view(), text("手机号码绑定成功"));
                });
            });
    });
}

void OpenUrlHelper::openScreenOfClass(const QString &className, const QVariantMap &parameters)
{
    if (className.isEmpty())
        return;
    if (const auto route = m_services.screenRoutes.constFind(className); route != m_services.screenRoutes.constEnd()) {
        if (route.value())
            route.value()(parameters);
        return;
    }
    // Only a tab's own root screen may be named, and it is selected, never made from the name;
    // the link's other parameters set nothing.
    const std::optional<unsigned> type = tabTypeOfRootClass(className);
    if (!type) {
        qCWarning(lcAppShell) << "a link named a screen class that no route has; nothing opens";
        return;
    }
    AppNavigation *navigation = AppNavigation::current();
    auto *tabs = navigation ? dynamic_cast<HomeMainViewController *>(navigation->homeTabBarViewController()) : nullptr;
    const int index = tabs ? tabs->indexOfMainViewControllerFotType(*type) : -1;
    if (index < 0) {
        qCInfo(lcAppShell) << "a link's tab is not installed";
        return;
    }
    tabs->setSelectedIndex(index);
}

void OpenUrlHelper::openOutingTrack(qint64 trackId)
{
    const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager();
    const KorvaTrackInfoPtr record = store && trackId != 0 ? store->trackInfoByTrackOrSportID(trackId, 1) : nullptr;
    if (!record) {
        showCloudTrack(trackId);
        return;
    }
    const std::optional<QVariantMap> outing = record->activityInfo();
    const qint64 outingTrackId = outing ? QRCodeDecodeHelper::leadingInteger(outing->value(QStringLiteral("trackId")).toString()) : 0;
    if (outingTrackId != record->trackId()) {
        // The stored copy is replaced by the cloud one, and only once that one is here.
        showCloudTrack(trackId, record);
        return;
    }
    QPointer<OpenUrlHelper> self(this);
    UIAlertViewUtility::showYesOrNoWithMsg(text("是否覆盖更新活动轨迹"), [self, record, trackId](int index) {
        if (!self)
            return;
        if (index == 1) {
            self->showCloudTrack(trackId, record); // the local copy stays until the download is stored
            return;
        }
        // Keeping the local copy keeps its event too, unless the store has that group already.
        if (const KROutdoorActivityInfoPtr event = ActivityManager::activityFromTrackOuting(record->activityInfo())) {
            ActivityManager &events = ActivityManager::sharedManager();
            if (!events.activityInfoOfID(event->activityID, event->groupId))
                events.saveAndUpdateOutdoorActivity(event, false);
        }
        self->showLocalTrack(record);
    });
}

void OpenUrlHelper::showLocalTrack(const KorvaTrackInfoPtr &track)
{
    const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager();
    const KorvaTrackDataPtr data = store && track ? store->trackDataForTrack(track) : nullptr;
    if (!data) {
        qCWarning(lcAppShell) << "a stored track's data does not read; its detail stays closed";
        return;
    }
    // The stored copy's own detail, not the import screen of a handed-over file.
    TracksRoutes::shared().openLocalTrackDetail(nullptr, data);
}

void OpenUrlHelper::showCloudTrack(qint64 trackId, const KorvaTrackInfoPtr &replacing)
{
    // An outing's track: the cloud track screen offers the download once the track has loaded;
    // a local copy is replaced only once that download is stored.
    TracksRoutes::shared().openLinkedCloudTrack(nullptr, trackId, replacing);
}

namespace {

// Pause and resume each do what they say, once: a pause of a paused recording (a tap sent
// twice, or one that crossed the application's own pause) does not resume it.
void postTodayAction(const QString &note)
{
    const quint64 status = TrackRecordingManager::sharedManager().recrodingStatus();
    if (note == kTodayExtentionPauseRecordNote && status != TrackRecordingManager::Recording)
        return;
    if (note == kTodayExtentionResumeRecordNote && status != TrackRecordingManager::Paused
        && status != TrackRecordingManager::AutoPaused)
        return;
    for (const QString &name : {kTodayExtentionStartRecordNote, kTodayExtentionPauseRecordNote,
                                kTodayExtentionResumeRecordNote, kTodayExtentionAddImageMarkNote})
        if (name == note)
            platform::NotificationCenter::defaultCenter().post(name);
}

QString todayActionQuestion(const QString &note)
{
    if (note == kTodayExtentionStartRecordNote)
        return text("是否开始记录轨迹？");
    if (note == kTodayExtentionPauseRecordNote)
        return text("是否暂停记录轨迹？");
    if (note == kTodayExtentionResumeRecordNote)
        return text("是否继续记录轨迹？");
    return text("是否为正在记录的轨迹添加标注？");
}

} // namespace

bool OpenUrlHelper::handleTadayAction(const QString &text, const QString &sourceApplication)
{
    const QStringList pieces = text.split(u'?');
    if (pieces.size() < 2)
        return false;
    const QString action = parametersFromQuery(pieces.at(1)).value(todaydata::kCommandActionKey).toString();
    if (AppNavigation *navigation = AppNavigation::current())
        navigation->backToMainMapView();
    static const QHash<QString, QString> notes{
        {todaydata::kActionStartRecord, kTodayExtentionStartRecordNote},
        {todaydata::kActionPauseRecord, kTodayExtentionPauseRecordNote},
        {todaydata::kActionResumeRecord, kTodayExtentionResumeRecordNote},
        {todaydata::kActionAddMark, kTodayExtentionAddImageMarkNote},
    };
    const QString note = notes.value(action);
    if (note.isEmpty())
        return true;
    // Only the widget's own hand-over acts at once. The same link from a web page, the
    // command line or another program could start, pause or mark a recording unasked.
    if (sourceApplication == todaydata::kWidgetSource) {
        postTodayAction(note);
        return true;
    }
    UIAlertViewUtility::showYesOrNoWithMsg(todayActionQuestion(note), [note](int index) {
        if (index == 1)
            postTodayAction(note);
    });
    return true;
}

void OpenUrlHelper::otherAppRequest(const QString &text, const QString &)
{
    // Any process may claim to be the sibling: its request may hand over a track, nothing
    // more, and what it hands over is checked first.
    const QStringList pieces = text.split(QStringLiteral("//"));
    const QString command = pieces.isEmpty() ? QString() : pieces.last();
    if (command != u"saveTrack")
        return;
    const QString type = QStringLiteral("application/x-") + kSiblingApplicationBundleId;
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime || !mime->hasFormat(type))
        return;
    const QByteArray data = mime->data(type);
    clipboard->clear();
    if (data.size() > kMaxSiblingDataBytes || !isKmlDocument(data)) {
        qCWarning(lcAppShell) << "the sibling application's track of" << data.size() << "bytes is no KML document; dropped";
        return;
    }
    platform::NotificationCenter::defaultCenter().post(SiblingApplicationSaveTrackNote{data}, this);
}

void OpenUrlHelper::presentWebViewWithUrl(const QString &address)
{
    showViewController(QWebViewController::initWithUrl(address, QWebViewController::isOwnPageOrigin(QWebViewController::urlFromAddress(address))));
}

void OpenUrlHelper::showViewController(platform::ViewController *screen)
{
    if (!screen)
        return;
    AppNavigation *navigation = AppNavigation::current();
    platform::ViewController *top = navigation ? navigation->currentTopPresentedViewController() : nullptr;
    if (!top) {
        qCWarning(lcAppShell) << "no screen to present a link's screen from";
        delete screen;
        return;
    }
    top->presentViewController(NavigationBarConfit::initWithRootViewController(screen, true), true);
}
