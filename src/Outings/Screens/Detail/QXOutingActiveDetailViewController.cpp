/*
 * Shows one outing as a header, a table and a bar of action buttons, and carries out the user's
 * taps on them. The record lives in m_logic: reloadData draws what is held, while
 * reloadActivityInfoFromServerWithHud asks the server and then starts the team load, a redraw and
 * the parse of the description. The team and the parsed description arrive later and cause further
 * redraws. Row counts, cells and heights come from the same record and from m_richStrings, so they
 * must be changed together. Answers check a QPointer before touching the screen, which may have
 * closed meanwhile.
 */
#include "Outings/Screens/Detail/QXOutingActiveDetailViewController.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Navigation/CustomNavigationBar.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/RichText/HtmlRichText.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Account/AccountRoutes.h"
#include "Feedback/FeedbackRoutes.h"
#include "Messaging/MessagingRoutes.h"
#include "Navigation/NavigationRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Shop/ShopRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Screens/DetailViews/KRActivityInfoLayout.h"
#include "Outings/Screens/DetailViews/QXOutingActiveDetailHeaderView.h"
#include "Outings/Screens/DetailViews/QXOutingLocationCell.h"
#include "Outings/Screens/DetailViews/QXOutingMemberCell.h"
#include "Outings/Screens/DetailViews/QXOutingTrackCell.h"
#include "Outings/Screens/RichText/AttributedStringHtml.h"
#include "Outings/Screens/Rows/QXRichContentRows.h"
#include "Outings/Screens/SignUp/QXOutingApplyToJoinActivityViewController.h"
#include "Outings/Screens/OutingsStyle.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using platform::Dispatch;
using platform::IndexPath;
using platform::NotificationCenter;
using platform::TableView;
using platform::TableViewCell;

namespace {

// The values are the table's section indexes, so their order is the order on screen, and
// SectionCount is the number of sections reported to the table. A section without content stays in
// place with zero rows, so the indexes do not shift.
enum Section { Places = 0, Tracks = 1, SignUp = 2, Cost = 3, Description = 4, SectionCount = 5 };
constexpr double kTitleRowHeight = 49;
constexpr double kMemberRowHeight = 60;
// The sign-up title row has its own identifier: its team picture must not reach other rows.
const QString kSignUpTitleIdentifier = QStringLiteral("outingSignUpTitleCell");

// Held once for all detail screens and kept after one closes. The first scroll of a newly opened
// screen is therefore compared with the offset the last scrolled one left behind.
double g_previousOffset = 0;

using platform::keytext::text;

QColor themeGreen() { return Palette::color(PaletteRole::Brand); }

// Multiplies the four channels of the theme colour, alpha included, and clamps each to 0..1. With
// a factor of 0.8 a channel of 0.5 becomes 0.4 and an opaque colour gets alpha 0.8; with 1.5 a
// channel of 0.8 stops at 1.0.
QColor scaledGreen(double factor)
{
    const QColor green = themeGreen();
    auto channel = [factor](float value) { return std::clamp(value * factor, 0.0, 1.0); };
    return QColor::fromRgbF(float(channel(green.redF())), float(channel(green.greenF())), float(channel(green.blueF())),
                            float(channel(green.alphaF())));
}

// The height is fixed at 45 and the width is the caller's. The button has no action yet:
// setupNavigationBar connects it and wraps it in a bar item.
QPushButton *barIconButton(QWidget *parent, const QImage &image, int width)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setFixedSize(width, 45);
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; background: transparent; }"));
    return button;
}

} // namespace

// ---- opening

QXOutingActiveDetailViewController::QXOutingActiveDetailViewController(std::unique_ptr<QXOutingDetailLogic> logic)
    : UIBaseTableViewController(nullptr), m_logic(std::move(logic))
{
    // Set at construction, so the flag is in place before an opener can push the screen.
    setHidesBottomBarWhenPushed(true);
}

QXOutingActiveDetailViewController *QXOutingActiveDetailViewController::initWithActivityID(qint64 activityId,
                                                                                          qint8 activitySource)
{
    return new QXOutingActiveDetailViewController(
        QXOutingDetailLogic::withActivityID(KorvaneIMSocketHandle::defaultHandler(),
                                            platform::NotificationCenter::defaultCenter(), activityId, activitySource));
}

// A missing or unreadable entry becomes 0, so a dictionary without "activitySource" opens the
// outing as source 0.
QXOutingActiveDetailViewController *QXOutingActiveDetailViewController::initWithPropertyDictionary(const QVariantMap &properties)
{
    return initWithActivityID(properties.value(QStringLiteral("activityId")).toLongLong(),
                              qint8(properties.value(QStringLiteral("activitySource")).toInt()));
}

// Starts with a record in hand, so the first reloadData in viewDidLoad can already draw it; the
// request to the server still follows.
QXOutingActiveDetailViewController *QXOutingActiveDetailViewController::initWithActivityInfo(const KRActivityInfoPtr &activityInfo)
{
    return new QXOutingActiveDetailViewController(std::make_unique<QXOutingDetailLogic>(
        KorvaneIMSocketHandle::defaultHandler(), platform::NotificationCenter::defaultCenter(), activityInfo));
}

// Takes just the ID and the source from the short record. The other fields come with the server's
// answer.
QXOutingActiveDetailViewController *QXOutingActiveDetailViewController::initWithActivityBaseInfo(const KRActivityBaseInfo &activity)
{
    return initWithActivityID(activity.activityID, activity.source);
}

// The observers registered in viewDidLoad capture this, so they must go before the object does.
// The report menu is created without a parent and may outlive the screen, hence its delegate is
// cleared.
QXOutingActiveDetailViewController::~QXOutingActiveDetailViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_reportMenu)
        m_reportMenu->setDelegate(nullptr);
}

double QXOutingActiveDetailViewController::previousScrollOffset() { return g_previousOffset; }

