/*
 * Shows the outings main page: a table whose header holds the banner carousel, the city button and
 * the leader certification strip, above an optional section of hot outings and the city's own
 * list. The page is assembled in two steps, a first request when the view loads and the widgets,
 * observers and cached data on the first appearance; m_pageBuilt tells layout and docking code
 * that the second step is done. Server answers go both into a shared cache file and into the
 * member lists, from which the table and the carousel are then reloaded. The city list itself is
 * run by the base class, and this class maps its table section onto it. Notifications about login
 * and certification only change the strip and the height of the header.
 */
#include "Outings/Screens/MainPage/ActivityMainViewController.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Navigation/InAppLinks.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Buttons/LeftTextRightImageButton.h"
#include "Controls/Gradients/LinearGradientView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Network/NSParameterHelper.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Platform/Device/Location.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Account/AccountRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Core/Files/ArchiverHelper.h"
#include "Core/Files/LocalFileManager.h"
#include "Outings/Services/Certification/GuideBusinessHandler.h"
#include "Outings/Logic/Certification/LeaderCertifyLogic.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QMutex>
#include <QPushButton>

namespace {

// One lock for the whole process, because every instance of the page writes the same file. A
// function-local static is initialised on first use, and C++ guarantees that this is thread-safe.
QMutex &activityCacheLock()
{
    static QMutex lock;
    return lock;
}

// Both the transport and the server must agree: the reply has to be a map and its errCode 0. A map
// without errCode also passes, since a missing value converts to 0.
bool succeeded(const QVariant &response, bool success)
{
    return success && response.typeId() == QMetaType::QVariantMap
           && response.toMap().value(QStringLiteral("errCode")).toLongLong() == 0;
}

} // namespace

// ---- page

ActivityMainViewController::ActivityMainViewController(QObject *parent)
    : DiscoverActivityViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
    setNeedDelaySetupViews(true);
}