// The time used to choose the action buttons and to decide on the team consultation. m_clock
// replaces the system clock when it is set, which makes both decisions repeatable for a given
// moment.
QDateTime QXOutingActiveDetailViewController::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void QXOutingActiveDetailViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    m_isFirstAppear = true;
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, themeGreen());
    view()->setPalette(palette);

    TableView *table = tableView();
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(Palette::color(PaletteRole::PaperBar));
    // cellForRowAtIndexPath casts the dequeued cells with static_cast, without a check. Each
    // identifier must therefore be registered with the very class it is cast to there.
    table->registerClass(QXOutingLocationCell::kReuseIdentifier, [] { return new QXOutingLocationCell; });
    table->registerClass(QXOutingTrackCell::kReuseIdentifier, [] { return new QXOutingTrackCell; });
    table->registerClass(QXOutingMemberCell::kReuseIdentifier, [] { return new QXOutingMemberCell; });
    table->registerClass(QXOutingSampleCell::kReuseIdentifier, [] { return new QXOutingSampleCell; });
    // Same class as the plain title row, but the cell is given the other identifier, so it returns
    // to its own reuse pool.
    table->registerClass(kSignUpTitleIdentifier, [] { return new QXOutingSampleCell(TableViewCell::Style::Default, kSignUpTitleIdentifier); });
    table->registerClass(QXOutingNormalTextCell::kReuseIdentifier, [] { return new QXOutingNormalTextCell; });
    table->registerClass(QXRichStringCell::kReuseIdentifier, [] { return new QXRichStringCell; });
    table->registerClass(QXRichImageCell::kReuseIdentifier, [] { return new QXRichImageCell; });

    setupHeader();

    m_scrollTopButton = new QPushButton(view());
    m_scrollTopButton->setFlat(true);
    m_scrollTopButton->setFixedSize(40, 40);
    m_scrollTopButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::FeedScrollTop, 40))));
    m_scrollTopButton->setIconSize(QSize(40, 40));
    m_scrollTopButton->hide();
    connect(m_scrollTopButton, &QPushButton::clicked, this, [this] { scrollToTopButtonDidPressed(); });

    setupNavigationBar();

    // Redraws from the held record without a request. The action bar depends on the current time
    // and on the role, so it can be out of date after the app was in the background or the login
    // state changed.
    auto redraw = [this](const platform::Notification &) { reloadData(); };
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.observe<JoinedToNewTeamNote>(this, [this](const JoinedToNewTeamNote &) { reloadData(); });
    center.addObserver(this, kDidFinishLogBusinessHandleNote, nullptr, redraw);
    center.addObserver(this, platform::UIApplicationDidBecomeActiveNotification, nullptr, redraw);
    // The form stored a change of this outing. The store updated its own record in place,
    // which this screen may not hold (it keeps the record it loaded), so the screen's record
    // takes the stored fields too; its places row is then measured again.
    center.observe<OutingEditedNote>(this, [this](const OutingEditedNote &note) {
        const KRActivityInfoPtr &info = activityInfo();
        if (!info || note.activityID != info->activityID)
            return;
        // When the note carries the very object this screen holds, the fields are already current
        // and there is nothing to copy.
        if (note.activityInfo && note.activityInfo != info)
            info->copyPropertiesFromSourceObject(*note.activityInfo);
        // Must come before reloadData, because heightForRowAtIndexPath takes the height of the
        // places row from this layout.
        KRActivityInfoLayout::renewLayoutOf(info);
        reloadData();
    });

    // Draws what is held first, so a screen opened with a record shows it under the loading
    // overlay. Without a record, the header is left alone and no action bar is built.
    reloadData();
    reloadActivityInfoFromServerWithHud(true);
}

void QXOutingActiveDetailViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // The record may have been changed in place while another screen covered this one, so it is
    // drawn again before it becomes visible.
    reloadData();
}

void QXOutingActiveDetailViewController::viewDidAppear(bool animated)
{
    UIBaseTableViewController::viewDidAppear(animated);
    // Parses the description already held, without waiting for the server. setHtmlString ignores a
    // text it has already taken, so coming back to the screen does not parse it again.
    if (activityInfo())
        setHtmlString(activityInfo()->detailsDescription);
    // viewDidLoad has already sent the request for the first appearance. Later ones refresh
    // without asking for the overlay, and the flag is cleared just after this test for that
    // reason.
    if (!m_isFirstAppear)
        reloadActivityInfoFromServerWithHud(false);
    m_isFirstAppear = false;
}

void QXOutingActiveDetailViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    placeBars();
}

// Lays out the table and the views that float over it. It runs on each layout pass, after the
// action bar is rebuilt and when scrolling hides or shows that bar, and it skips views that do not
// exist yet.
void QXOutingActiveDetailViewController::placeBars()
{
    const int width = view()->width();
    const int height = view()->height();
    const int tableHeight = m_barHidden ? height : std::max(0, height - kActionBarHeight);
    tableView()->setGeometry(0, 0, width, tableHeight);
    if (m_actionBar) {
        // A hidden bar is moved just below the lower edge instead of being hidden or deleted, and
        // the table takes over its room.
        m_actionBar->setGeometry(0, m_barHidden ? height : height - kActionBarHeight, width, kActionBarHeight);
        m_actionBar->raise();
    }
    if (m_scrollTopButton) {
        // The button is 40 wide and high and keeps 25 from the right edge and from the table's
        // bottom. In a view 390 wide its x is 325, and it moves up or down with the table height
        // when the bar comes or goes.
        m_scrollTopButton->move(width - 25 - 40, tableHeight - 25 - 40);
        m_scrollTopButton->raise();
    }
    if (m_naviBar) {
        m_naviBar->setGeometry(0, 0, width, kNavigationBarHeight);
        m_naviBar->raise();
    }
}

void QXOutingActiveDetailViewController::setupNavigationBar()
{
    auto *bar = new CustomNavigationBar(QRect(0, 0, view()->width(), kNavigationBarHeight), view());
    bar->setNaviTintColor(Qt::white);
    // The bar item's callback is not a Qt connection tied to this object, so it needs its own
    // guard against a screen that is gone.
    QPointer<QXOutingActiveDetailViewController> self(this);
    auto *back = new platform::BarButtonItem(Icons::image(IconId::Back, 24, Qt::white), platform::BarButtonItem::Style::Plain,
                                             [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     GlobalConfig::dismissView(*self);
                                             },
                                             bar);
    bar->navigationItem()->setLeftBarButtonItem(back);

    m_reportButton = barIconButton(bar, Icons::image(IconId::FriendReport, 22, Qt::white), 30);
    m_shareButton = barIconButton(bar, Icons::image(IconId::Share, 22, Qt::white), 45);
    m_commentButton = barIconButton(bar, Icons::image(IconId::Comment, 22, Qt::white), 45);
    m_praiseButton = barIconButton(bar, Icons::image(IconId::Praise, 22, Qt::white), 45);
    // These two show a number next to the icon, so they get a width of 58 instead of 45. The "0"
    // stands until refreshCounters reads the record.
    for (QPushButton *counter : {m_commentButton.data(), m_praiseButton.data()}) {
        counter->setText(QStringLiteral("0"));
        counter->setFixedWidth(58);
    }
    connect(m_reportButton, &QPushButton::clicked, this, [this] { reportButtonDidPressed(); });
    connect(m_shareButton, &QPushButton::clicked, this, [this] { shareButtonDidPressed(); });
    connect(m_commentButton, &QPushButton::clicked, this, [this] { commandButtonDidPressed(); });
    connect(m_praiseButton, &QPushButton::clicked, this, [this] { favoriteButtonDidPressed(); });
    // From the right edge: report, share, comment, praise.
    bar->navigationItem()->setRightBarButtonItems({new platform::BarButtonItem(m_reportButton, bar),
                                                   new platform::BarButtonItem(m_shareButton, bar),
                                                   new platform::BarButtonItem(m_commentButton, bar),
                                                   new platform::BarButtonItem(m_praiseButton, bar)});
    // Starts transparent so that the header shows through. scrollViewDidScroll turns it opaque
    // once the content has moved more than 10 from its top.
    bar->setBarAlpha(0);
    m_naviBar = bar;
    bar->raise();
}

void QXOutingActiveDetailViewController::setupHeader()
{
    auto *header = new QXOutingActiveDetailHeaderView;
    header->resize(view()->width(), header->preferredHeight());
    QPointer<QXOutingActiveDetailViewController> self(this);
    // A tap on the header opens the first track. openTrack checks the index, so an outing without
    // tracks does nothing here.
    header->setHeaderDidHandleTap([self] {
        if (self)
            self->openTrack(0);
    });
    header->setUserProfileButtonDidPressed([self] {
        if (self)
            self->openPublisher();
    });
    // The table must be given the header again to take up its new height. The comparison skips
    // this when the height is unchanged, and the null test covers a signal sent before
    // m_headerView is set below.
    connect(header, &QXOutingActiveDetailHeaderView::titleHeightChanged, this, [this] {
        if (!m_headerView)
            return;
        const int height = m_headerView->preferredHeight();
        if (height != m_headerView->height()) {
            m_headerView->resize(tableView()->width(), height);
            tableView()->setTableHeaderView(m_headerView);
        }
    });
    m_headerView = header;
    tableView()->setTableHeaderView(header);
}

// ---- the record

void QXOutingActiveDetailViewController::setActivityInfo(const KRActivityInfoPtr &activityInfo)
{
    if (m_logic->setActivityInfo(activityInfo))
        reloadData();
}

// Updates the bar's icons and numbers alone, so a praise can call it without rebuilding the table.
// Without a record it shows zeros and leaves the report button visible; the publisher does not get
// a button to report their own outing. Testing the praise button is enough, since
// setupNavigationBar creates the three buttons together.
void QXOutingActiveDetailViewController::refreshCounters()
{
    const KRActivityInfoPtr &info = activityInfo();
    if (!m_praiseButton)
        return;
    const bool praised = info && info->everPrised;
    m_praiseButton->setText(QString::number(info ? info->priseNum : 0));
    m_praiseButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(praised ? IconId::Praised : IconId::Praise, 22, Qt::white))));
    m_commentButton->setText(QString::number(info ? info->commentNum : 0));
    m_reportButton->setVisible(!(info && info->myRole == KRActivityRolePublisher));
}

// Draws the held record everywhere: counters, header, table and action bar. Before the view is
// loaded it does nothing, so a record can be set on a screen not yet shown; viewDidLoad draws it
// later. It sends no request.
void QXOutingActiveDetailViewController::reloadData()
{
    if (!isViewLoaded())
        return;
    refreshCounters();
    if (m_headerView && activityInfo())
        m_headerView->setActivityInfo(activityInfo());
    tableView()->reloadData();
    rebuildActionBar();
}

QList<QPushButton *> QXOutingActiveDetailViewController::actionButtons() const
{
    return m_actionBar ? m_actionBar->findChildren<QPushButton *>() : QList<QPushButton *>{};
}