ActivityMainViewController::~ActivityMainViewController()
{
    // The observers are registered under this object as their key, so one call drops them
    // together.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

QString ActivityMainViewController::cacheFilePath()
{
    return LocalFileManager::cacheFolderPath() + QStringLiteral("/cache/activity.cache");
}

// A missing file, an unreadable archive and a root that is not a map all give nullopt, so
// setupData() has one case to handle: nothing cached.
std::optional<QVariantMap> ActivityMainViewController::loadCachedData()
{
    const QString path = cacheFilePath();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const std::optional<QVariant> root = platform::KeyedArchiver::unarchiveObjectWithFile(path);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return root->toMap();
}

void ActivityMainViewController::cacheData(const QVariant &value, const QString &key)
{
    // The lambda holds copies of the value and the key and touches no member, so the write can
    // finish after the page has gone and file work stays off the caller's thread.
    platform::Dispatch::async(platform::QueuePriority::Low, [value, key] {
        // Each write reads, changes and replaces the whole file (written beside it, then
        // renamed), so the three entries never lose each other and a reader never sees half.
        QMutexLocker locker(&activityCacheLock());
        ArchiverHelper::replaceEntryInFile(cacheFilePath(), key, value);
    });
}

double ActivityMainViewController::bannerHeight()
{
    // Half the view's width, so a view 375 wide gives 187.5. Callers that need whole pixels cut it
    // down themselves, here to 187.
    return isViewLoaded() ? view()->width() / 2.0 : 0;
}

double ActivityMainViewController::headerHeight()
{
    return bannerHeight() + (m_authShown ? kAuthViewHeight : 0);
}

double ActivityMainViewController::dockThreshold()
{
    // The scroll offset past which the docked city header takes over. With a width of 375, the
    // strip hidden and no hot outings it is 187.5 + 20 - 3 = 204.5; with hot outings it is 484.5.
    // It is computed anew on each call, because the strip and the hot section come and go.
    return headerHeight() + 20 - 3 + (m_hotActivityList.isEmpty() ? 0 : 280);
}

void ActivityMainViewController::viewDidLoad()
{
    DiscoverActivityViewController::viewDidLoad();
    tableView()->setBackgroundColor(Palette::color(PaletteRole::PaperBar));
    setupRefrshControl();
    // Banners and hot outings load at once; the city list waits for the first appearance.
    refreshData();
}

void ActivityMainViewController::viewWillAppear(bool animated)
{
    DiscoverActivityViewController::viewWillAppear(animated);
    if (m_addBtn)
        m_addBtn->setWindowOpacity(1);
    showAddBtn(true, false);
    // The heartbeat only counts; the refresh itself waits until the page is about to be seen, so a
    // page in the background sends no requests of its own for it. The counter is reset first, so
    // the next appearance does not refresh again.
    if (m_timeCount >= kRefreshTicks) {
        m_timeCount = 0;
        refreshControl();
    }
    // The flag is taken and cleared in one step, so one replaced status request leads to one new
    // request and not to one on every appearance.
    if (std::exchange(m_authReplaced, false))
        getAuthtionStatus();
}

void ActivityMainViewController::viewDidAppear(bool animated)
{
    DiscoverActivityViewController::viewDidAppear(animated);
    // The rest runs once, on the first appearance. Running it again would register the observers
    // twice and build a second set of widgets.
    if (hasSetupDataAndViews())
        return;
    setHasSetupDataAndViews(true);
    QPointer<ActivityMainViewController> self(this);
    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, kHeartBeatNote, nullptr, [self](const platform::Notification &) {
        if (self)
            self->timeBeatHotificationHandle();
    });
    center.addObserver(this, kSignOutTriggedNote, nullptr, [self](const platform::Notification &) {
        // The guarded pointer is tested inside the block that runs on the main thread, not before
        // it is posted, since the page may be destroyed in between.
        platform::Dispatch::runOnMain([self] {
            if (self)
                self->userDidSignOutNotificationHandle();
        });
    });
    center.observe<DidReceivedUserLogResponseNote>(this, [self](const DidReceivedUserLogResponseNote &) {
        platform::Dispatch::runOnMain([self] {
            if (self)
                self->userDidLoginNotificationHandle();
        });
    });
    // Both may come from the socket's thread.
    center.observe<GuideAuthenticationResponseNote>(this, [self](const GuideAuthenticationResponseNote &note) {
        // Only the flag is copied out: the note is a reference that need not outlive this handler,
        // while the posted block runs later.
        const bool success = note.success;
        platform::Dispatch::asyncOnMain([self, success] {
            if (self)
                self->updateAuthenticationResponse(success);
        });
    });
    center.addObserver(this, kGuideAuthenticationSubmitdNote, nullptr, [self](const platform::Notification &) {
        platform::Dispatch::asyncOnMain([self] {
            if (self)
                self->updateAuthenticationSubmitd();
        });
    });
    auto *band = new QWidget(view());
    band->setObjectName(QStringLiteral("activityStatusBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("background: transparent;"));
    band->setGeometry(0, 0, view()->width(), 20);
    band->show();
    m_statusBarView = band;
    // The widgets come before setupData(), because loadBannerData() can only fill a carousel that
    // exists; without one it merely stores the list.
    setupMainTable();
    setupAddBtn();
    setupBackToTopBtn();
    // Must precede the call below: viewDidLayoutSubviews() returns early while the flag is false,
    // and the buttons just made would be left without their places.
    m_pageBuilt = true;
    viewDidLayoutSubviews();
    setupData();
    getAuthtionStatus();
    center.observe<LocationDidUpdateNote>(this, &KRLocationService::sharedService(), [self](const LocationDidUpdateNote &note) {
        if (self)
            self->locationDidUpdate(note.location);
    });
}

void ActivityMainViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    // Layout may be asked for before the first appearance has built the page; the widgets placed
    // below do not exist until then.
    if (!m_pageBuilt)
        return;
    const int w = view()->width();
    tableView()->setGeometry(view()->rect());
    if (m_statusBarView)
        m_statusBarView->setGeometry(0, 0, w, 20);
    // Centred horizontally, 60 by 60, with 10 left below it: in a view of 375 by 667 it lands at x
    // 157, y 597.
    if (m_addBtn)
        m_addBtn->setGeometry((w - 60) / 2, view()->height() - 10 - 60, 60, 60);
    if (backToTopButton())
        backToTopButton()->setGeometry(w - 75, view()->height() - 65, 50, 50);
    // The height of the header follows from the width, so it is laid out again only when the width
    // has changed. A change of the strip's visibility calls layoutTableHeader() directly.
    if (m_tableHeader && m_tableHeader->width() != w)
        layoutTableHeader();
    if (m_cityActivityDuckView)
        m_cityActivityDuckView->setGeometry(0, 0, w, int(kCityHeaderHeight));
}

void ActivityMainViewController::setupMainTable()
{
    platform::TableView *table = tableView();
    table->setTableFooterView(new QWidget);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    table->setBackgroundColor(Palette::color(PaletteRole::PaperBar));
    setupLoadMoreControl();

    const int w = view()->width();
    const int h = int(bannerHeight());
    auto *header = new QWidget;
    header->resize(w, h);
    auto *carousel = new ActivityBannerView(header);
    carousel->setGeometry(0, 0, w, h);
    // Pages are made during reloadData(), not here, so the maker reads m_bannerList as it is at
    // that moment. It returns a page for each index, even one without a picture, which keeps page
    // numbers and banner indexes equal; bannerTapped() relies on that.
    carousel->setPageMaker([this](int index) {
        auto *page = new QWidget;
        auto *image = new KRImageView(page);
        image->setProperty("tag", kBannerImageTag);
        image->setObjectName(QStringLiteral("activityBannerImage"));
        image->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
        image->setGeometry(0, 0, m_cycleScrollView ? m_cycleScrollView->width() : 0,
                           m_cycleScrollView ? m_cycleScrollView->height() : 0);
        if (index >= 0 && index < m_bannerList.size())
            image->setFileId(m_bannerList.at(index).picId, kBannerImageSpec);
        return page;
    });
    carousel->setTapped([this](int index) { bannerTapped(index); });
    m_cycleScrollView = carousel;

    // The city button stays readable over any picture.
    auto *shade = new LinearGradientView(header);
    shade->setStartColor(Palette::color(PaletteRole::Dimming));
    shade->setEndColor(Palette::color(PaletteRole::Clear));
    shade->setStartPoint(QPointF(0.5, 0));
    shade->setEndPoint(QPointF(0.5, 1));
    // The shade lies over the upper half of the carousel. Without this attribute it would be the
    // target of presses there, and they would go on to the header, its parent, instead of the
    // carousel, its sibling.
    shade->setAttribute(Qt::WA_TransparentForMouseEvents);
    shade->setGeometry(0, 0, w, h / 2);

    // Its title (the city) before the arrow.
    auto *city = new LeftTextRightImageButton(header);
    // Siblings stack in the order of their creation, so the button has to be made after the
    // carousel and the shade to lie above both.
    city->setObjectName(QStringLiteral("activityCityButton"));
    city->setFrame(QRectF(0, 20, 80, 35));
    city->setTitle(locationName(), KRButton::Normal);
    city->setTitleColor(Palette::color(PaletteRole::OnBrand), KRButton::Normal);
    city->setTitleFont(KitStyle::boldFont(FontRole::Text));
    city->setImage(Icons::image(IconId::ChevronDown, 14, Palette::color(PaletteRole::OnBrand)), KRButton::Normal);
    connect(city, &QAbstractButton::clicked, this, [this] { locationBtnClick(); });
    m_cityBtn = city;
    // The strip shows the state stored with the user; the status request brings the server's.
    auto *strip = new ActivityGuideAuthenticationView(header);
    strip->setObjectName(QStringLiteral("activityGuideAuthView"));
    QPointer<ActivityMainViewController> self(this);
    // A tap asks the server for the status again and opens the popup without waiting for the
    // answer. authApply() reads the strip's record only when the popup's button is pressed, so an
    // answer that arrives in the meantime is taken into account.
    strip->setAuthBtnClickBlock([self](ActivityGuideAuthenticationView *, QPushButton *) {
        if (!self)
            return;
        self->getAuthtionStatus();
        auto *popup = new GuideAuthStatePopupView;
        popup->setAppleBlock([self](GuideAuthStatePopupView *) {
            if (self)
                self->authApply();
        });
        popup->showInView(self->view()->window());
    });
    m_authView = strip;
    m_tableHeader = header;
    showStoredAuthentication();
}

// A certified leader's page is built without the strip, and one under review shows it with
// the apply button off, before the server has answered.
void ActivityMainViewController::showStoredAuthentication()
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo();
    GuideAuthenticationPtr stored;
    if (user && user->guideAuthentication)
        stored = GuideAuthentication::initWithDictionary(*user->guideAuthentication);
    // The strip needs a user who is not certified. A user with no stored record also sees it, as
    // someone who has yet to apply.
    m_authShown = user && !(stored && stored->isCertified());
    if (m_authView)
        m_authView->setAuth(stored);
    layoutTableHeader();
}