// Builds the bar anew on each redraw, since the choice of buttons depends on the record and on the
// time. The old bar goes by deleteLater, so a button that is still handling its click is not
// destroyed under it.
void QXOutingActiveDetailViewController::rebuildActionBar()
{
    if (m_actionBar)
        m_actionBar->deleteLater();
    // Cleared before the early returns below, so that placeBars and actionButtons find no bar
    // instead of the one about to be deleted.
    m_actionBar = nullptr;
    const KRActivityInfoPtr &info = activityInfo();
    if (!info)
        return;
    auto *bar = new QWidget(view());
    bar->setObjectName(QStringLiteral("outingActionBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    using Action = QXOutingDetailLogic::Action;
    for (const QXOutingDetailLogic::BarButton &choice : QXOutingDetailLogic::actionBarFor(*info, now())) {
        auto *button = new QPushButton(choice.title, bar);
        button->setFlat(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // A grey choice ignores its green factor. The colour is written with its alpha, because
        // scaledGreen scales that channel too.
        const QColor background = choice.grey ? Palette::color(PaletteRole::DisabledText) : scaledGreen(choice.greenFactor);
        button->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; font-size: %1; background: %2; }")
                                  .arg(KitStyle::cssFontSize(FontRole::Title))
                                  .arg(background.name(QColor::HexArgb)));
        // A choice without an action is a label: it keeps its title and colour but cannot be
        // pressed, and none of the branches below connects it.
        button->setEnabled(choice.action != Action::None);
        if (choice.action == Action::Join)
            connect(button, &QPushButton::clicked, this, [this] { joinInButtonDidPressed(); });
        else if (choice.action == Action::Quit)
            connect(button, &QPushButton::clicked, this, [this] { outActivityButtonDidPressed(); });
        else if (choice.action == Action::CancelSignUp)
            connect(button, &QPushButton::clicked, this, [this] { cancelJoinActivityButtonDidPressed(); });
        else if (choice.action == Action::Edit)
            connect(button, &QPushButton::clicked, this, [this] { editActivityButtonDidPressed(); });
        else if (choice.action == Action::MemberManagement)
            connect(button, &QPushButton::clicked, this, [this] { memberManageButtonDidPressed(); });
        row->addWidget(button);
    }
    // With no choices there is no bar at all. The widget can be deleted at once here, as it has
    // not been shown and m_actionBar does not point to it yet.
    if (row->count() == 0) {
        delete bar;
        return;
    }
    m_actionBar = bar;
    // A child widget added to a parent that is already visible stays hidden until it is shown
    // explicitly.
    bar->show();
    placeBars();
}

// ---- loading

void QXOutingActiveDetailViewController::reloadActivityInfoFromServerWithHud(bool hud)
{
    // Without a network the request is not sent. A record already on screen stays there without a
    // message; the message appears just when there is nothing to show.
    InternetReachability reachability;
    if (reachability.currentReachabilityStatus() == InternetReachability::NotReachable) {
        if (!activityInfo())
            ViewProgress::showMessage(view(), text("网络连接失败"));
        return;
    }
    // A load cancels the one pending, which is never answered: when that one showed the
    // overlay, this one ends it.
    const bool overlay = !activityInfo() || hud || m_loadOverlayShown;
    // Starts the overlay once for a chain of loads. If a load with the overlay is still out when
    // viewDidAppear asks for a silent one, overlay is true through m_loadOverlayShown, no second
    // overlay starts, and the answer to the silent load ends the first.
    if (overlay && !m_loadOverlayShown)
        ViewProgress::startLoading(view());
    m_loadOverlayShown = overlay;
    QPointer<QXOutingActiveDetailViewController> self(this);
    m_logic->reloadFromServer([self, overlay](bool success, const QString &failureText) {
        if (!self)
            return;
        if (overlay)
            self->m_loadOverlayShown = false;
        // A failed silent load changes nothing and says nothing, and the old record stays on
        // screen. One that showed the overlay removes it and gives the reason.
        if (!success) {
            if (overlay) {
                ViewProgress::stopLoadingAnimated(self->view(), false);
                ViewProgress::showMessage(self->view(), failureText, 1.0);
            }
            return;
        }
        if (overlay)
            ViewProgress::stopLoading(self->view());
        // The team is requested on each successful load, and its answer redraws the screen again.
        // The lines below dereference the record, so they rely on the logic holding one after a
        // success.
        self->loadOutingTeam();
        self->reloadData();
        self->setHtmlString(self->activityInfo()->detailsDescription);
    });
}

void QXOutingActiveDetailViewController::loadOutingTeam()
{
    const KRActivityInfoPtr &info = activityInfo();
    // An outing without a positive team ID has no team to ask for. The team held so far is left as
    // it is.
    if (!info || info->zteamId <= 0)
        return;
    QPointer<QXOutingActiveDetailViewController> self(this);
    KorvaIMTeamInfo::TempTeamInfoWithID(info->zteamId, [self](const KorvaIMTeamInfoPtr &team) {
        // Moves the answer to the main thread before widgets and the contact store are touched,
        // and tests the screen there, at the moment of use. A failed request leaves the previous
        // team in place.
        Dispatch::runOnMain([self, team] {
            if (!self || !team)
                return;
            ContactMananger::manager()->saveTeamInfo(team);
            self->setOutingTeamInfo(team);
        });
    });
}

void QXOutingActiveDetailViewController::setOutingTeamInfo(const KorvaIMTeamInfoPtr &team)
{
    // The full redraw is needed because the sign-up title row takes its text from the team's role.
    m_outingTeamInfo = team;
    reloadData();
}

// ---- description

void QXOutingActiveDetailViewController::setHtmlString(const QString &html)
{
    // Appearances and loads pass the same description again and again. Stopping here keeps the
    // parsed pieces and avoids another parse with its image downloads.
    if (html == m_htmlString)
        return;
    m_htmlString = html;
    // A new description replaces the pending parse and its downloads.
    if (m_parse)
        m_parse->deleteLater();
    // The pieces are laid out for the table's width less 30: a table 375 wide gives 345. The lower
    // bound keeps a table that has no width yet from giving a negative number.
    const double width = std::max(0, tableView()->width() - 30);
    QPointer<QXOutingActiveDetailViewController> self(this);
    m_parse = HtmlRichText::paserHtmlStringInRenderMaxWidth(
        html, float(width), this, [self, width, html](QTextDocument *document, const QList<QXRichModelImagePtr> &pieces) {
            // m_htmlString was set before the parse began, so an answer for an earlier description
            // no longer matches and is dropped.
            if (!self || self->m_htmlString != html)
                return;
            // Pairs the images with their places in the text, then cuts the document at them, so
            // that text and images become separate rows in reading order.
            self->setRichStrings(AttributedStringHtml::separateByImageWidth(
                document, width, AttributedStringHtml::attachesInDocumentOrder(html, pieces)));
        });
    // An empty description removes the old rows at once instead of waiting for the parser.
    if (html.isEmpty())
        setRichStrings({});
}

void QXOutingActiveDetailViewController::setRichStrings(const QList<std::shared_ptr<QXRichModel>> &pieces)
{
    // The list holds shared pointers, so this compares objects, not their content. It mainly
    // catches an empty list set over an empty one; a fresh parse brings new objects and passes.
    if (pieces == m_richStrings)
        return;
    m_richStrings = pieces;
    // Reloads this section alone, so the other rows are not rebuilt when the text arrives. It must
    // follow the assignment, because the table asks for the row count again.
    tableView()->reloadSections({Description});
}

// ---- table

int QXOutingActiveDetailViewController::numberOfSectionsInTableView(TableView *) { return SectionCount; }

// Row 0 is the title in each section but the places, so content row n stands for item n - 1. The
// description keeps its title even without pieces: three pieces give four rows, none gives one.
// The cost section disappears entirely when the logic reports no costs.
int QXOutingActiveDetailViewController::numberOfRowsInSection(TableView *, int section)
{
    switch (section) {
    case Places: return 1;
    case Tracks: return m_logic->trackRowCount();
    case SignUp: return 2;
    case Cost: return m_logic->hasCostSection() ? 2 : 0;
    case Description: return int(m_richStrings.size()) + 1;
    default: return 0;
    }
}

// Fills a reused cell for the row and then gives it a background by its place in the section. The
// branches must match those in heightForRowAtIndexPath, which measures the same content.
TableViewCell *QXOutingActiveDetailViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath)
{
    const KRActivityInfoPtr &info = activityInfo();
    QXOutingBaseCell *cell = nullptr;
    // Sets the text format, detail, selection style and arrow action afresh, because a reused cell
    // still carries those of its last row. Callers that need something else change it afterwards.
    auto titleRow = [&](IconId icon, const QString &title, const QString &identifier = QXOutingSampleCell::kReuseIdentifier) {
        auto *sample = static_cast<QXOutingSampleCell *>(table->dequeueReusableCellWithIdentifier(identifier));
        sample->iconImageView()->setImage(Icons::image(icon, 20, themeGreen()));
        sample->titleLabel()->setTextFormat(Qt::PlainText);
        sample->titleLabel()->setText(title);
        sample->detailLabel()->setText(QString());
        QColor detailColor = themeGreen();
        detailColor.setAlphaF(0.6f);
        sample->detailLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(detailColor.name(QColor::HexArgb)));
        sample->setSelectionStyle(TableViewCell::SelectionStyle::None);
        sample->setArrowButtonAction({});
        return sample;
    };

    // The count is used just to find the last row for the background. Two fits the sign-up and
    // cost sections, and the single places row is caught by the test for row 0 first; the other
    // sections set their own.
    int rows = 2;
    switch (indexPath.section) {
    case Places: {
        auto *place = static_cast<QXOutingLocationCell *>(table->dequeueReusableCellWithIdentifier(QXOutingLocationCell::kReuseIdentifier));
        place->setActivityInfo(info);
        // The button's "tag" property is the index of the gathering site. A button without one
        // passes -1, which navigateButtonDidPressed rejects.
        place->setNavigateTarget(this, [this](QAbstractButton *button) { navigateButtonDidPressed(button->property("tag").isValid() ? button->property("tag").toInt() : -1); });
        cell = place;
        break;
    }
    case Tracks:
        rows = m_logic->trackRowCount();
        if (indexPath.row == 0) {
            cell = titleRow(IconId::TrackSmall, text("活动轨迹"));
        } else {
            auto *track = static_cast<QXOutingTrackCell *>(table->dequeueReusableCellWithIdentifier(QXOutingTrackCell::kReuseIdentifier));
            // Track rows follow the title, so row 3 shows trackInfos entry 2. value() gives a null
            // pointer for an index out of range where at() would not allow it.
            track->setTrackInfo(info->trackInfos.value(indexPath.row - 1));
            // The first track has the title row directly above it and needs no line between them.
            track->seperateline()->setVisible(indexPath.row != 1);
            cell = track;
        }
        break;
    case SignUp:
        if (indexPath.row == 0) {
            QXOutingSampleCell *sample = titleRow(IconId::DiscoverBandMembers, text("报名进度"), kSignUpTitleIdentifier);
            sample->setSelectionStyle(TableViewCell::SelectionStyle::Default);
            // For source 0 the row shows the user's standing with the outing's team and an arrow
            // to its chat. For other sources the image is cleared, since a reused cell may still
            // have it.
            if (info && info->source == 0) {
                const bool known = bool(m_outingTeamInfo);
                // Until the team's own record has arrived, the contact store is asked whether the
                // user has joined. Once it is known, its role decides and this stays false.
                const bool joined = !known && info->zteamId > 0 && ContactMananger::manager()->isTeamOfIdHasBennJoined(info->zteamId);
                sample->detailLabel()->setText(QXOutingDetailLogic::signUpDetailText(
                    *info, known, known ? m_outingTeamInfo->teamInfoExt.role : qint8(0), joined));
                sample->arrowButton()->setImage(Icons::image(IconId::TeamLoadMessage, 22, themeGreen()), KRButton::Normal);
                sample->setArrowButtonAction([this](QAbstractButton *) { signUpTitleRowDidSelect(); });
            } else {
                sample->arrowButton()->setImage(QImage(), KRButton::Normal);
            }
            cell = sample;
        } else {
            auto *members = static_cast<QXOutingMemberCell *>(table->dequeueReusableCellWithIdentifier(QXOutingMemberCell::kReuseIdentifier));
            members->setActivityInfo(info);
            cell = members;
        }
        break;
    case Cost:
        if (indexPath.row == 0) {
            cell = titleRow(IconId::CommentScore, text("费用明细"));
        } else {
            // The local variable hides the text() lookup in this block, so a localized string
            // cannot be fetched here by that name. The fee record is read without a test, on the
            // strength of hasCostSection having given the section its rows.
            auto *text = static_cast<QXOutingNormalTextCell *>(table->dequeueReusableCellWithIdentifier(QXOutingNormalTextCell::kReuseIdentifier));
            text->setText(info->activityFeeInfo->feeDetail);
            cell = text;
        }
        break;
    default: {
        rows = int(m_richStrings.size()) + 1;
        if (indexPath.row == 0) {
            QXOutingSampleCell *sample = titleRow(IconId::DiscoverComment, QString());
            const QString fee = info ? QXOutingDetailLogic::feeText(info->activtyFee) : QString();
            // The title is HTML, so the inserted strings are escaped. arg() fills the lowest
            // numbered marker first, so the calls go size, text, colour although the colour comes
            // first in the string.
            QString title = QStringLiteral("<span style=\"color:%3; font-size:%1;\">%2</span>")
                                .arg(KitStyle::cssFontSize(FontRole::Title))
                                .arg(text("活动介绍—总费用:").toHtmlEscaped()).arg(Palette::css(PaletteRole::TextDarkGrey));
            if (!fee.isEmpty())
                title += QStringLiteral("<span style=\"color:%3; font-size:%1;\">%2</span>").arg(KitStyle::cssFontSize(FontRole::Title)).arg(fee.toHtmlEscaped()).arg(Palette::css(OutingsStyle::feeText()));
            // titleRow has set plain text, which would show the tags themselves, so the format is
            // switched for this title.
            sample->titleLabel()->setTextFormat(Qt::RichText);
            sample->titleLabel()->setText(title);
            cell = sample;
            break;
        }
        // at() does not tolerate an index out of range. It holds because the row count comes from
        // m_richStrings and setRichStrings reloads the section after each change.
        const auto &piece = m_richStrings.at(indexPath.row - 1);
        if (auto image = std::dynamic_pointer_cast<QXRichModelImage>(piece)) {
            auto *imageCell = static_cast<QXRichImageCell *>(table->dequeueReusableCellWithIdentifier(QXRichImageCell::kReuseIdentifier));
            imageCell->setImageAttach(image);
            cell = imageCell;
        } else {
            auto *textCell = static_cast<QXRichStringCell *>(table->dequeueReusableCellWithIdentifier(QXRichStringCell::kReuseIdentifier));
            textCell->setRichObj(piece);
            cell = textCell;
        }
        break;
    }
    }
    cell->layoutConstraints();
    // Row 0 is tested first, so a section with a single row counts as First, not Last. With four
    // rows, row 0 is First, rows 1 and 2 are Middle and row 3 is Last.
    cell->setBackgroundStyle(indexPath.row == 0 ? QXOutingBaseCell::First
                             : indexPath.row == rows - 1 ? QXOutingBaseCell::Last
                                                         : QXOutingBaseCell::Middle);
    return cell;
}

// Heights are measured from the record and the table's width, without the cell. A change to what a
// cell shows must be matched here, or its content will no longer fit the row.
double QXOutingActiveDetailViewController::heightForRowAtIndexPath(TableView *table, const IndexPath &indexPath)
{
    const KRActivityInfoPtr &info = activityInfo();
    switch (indexPath.section) {
    case Places: {
        const KRActivityInfoLayoutPtr layout = KRActivityInfoLayout::layoutOf(info);
        // Without a layout, as may be the case before a record is loaded, the places row exists
        // but takes no height.
        return layout ? layout->contentHeight() : 0;
    }
    case Tracks:
        if (indexPath.row == 0)
            return kTitleRowHeight;
        return QXOutingTrackCell::cellHeightForTrackTitle(info->trackInfos.value(indexPath.row - 1)
                                                              ? info->trackInfos.value(indexPath.row - 1)->trackName
                                                              : QString(),
                                                          table->width());
    case SignUp: return indexPath.row == 0 ? kTitleRowHeight : kMemberRowHeight;
    case Cost:
        return indexPath.row == 0 ? kTitleRowHeight
                                  : QXOutingNormalTextCell::rowHeight(info->activityFeeInfo->feeDetail, table->width());
    default: {
        if (indexPath.row == 0)
            return kTitleRowHeight;
        const auto &piece = m_richStrings.at(indexPath.row - 1);
        if (auto image = std::dynamic_pointer_cast<QXRichModelImage>(piece))
            return QXRichImageCell::rowHeight(*image);
        return QXRichStringCell::rowHeight(*piece);
    }
    }
}