void ActivityMainViewController::layoutTableHeader()
{
    if (!m_tableHeader)
        return;
    const int w = view()->width();
    const int banner = int(bannerHeight());
    // The header is tall enough for the strip only while it is shown, as headerHeight() adds its
    // height under the same flag that sets the visibility below. The two must change together, or
    // a gap or a cut-off strip would remain.
    m_tableHeader->resize(w, int(headerHeight()));
    if (m_cycleScrollView)
        m_cycleScrollView->setGeometry(0, 0, w, banner);
    if (m_authView) {
        m_authView->setGeometry(0, banner, w, int(kAuthViewHeight));
        m_authView->setVisible(m_authShown);
    }
    // Handed over again after the resize so that the table takes in the new height and moves its
    // rows.
    tableView()->setTableHeaderView(m_tableHeader);
}

void ActivityMainViewController::getAuthtionStatus()
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    // Without a user there is nothing to ask for, and the strip is left as it is; signing out
    // hides it separately.
    if (!user || user->uid == 0)
        return;
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("customerId"), user->uid);
    // Cleared before the request goes out, so that a cancellation reported for this very request
    // can set it again and is not wiped afterwards.
    m_authReplaced = false;
    QPointer<ActivityMainViewController> self(this);
    OutingsHttpHelper::outingAuthenticationStatus(parameters, [self](qint32 code, const QString &, GuideAuthenticationPtr auth) {
        if (!self)
            return;
        // Another read of the status (the publishing form's) replaced this one: the strip keeps
        // what it shows until the page is shown again and asks again.
        if (code == OutingsHttpHelper::kCancelled) {
            self->m_authReplaced = true;
            return;
        }
        self->updateAuthentication(auth);
    });
}

void ActivityMainViewController::updateAuthentication(const GuideAuthenticationPtr &auth)
{
    // A null record counts as not certified, so a logged-in user keeps the strip. Without a login
    // it is hidden whatever the record says.
    m_authShown = AccountManager::hasLoggedIn() && !(auth && auth->isCertified());
    if (m_authView)
        m_authView->setAuth(auth);
    layoutTableHeader();
}

void ActivityMainViewController::updateAuthenticationResponse(bool success)
{
    // A refusal (4) lets the user apply again, as any state but 0, 2, 3 and 5 does.
    GuideAuthenticationPtr auth = m_authView ? m_authView->auth() : nullptr;
    // With no record to change, the strip is only brought back to its state without one; its
    // visibility still follows the login.
    if (!auth)
        return updateAuthentication(nullptr);
    auth->status = success ? GuideAuthentication::StatusCertified : 4;
    updateAuthentication(auth);
}

void ActivityMainViewController::updateAuthenticationSubmitd()
{
    GuideAuthenticationPtr auth = m_authView ? m_authView->auth() : nullptr;
    // The submission may come before any status has been received, so a fresh record is made to
    // carry the reviewing state.
    if (!auth)
        auth = std::make_shared<GuideAuthentication>();
    auth->status = GuideAuthentication::StatusReviewing;
    updateAuthentication(auth);
}

void ActivityMainViewController::userDidSignOutNotificationHandle()
{
    // Only the visibility changes and no request is made. After the next login getAuthtionStatus()
    // fetches the new user's record, and updateAuthentication() decides whether the strip returns.
    m_authShown = false;
    layoutTableHeader();
}

void ActivityMainViewController::userDidLoginNotificationHandle()
{
    getAuthtionStatus();
}

void ActivityMainViewController::authApply()
{
    const GuideAuthenticationPtr auth = m_authView ? m_authView->auth() : nullptr;
    // The refusal is judged from the record the strip holds at this moment. If there is one, its
    // title and message are shown and the form is not opened.
    if (const auto refusal = LeaderCertifyLogic::refusalForStatus(auth)) {
        UIAlertViewUtility::presentAlert(refusal->title, refusal->message,
                                         {platform::AlertAction{KRLocalizedString(QStringLiteral("知道了")),
                                                                platform::AlertAction::Style::Cancel, {}}});
        return;
    }
    OutingsRoutes::shared().openLeaderCertification(this);
}