double QXOutingActiveDetailViewController::heightForHeaderInSection(TableView *, int) { return 0; }

double QXOutingActiveDetailViewController::heightForFooterInSection(TableView *, int section)
{
    // The gap of 10 goes below sections that have rows, so an absent cost section does not leave a
    // double gap. Passing a null table works because numberOfRowsInSection does not use it.
    return numberOfRowsInSection(nullptr, section) > 0 ? 10 : 0;
}

// Tracks open by row less one, the sign-up title leads to the team chat and the row below it to
// the list of members. Other rows are deselected and do nothing more.
void QXOutingActiveDetailViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == Tracks && indexPath.row >= 1)
        openTrack(indexPath.row - 1);
    else if (indexPath.section == SignUp && indexPath.row == 0)
        signUpTitleRowDidSelect();
    else if (indexPath.section == SignUp && indexPath.row == 1 && activityInfo())
        OutingsRoutes::shared().openOutingSignUpList(this, activityInfo());
}

// Drives the floating views from the scroll position and direction. While the user scrolls down
// through the body, the action bar and the button to the top are out of the way; scrolling up or
// coming near the end brings the bar back.
void QXOutingActiveDetailViewController::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewDidScroll(scrollView);
    const double offset = scrollView->contentOffset().y();
    const double previous = g_previousOffset;
    const double visible = scrollView->height();
    // The last 100 before the end do not count as body. With content 2000 high in a view of 700
    // the limit is 1200: going down from 300 to 400 hides the bar, and going down past 1200 shows
    // it again.
    const double endLimit = scrollView->contentSize().height() - visible - 100;
    const bool downInBody = offset >= previous && offset <= endLimit;

    // Except while going down in the body, the button appears once at least one full view height
    // has been scrolled: in a view of 700, at offset 700 but not at 699.
    if (m_scrollTopButton)
        m_scrollTopButton->setVisible(downInBody ? false : offset >= visible);
    // At rest at the top the offset is minus the inset, so their sum is the distance scrolled.
    // With an inset of 20, offset -20 gives 0 and a clear bar, and offset -5 gives 15 and an
    // opaque one.
    if (m_naviBar)
        m_naviBar->setBarAlpha(offset + scrollView->contentInset().top() > 10 ? 1.0f : 0.0f);
    if (m_headerView)
        m_headerView->headerViewDidScroll(offset, scrollView->contentInset().top());
    // Offsets of 0 and below keep the bar, so it is present at the top and while the content is
    // pulled down.
    const bool hideBar = downInBody && offset > 0;
    // placeBars changes the table's height, so it runs on a change of state, not on each scroll
    // step.
    if (hideBar != m_barHidden) {
        m_barHidden = hideBar;
        placeBars();
    }
    g_previousOffset = offset;
}

void QXOutingActiveDetailViewController::scrollToTopButtonDidPressed()
{
    // The top of the content lies at minus the inset: with an inset of 20 the target is -20, and 0
    // would leave the first 20 out of view.
    tableView()->setContentOffset(QPointF(0, -tableView()->contentInset().top()), true);
}

// ---- actions

bool QXOutingActiveDetailViewController::checkLoginState()
{
    // Answers at once: without a login it returns false while the alert is still up. The action
    // that asked is dropped, not resumed after the login, so the user has to tap again.
    if (AccountManager::hasLoggedIn())
        return true;
    LoginManager::showUnLoggedAlert(text("需要登录之后才可以进行此操作"), [](bool yes) {
        if (yes)
            AccountRoutes::shared().openLogin();
    });
    return false;
}

void QXOutingActiveDetailViewController::joinInButtonDidPressed()
{
    if (!checkLoginState() || !activityInfo())
        return;
    auto *flow = new QXOutingApplyToJoinActivityViewController(activityInfo());
    QPointer<QXOutingActiveDetailViewController> self(this);
    // The sign-up flow reports back through this callback, possibly after the detail has gone,
    // hence the guard.
    flow->setJoinActivityFinished([self](const QList<std::shared_ptr<QXProductInfo>> &products) {
        if (self)
            self->joinActivityFinished(products);
    });
    presentViewController(flow, true);
}

void QXOutingActiveDetailViewController::joinActivityFinished(const QList<std::shared_ptr<QXProductInfo>> &products)
{
    QPointer<QXOutingActiveDetailViewController> self(this);
    // After the flow has gone, so the card lands on the detail.
    Dispatch::after(kRecommendedProductsDelay, [self, products] {
        if (!self)
            return;
        if (!products.isEmpty())
            ShopRoutes::shared().showRecommendedProducts(self, products);
        // Runs with or without products, since the sign-up has changed the user's role and the
        // action bar has to follow the server's record.
        self->reloadActivityInfoFromServerWithHud(true);
    }, this);
}

void QXOutingActiveDetailViewController::cancelJoinActivityButtonDidPressed()
{
    if (!checkLoginState())
        return;
    QPointer<QXOutingActiveDetailViewController> self(this);
    // Index 1 is the confirming button; index 0 cancels. Cancelling a sign-up and quitting the
    // outing send the same request and differ in the question asked.
    UIAlertViewUtility::showAlert(text("确定要取消报名？"), QString(), text("取消"), text("确定"), [self](int index) {
        if (self && index == 1)
            self->sendQuitWithOverlay();
    });
}

void QXOutingActiveDetailViewController::editActivityButtonDidPressed()
{
    if (!checkLoginState() || !activityInfo())
        return;
    // The edit form gives no result here. Its change comes back as an OutingEditedNote, handled in
    // viewDidLoad.
    OutingsRoutes::shared().openOutingEdit(this, activityInfo());
}

void QXOutingActiveDetailViewController::memberManageButtonDidPressed()
{
    if (!checkLoginState() || !activityInfo())
        return;
    OutingsRoutes::shared().openOutingMembers(this, activityInfo());
}

void QXOutingActiveDetailViewController::outActivityButtonDidPressed()
{
    if (!checkLoginState())
        return;
    QPointer<QXOutingActiveDetailViewController> self(this);
    UIAlertViewUtility::showAlert(text("确定要退出活动？"), text("退出活动后，您将被移出活动队伍"), text("取消"), text("确定"),
                                  [self](int index) {
                                      if (self && index == 1)
                                          self->sendQuitWithOverlay();
                                  });
}

void QXOutingActiveDetailViewController::sendQuitWithOverlay()
{
    ViewProgress::startLoading(view());
    QPointer<QXOutingActiveDetailViewController> self(this);
    // No answer at all: the overlay goes after 6 s and the role stays.
    Dispatch::after(6, [self] {
        if (self)
            ViewProgress::stopLoading(self->view());
    }, this);
    // The timer above removes the overlay but does not withdraw the request, so an answer after
    // more than 6 s is still shown. The role held before the request goes along because resultText
    // words the result by it.
    m_logic->sendQuit([self](qint32 code, const QString &text, qint8 roleBefore) {
        if (self)
            self->showQuitReply(code, text, roleBefore);
    });
}

// Ends the overlay, shows the result, offers the account binding if the code asks for it, and
// redraws on success. An empty result text means no alert.
void QXOutingActiveDetailViewController::showQuitReply(qint32 code, const QString &text, qint8 roleBefore)
{
    ViewProgress::stopLoadingAnimated(view(), false);
    const QString shown = QXOutingDetailLogic::resultText(code, text, roleBefore);
    platform::AlertController *alert = shown.isEmpty() ? nullptr : UIAlertViewUtility::showMsg(shown);
    if (code == QXOutingDetailLogic::kNeedsPartnerAccountCode) {
        // The offer to bind comes once the text has been read.
        QPointer<QXOutingActiveDetailViewController> self(this);
        auto offer = [self] {
            if (!self)
                return;
            // The parameter named text hides the lookup function in this method, so the function
            // is called by its full name.
            UIAlertViewUtility::showYesOrNoWithMsg(platform::keytext::text("本活动需要绑定栖原账号"), [self](int index) {
                if (self && index == 1)
                    AccountRoutes::shared().presentPartnerBinding(self);
            });
        };
        // With an alert on screen the offer waits until it is dismissed, so the two do not
        // overlap. Without one it comes at once.
        if (alert)
            UIAlertViewUtility::setSelectionBlock(alert, [offer](int) { offer(); });
        else
            offer();
    }
    // Redraws from the held record without a new request; after a refusal nothing has changed and
    // the buttons stay.
    if (code == 0)
        reloadData();
}

void QXOutingActiveDetailViewController::favoriteButtonDidPressed()
{
    if (!checkLoginState())
        return;
    QPointer<QXOutingActiveDetailViewController> self(this);
    // A refusal shows its text, if there is one, and leaves the counters alone. On success the
    // counters are read from the record again; the table shows nothing of the praise and is not
    // reloaded.
    m_logic->sendPraise([self](qint32 code, const QString &text) {
        if (!self)
            return;
        if (code != 0) {
            const QString shown = QXOutingDetailLogic::resultText(code, text, KRActivityRoleNone);
            if (!shown.isEmpty())
                UIAlertViewUtility::showMsg(shown);
            return;
        }
        UIAlertViewUtility::showMsg(platform::keytext::text("点赞成功"));
        self->refreshCounters();
    });
}

void QXOutingActiveDetailViewController::commandButtonDidPressed()
{
    if (!checkLoginState())
        return;
    // Uses the ID and source kept by the logic, so the comments can be opened before the record
    // has loaded.
    OutingsRoutes::shared().openOutingComments(this, m_logic->outingId(), m_logic->outingSource());
}

void QXOutingActiveDetailViewController::shareButtonDidPressed()
{
    const KRActivityInfoPtr &info = activityInfo();
    // One share screen from here at a time: a second tap while it is up opens nothing.
    if (!info || info->activityID == 0 || info->activityName.isEmpty() || m_activityShareVC)
        return;
    // The route does not return the screen it opens, so it is found by comparing the top of the
    // navigation stack before and after the call. If nothing was pushed, m_activityShareVC stays
    // unset and the next tap tries again.
    platform::NavigationController *navigation = navigationController();
    platform::ViewController *before = navigation ? navigation->topViewController() : nullptr;
    OutingsRoutes::shared().openOutingShare(this, info, false);
    platform::ViewController *after = navigation ? navigation->topViewController() : nullptr;
    if (after && after != before && after != this)
        m_activityShareVC = after;
}

void QXOutingActiveDetailViewController::reportButtonDidPressed()
{
    if (!checkLoginState())
        return;
    // A second tap replaces the earlier menu instead of adding another.
    if (m_reportMenu)
        m_reportMenu->deleteLater();
    auto *menu = new FloatingMenuView;
    FloatingMenuItem item(text("举报"), QStringLiteral("report"));
    item.menuId = 1;
    menu->setMenuItems({item});
    menu->setMenuWidth(130);
    menu->setPercentOfTriangle(0.78f);
    menu->setDelegate(this);
    m_reportMenu = menu;
    // The point lies 140 from the right edge, just below the navigation bar: x is 250 in a view
    // 390 wide. The menu is placed in the window, so the point is converted from the view's
    // coordinates.
    menu->showInWindowAtPoint(view()->mapToGlobal(QPointF(view()->width() - 140, kNavigationBarHeight)));
}