void ActivityMainViewController::setupAddBtn()
{
    auto *button = new QPushButton(view());
    button->setObjectName(QStringLiteral("activityAddButton"));
    button->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::AddCircle, 60, Palette::color(PaletteRole::Brand)))));
    button->setIconSize(QSize(60, 60));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(button, &QPushButton::clicked, this, [this] { addBtnClick(); });
    m_addBtn = button;
    // Publishing comes with its own form; until it is there the page offers no button.
    button->setVisible(OutingsRoutes::shared().openOutingPublishing.isInstalled());
    button->raise();
}

void ActivityMainViewController::showAddBtn(bool shown, bool animated)
{
    // The route is checked here as well as in setupAddBtn(), because appearing, loading and the
    // end of a scroll all call this with true and would otherwise reveal a button that was hidden
    // for lack of a form.
    if (!m_addBtn || !OutingsRoutes::shared().openOutingPublishing.isInstalled())
        return;
    Q_UNUSED(animated);
    m_addBtn->setVisible(shown);
    if (shown)
        m_addBtn->raise();
}

void ActivityMainViewController::addBtnClick()
{
    if (!checkLogin())
        return;
    const auto user = AccountManager::loggedInUserInfo();
    // Publishing needs a phone number on record and a phoneVerification of 2. In all other cases,
    // a null user included, the binding screen is opened, with the known number or an empty one.
    if (user && !user->phone.isEmpty() && user->phoneVerification == 2) {
        OutingsRoutes::shared().openOutingPublishing(this);
        return;
    }
    QPointer<ActivityMainViewController> self(this);
    AccountRoutes::shared().openPhoneBinding(
        this, user ? user->phone : QString(),
        KRLocalizedString(QStringLiteral("发布活动需要绑定手机，请在下方输入您的手机号码，我们将给您发送6位验证码。")),
        [self](bool bound) {
            // Binding confirms only; the form is opened by the next tap.
            if (self && bound)
                ViewProgress::showMessage(self->view(), KRLocalizedString(QStringLiteral("手机号码绑定成功")));
        });
}

void ActivityMainViewController::setAreaName(const QString &name)
{
    DiscoverActivityViewController::setAreaName(name);
    // The text is read back through locationName() after the base class has taken the name, so the
    // button shows the same wording as when it was set up. Before the first appearance there is no
    // button yet, and setupMainTable() gives it the name then.
    if (m_cityBtn)
        m_cityBtn->setTitle(locationName(), KRButton::Normal);
}

void ActivityMainViewController::setupData()
{
    if (const std::optional<QVariantMap> cached = loadCachedData(); cached && !cached->isEmpty()) {
        loadBannerData(cached->value(kScrollDataKey).toMap());
        // A missing entry is passed on as nullopt and not as an empty map. The loaders below
        // ignore nullopt, whereas an empty map would be read as an answer without outings and
        // would clear the list.
        const QVariant hot = cached->value(kHotDataKey);
        loadHotActivityListData(hot.isValid() ? std::optional<QVariantMap>(hot.toMap()) : std::nullopt);
        const QVariant city = cached->value(kCityDataKey);
        loadCityActivityListData(city.isValid() ? std::optional<QVariantMap>(city.toMap()) : std::nullopt);
    }
    DiscoverActivityViewController::setupData();
}

void ActivityMainViewController::refreshData()
{
    DiscoverActivityViewController::refreshData();
    getActivityScrolList();
    getHotActivity();
    // A refresh for whatever reason restarts the count, so the automatic one in viewWillAppear()
    // comes a full kRefreshTicks heartbeats after the latest refresh.
    m_timeCount = 0;
}

void ActivityMainViewController::requestDataSuccessWithResponse(const QVariantMap &response, qint64 page)
{
    DiscoverActivityViewController::requestDataSuccessWithResponse(response, page);
    // Only the first page is stored, since the cache entry is replaced as a whole: storing page 2
    // would make the next start show the list from its middle. The list key must be present too,
    // so an answer without it does not overwrite a usable entry.
    if (page == 1 && response.value(QStringLiteral("errCode")).toLongLong() == 0
        && response.contains(QStringLiteral("outingBriefInfos")))
        cacheData(response, kCityDataKey);
    showAddBtn(true, true);
}

void ActivityMainViewController::getActivityScrolList()
{
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(false);
    parameters.insert(QStringLiteral("scrollType"), QStringLiteral("0"));
    parameters.insert(QStringLiteral("ver"), 1);
    QPointer<ActivityMainViewController> self(this);
    httpClient().httpRequest(kScrollPath, parameters, QVariant(), true,
                             [self](const QVariant &, const QVariant &response, bool success) {
                                 if (!self || !succeeded(response, success))
                                     return;
                                 // The raw answer is stored, not the parsed records, so
                                 // setupData() can pass the cached entry through the same loader
                                 // as a fresh one.
                                 cacheData(response, kScrollDataKey);
                                 self->loadBannerData(response.toMap());
                             });
}

void ActivityMainViewController::getHotActivity()
{
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(false);
    parameters.insert(QStringLiteral("scrollType"), QStringLiteral("0"));
    QPointer<ActivityMainViewController> self(this);
    httpClient().httpRequest(kHotPath, parameters, QVariant(), true,
                             [self](const QVariant &, const QVariant &response, bool success) {
                                 if (!self || !succeeded(response, success))
                                     return;
                                 cacheData(response, kHotDataKey);
                                 self->loadHotActivityListData(response.toMap());
                             });
}

void ActivityMainViewController::loadBannerData(const QVariantMap &dictionary)
{
    QList<BannerInfo> banners;
    for (const QVariant &element : dictionary.value(QStringLiteral("scrolls")).toList())
        banners.append(BannerInfo::initWithDictionary(element.toMap()));
    // The list must be replaced before the reload, because the page maker looks up each picture in
    // m_bannerList while reloadData() runs.
    m_bannerList = banners;
    if (m_cycleScrollView)
        m_cycleScrollView->reloadData(int(m_bannerList.size()));
}

void ActivityMainViewController::loadHotActivityListData(const std::optional<QVariantMap> &dictionary)
{
    // Nothing given means nothing known, so the present list stays. An answer without outings does
    // clear it, and the hot section then disappears from the table.
    if (!dictionary)
        return;
    m_hotActivityList.clear();
    for (const QVariant &element : dictionary->value(QStringLiteral("outingInfos")).toList())
        if (const KRActivityBaseInfoPtr activity = KRActivityBaseInfo::initWithDictionary(element.toMap()))
            m_hotActivityList.append(activity);
    if (isViewLoaded())
        tableView()->reloadData();
}

void ActivityMainViewController::loadCityActivityListData(const std::optional<QVariantMap> &dictionary)
{
    if (!dictionary)
        return;
    // Collected in a local list and handed over once, so the base class never holds a half-filled
    // one. Elements that give no record are left out.
    QList<KRActivityBaseInfoPtr> list;
    for (const QVariant &element : dictionary->value(QStringLiteral("outingBriefInfos")).toList())
        if (const KRActivityBaseInfoPtr activity = KRActivityBaseInfo::initWithDictionary(element.toMap()))
            list.append(activity);
    setActivityList(list);
    if (isViewLoaded())
        tableView()->reloadData();
}

void ActivityMainViewController::bannerTapped(int index)
{
    if (index < 0 || index >= m_bannerList.size() || !m_cycleScrollView)
        return;
    // The page is taken from the carousel rather than from the argument. It is checked against the
    // list on its own, because the list and the pages are separate containers.
    const int current = m_cycleScrollView->currentPage();
    if (current < 0 || current >= m_bannerList.size())
        return;
    const QString target = m_bannerList.at(current).targetUrl.trimmed();
    // Banner targets open as the application's own links, never as a page with the user's identity.
    if (!target.isEmpty())
        InAppLinks::presentViewControllerForUrl(target);
}

void ActivityMainViewController::timeBeatHotificationHandle()
{
    // Stops at kRefreshTicks instead of counting on, so a page left in the background for long
    // owes one refresh, not several, and the counter cannot overflow.
    if (m_timeCount < kRefreshTicks)
        ++m_timeCount;
}

void ActivityMainViewController::locationDidUpdate(const platform::Location &fix)
{
    if (hasSelectedLocation())
        return;
    // Set before the geocoder is asked, so later fixes return above and only the first one picks
    // the city. A city that was already selected is not overridden by a fix either.
    setHasSelectedLocation(true);
    const platform::LocationCoordinate2D coordinate = fix.coordinate();
    geocoder().reverseGeocodeByBaidu(float(coordinate.latitude), float(coordinate.longitude), QString(), false);
}