void QXOutingActiveDetailViewController::didSelecteIndex(FloatingMenuView *, qint64 index)
{
    // The menu has a single item, so its index 0 is the one to handle.
    if (index != 0)
        return;
    const KRActivityInfoPtr &info = activityInfo();
    FeedbackRoutes::ReportTarget target;
    // The record may not be there yet. The report then goes out with user 0, while the outing's ID
    // comes from the logic and does not need the record.
    target.userId = info && info->createrInfo ? info->createrInfo->uid : 0;
    target.targetId = m_logic->outingId();
    target.targetType = QXOutingDetailLogic::kOutingReportType;
    FeedbackRoutes::shared().presentReport(this, target);
}

// The tag is an index into gatherSites; a negative one, one past the end or an empty entry is
// ignored. Both ends of the route are checked before the chooser opens, with a message for the one
// that is missing.
void QXOutingActiveDetailViewController::navigateButtonDidPressed(int tag)
{
    const KRActivityInfoPtr &info = activityInfo();
    if (!info || tag < 0 || tag >= info->gatherSites.size() || !info->gatherSites.at(tag))
        return;
    const platform::LocationCoordinate2D site = info->gatherSites.at(tag)->gatherCoordinate();
    // Exactly 0,0 stands for a site without coordinates. One coordinate being 0 is still accepted,
    // as on the equator.
    if (site.latitude == 0 && site.longitude == 0) {
        UIAlertViewUtility::showMsg(text("集合点经纬度为空，无法导航"));
        return;
    }
    KRUserLocation *user = KRLocationService::sharedService().userLocation();
    // Having no location yet is treated like 0,0, so one test covers both cases.
    const platform::LocationCoordinate2D here = user ? user->coordinate() : platform::LocationCoordinate2D{};
    if (here.latitude == 0 && here.longitude == 0) {
        UIAlertViewUtility::showMsg(text("不能确定您的位置，无法导航"));
        return;
    }
    NavigationRoutes::shared().openNavigationChooser(this, site);
}

// Serves the header, which passes 0, and the track rows, which pass their row less one. The index
// is checked here, so callers need not know how many tracks there are.
void QXOutingActiveDetailViewController::openTrack(int index)
{
    const KRActivityInfoPtr &info = activityInfo();
    if (!info || index < 0 || index >= info->trackInfos.size() || !info->trackInfos.at(index))
        return;
    TracksRoutes::shared().openCloudTrack(this, info->trackInfos.at(index)->trackID);
}

// The source decides which identity counts: source 0 needs a positive numeric uid, source 1 a
// non-empty uidString. Without the matching one the tap does nothing.
void QXOutingActiveDetailViewController::openPublisher()
{
    const KRActivityInfoPtr &info = activityInfo();
    if (!info || !info->createrInfo)
        return;
    if (info->source == 0 && info->createrInfo->uid > 0)
        ProfileRoutes::shared().openUserHomeWithUser(this, info->createrInfo);
    else if (info->source == 1 && !info->createrInfo->uidString.isEmpty())
        ProfileRoutes::shared().openPartnerUserHome(this, info->createrInfo->uidString);
}

// A negative role means the user is not in the team and gets the consultation instead of the
// member's chat. The team must not be null; both callers check it first.
void QXOutingActiveDetailViewController::openTeamChat(const KorvaIMTeamInfoPtr &team)
{
    if (team->teamInfoExt.role < 0)
        MessagingRoutes::shared().openOutingConsultation(this, team);
    else
        MessagingRoutes::shared().openChat(navigationController(), team);
}

void QXOutingActiveDetailViewController::signUpTitleRowDidSelect()
{
    const KRActivityInfoPtr &info = activityInfo();
    if (!info)
        return;
    const bool known = bool(m_outingTeamInfo);
    // The role is passed as 0 while the team is unknown, so the known flag must go along to tell
    // that from a real role of 0. The decision is made by the logic; this method just carries it
    // out.
    const auto decision = QXOutingDetailLogic::consultationFor(
        *info, AccountManager::hasLoggedIn(), known, known ? m_outingTeamInfo->teamInfoExt.role : qint8(0),
        known && m_outingTeamInfo->teamInfoExt.isAdvisory, now());
    using Consultation = QXOutingDetailLogic::Consultation;
    QPointer<QXOutingActiveDetailViewController> self(this);
    switch (decision.kind) {
    case Consultation::None: return;
    // Called for its login prompt; the result does not matter here.
    case Consultation::NeedsLogin: checkLoginState(); return;
    case Consultation::Over: UIAlertViewUtility::showMsg(decision.text); return;
    case Consultation::OpenChat:
        // A team already loaded opens at once. Otherwise it is fetched under an overlay, kept for
        // the next tap, and the row is redrawn with its role.
        if (m_outingTeamInfo) {
            openTeamChat(m_outingTeamInfo);
            return;
        }
        ViewProgress::startLoading(view());
        KorvaIMTeamInfo::TempTeamInfoWithID(info->zteamId, [self](const KorvaIMTeamInfoPtr &team) {
            Dispatch::runOnMain([self, team] {
                if (!self)
                    return;
                ViewProgress::stopLoading(self->view());
                if (!team) {
                    UIAlertViewUtility::showMsg(text("获取咨询队伍信息失败"));
                    return;
                }
                ContactMananger::manager()->saveTeamInfo(team);
                self->m_outingTeamInfo = team;
                self->openTeamChat(team);
                self->reloadData();
            });
        });
        return;
    case Consultation::AskToApply: {
        // Copied now, because the user may answer after a reload has changed the record.
        const qint64 teamId = info->zteamId;
        UIAlertViewUtility::showAlert(text("加入活动队伍后才能咨询，立即申请加入？"), QString(), text("取消"), text("确定"),
                                      [self, teamId](int index) {
                                          if (index != 1 || !self)
                                              return;
                                          // Created on first use and kept as a child of the
                                          // screen, so it is there for later applications and goes
                                          // away with the screen.
                                          if (!self->m_teamAssist)
                                              self->m_teamAssist = new TeamAssistObject(self);
                                          self->m_teamAssist->applyToJoinTeam(
                                              teamId, TeamAssistObject::kJoinByApplication, QString(), 0,
                                              [](qint32 code, const QString &message, const QByteArray &) {
                                                  // The answer needs nothing from the screen, so it is
                                                  // shown even if the screen has been closed by then.
                                                  // An empty text shows nothing.
                                                  Dispatch::asyncOnMain([code, message] {
                                                      const QString shown = QXOutingDetailLogic::teamApplicationText(code, message);
                                                      if (!shown.isEmpty())
                                                          UIAlertViewUtility::showMsg(shown);
                                                  });
                                              });
                                      });
        return;
    }
    }
}