void ActivityMainViewController::searchBtnClick()
{
    auto *screen = new DiscoverActivityViewController;
    screen->setLocationName(locationName());
    // Marks the city as chosen, so the new screen starts with the one shown here.
    screen->setHasSelectedLocation(true);
    screen->setHidesBottomBarWhenPushed(true);
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

void ActivityMainViewController::didTapActivity(HotActivityTableViewCell *, const KRActivityBaseInfoPtr &activity)
{
    openActivity(activity);
}

void ActivityMainViewController::didClickUserHead(HotActivityTableViewCell *, const KRActivityMemberBriefInfoPtr &user)
{
    userHeadClick(nullptr, user);
}

// ---- table

int ActivityMainViewController::numberOfSectionsInTableView(platform::TableView *)
{
    // The hot section exists only while there are hot outings, so the index of the city section is
    // not fixed. The methods below therefore compare with citySection() and not with a number.
    return m_hotActivityList.isEmpty() ? 1 : 2;
}

int ActivityMainViewController::numberOfRowsInSection(platform::TableView *tableView, int section)
{
    if (section != citySection())
        return 1;
    // The base class is asked about section 0, whatever index the city section has in this table.
    if (!activityList().isEmpty())
        return DiscoverActivityViewController::numberOfRowsInSection(tableView, 0);
    // An empty list alone gives no row. The notice takes its single row only once isEmptyResult()
    // says that there is nothing to show.
    return isEmptyResult() ? 1 : 0;
}

platform::TableViewCell *ActivityMainViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                           const platform::IndexPath &indexPath)
{
    if (indexPath.section != citySection()) {
        HotActivityTableViewCell *cell = HotActivityTableViewCell::cellWithTableView(tableView);
        cell->setActivityList(m_hotActivityList);
        // Taps inside the row come back through didTapActivity() and didClickUserHead().
        cell->setDelegate(this);
        return cell;
    }
    if (!activityList().isEmpty())
        return DiscoverActivityViewController::cellForRowAtIndexPath(tableView, {0, indexPath.row});
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kEmptyCellId);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kEmptyCellId);
    cell->textLabel()->setText(KRLocalizedString(QStringLiteral("当前城市没有活动，做第一个活动的发布者")));
    cell->textLabel()->setFont(KitStyle::font(FontRole::Text, QFont::Normal));
    cell->textLabel()->setAlignment(Qt::AlignCenter);
    cell->textLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::color(PaletteRole::SecondaryText).name()));
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    return cell;
}

void ActivityMainViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // Only rows of the city list open something. The hot row handles its taps inside the cell, and
    // the notice row has no outing behind it, so both are merely deselected.
    if (indexPath.section == citySection() && !activityList().isEmpty())
        DiscoverActivityViewController::didSelectRowAtIndexPath(tableView, {0, indexPath.row});
    else
        tableView->deselectRowAtIndexPath(indexPath, false);
}

double ActivityMainViewController::heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    if (indexPath.section != citySection())
        return HotActivityTableViewCell::kRowHeight;
    if (activityList().isEmpty())
        return kEmptyRowHeight;
    return DiscoverActivityViewController::heightForRowAtIndexPath(tableView, indexPath);
}

double ActivityMainViewController::heightForHeaderInSection(platform::TableView *, int section)
{
    return section == citySection() ? kCityHeaderHeight : kHotHeaderHeight;
}

QWidget *ActivityMainViewController::viewForHeaderInSection(platform::TableView *, int section)
{
    if (!m_pageBuilt)
        return nullptr;
    return createHeaderViewInSection(section, section == citySection() ? kCityHeaderId : kHotHeaderId);
}

QWidget *ActivityMainViewController::createHeaderViewInSection(int section, const QString &headerId)
{
    // The docked copy passes no id, so the section decides first; the id of the hot header gives
    // the hot look in any case.
    const bool hot = section != citySection() || headerId == kHotHeaderId;
    auto *header = new QWidget;
    header->setObjectName(headerId.isEmpty() ? QStringLiteral("cityActivityDockHeader") : headerId);
    header->setAttribute(Qt::WA_StyledBackground);
    // The selector limits the white background to this widget; a bare rule would be inherited by
    // the mark, the label and the button. It needs an object name, which is why the line above
    // provides one when no id is given.
    header->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(header->objectName()));
    const int w = isViewLoaded() ? view()->width() : 375;
    // The city header begins with a band 20 high, so its content sits 10 lower. The mark and the
    // title share a centre line: for the city, 26 + 18 / 2 and 23 + 24 / 2 both give 35; for the
    // hot header both give 25.
    const int shift = hot ? 0 : 10;
    header->resize(w, int(hot ? kHotHeaderHeight : kCityHeaderHeight));
    if (!hot) {
        auto *band = new QWidget(header);
        band->setAttribute(Qt::WA_StyledBackground);
        band->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::color(PaletteRole::PaperBar).name()));
        band->setGeometry(0, 0, w, 20);
    }
    auto *mark = new QWidget(header);
    mark->setAttribute(Qt::WA_StyledBackground);
    mark->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(Palette::color(PaletteRole::Brand).name()));
    mark->setGeometry(8, 25 + shift - 9, 6, 18);
    auto *label = new QLabel(KRLocalizedString(hot ? QStringLiteral("热门活动") : QStringLiteral("同城出发")), header);
    label->setObjectName(QStringLiteral("sectionTitle"));
    label->setFont(KitStyle::font(FontRole::Title, QFont::Normal));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::color(PaletteRole::TextDarkGrey).name()));
    label->setGeometry(8 + 6 + 5, 25 + shift - 12, 120, 24);
    if (!hot) {
        auto *search = new QPushButton(KRLocalizedString(QStringLiteral("搜索")), header);
        search->setObjectName(QStringLiteral("activitySearchButton"));
        search->setGeometry(w - 10 - 70, int(kCityHeaderHeight) - 40, 70, 40);
        search->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::Search, 14, Palette::color(PaletteRole::SecondaryText)))));
        search->setIconSize(QSize(14, 14));
        search->setFont(KitStyle::font(FontRole::Body, QFont::Normal));
        search->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; padding-left: 5px; }")
                                  .arg(Palette::color(PaletteRole::SecondaryText).name()));
        connect(search, &QAbstractButton::clicked, this, [this] { searchBtnClick(); });
    }
    return header;
}

QWidget *ActivityMainViewController::cityActivityDuckView()
{
    if (!m_cityActivityDuckView && isViewLoaded()) {
        // Made once on demand and then kept. It is a child of the page's view and not of the
        // table, so it stays at the top while the rows scroll beneath it.
        m_cityActivityDuckView = createHeaderViewInSection(citySection(), QString());
        m_cityActivityDuckView->setParent(view());
        m_cityActivityDuckView->hide();
    }
    return m_cityActivityDuckView;
}

void ActivityMainViewController::updateDockView(platform::ScrollView *scrollView)
{
    if (!m_pageBuilt || !scrollView)
        return;
    QWidget *dock = cityActivityDuckView();
    // The offset is compared on every scroll step, but the widget is touched only when the state
    // changes, which avoids raising and laying it out again each time.
    const bool docked = scrollView->contentOffset().y() > dockThreshold();
    if (docked && !dock->isVisible()) {
        dock->setGeometry(0, 0, view()->width(), int(kCityHeaderHeight));
        dock->show();
        dock->raise();
    } else if (!docked && dock->isVisible()) {
        dock->hide();
    }
}

void ActivityMainViewController::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    DiscoverActivityViewController::scrollViewDidScroll(scrollView);
    updateDockView(scrollView);
    if (m_statusBarView && scrollView) {
        // The band takes the brand colour shortly before the banner has scrolled away: with a
        // width of 375, beyond an offset of 177.5.
        const bool green = scrollView->contentOffset().y() > view()->width() / 2.0 - 10;
        m_statusBarView->setStyleSheet(green ? QStringLiteral("background: %1;").arg(Palette::color(PaletteRole::Brand).name())
                                             : QStringLiteral("background: transparent;"));
        // The docked header also starts at y 0 and raises itself when it appears, so the band has
        // to be raised after updateDockView() to stay above it.
        if (green)
            m_statusBarView->raise();
    }
    // The button is out of the way while the table moves. The two handlers below bring it back
    // when the movement ends.
    showAddBtn(false, true);
}

void ActivityMainViewController::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    DiscoverActivityViewController::scrollViewDidEndDecelerating(scrollView);
    showAddBtn(true, true);
}

void ActivityMainViewController::scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate)
{
    DiscoverActivityViewController::scrollViewDidEndDragging(scrollView, willDecelerate);
    // If the table keeps rolling after the finger is lifted, the button waits for
    // scrollViewDidEndDecelerating(); shown here, it would be hidden again by the next scroll
    // step.
    if (!willDecelerate)
        showAddBtn(true, true);
}
