/*
 * Builds a search field as the navigation title, a two-row menu table under it and, from the first
 * search on, a result view laid over the menu. One tap recogniser ties editing and tapping
 * together: focus on the field attaches it, and a recognised tap ends the editing and is handed to
 * the row beneath, in the results while they show, else in the menu. The menu rows and the footer
 * button end the editing first and then go on through the route objects. The footer is built anew
 * when the frame changes or the login note arrives.
 */
#include "Profile/Screens/AddFriends/AddFriendSearchViewController.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Logic/AddFriends/AddFriendSearchLogic.h"
#include "Profile/Screens/Search/UserSearchView.h"
#include "Account/AccountRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Share/ShareRoutes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Share/Services/ShareData/ShareData.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kAddFriendMenuCellId = QStringLiteral("friendCell");
constexpr int kAddFriendMenuIconSide = 34;
// The content starts below the status bar and the navigation bar; contentFrame uses this for the
// menu and the search results alike.
constexpr int kAddFriendTop = platform::kStatusBarHeight + platform::kNavigationBarHeight;

// Qt does not paint a plain child widget's Window colour by itself, so the palette alone would
// change nothing without autoFillBackground.
void addFriendSetBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

AddFriendSearchViewController::AddFriendSearchViewController(QObject *parent) : platform::ViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

AddFriendSearchViewController::~AddFriendSearchViewController()
{
    // The observers go first, so that no login note can rebuild the footer while the screen is
    // being taken down.
    m_observers.unobserveForAllNotifications();
    // The table is a child of view(), not of this object, so it is cut off here from a data source
    // and delegate that are about to be gone.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
    // The field was made without a parent, so it is deleted here, after the navigation item has
    // let go of it. m_naviBar is a QPointer and reads null if the field was already deleted
    // elsewhere.
    if (m_naviBar) {
        if (navigationItem()->titleView() == m_naviBar)
            navigationItem()->setTitleView(nullptr);
        delete m_naviBar.data();
    }
}

QLineEdit *AddFriendSearchViewController::naviBar() const
{
    return m_naviBar;
}

UserSearchView *AddFriendSearchViewController::userSearchView() const
{
    return m_userSearchView;
}

QLabel *AddFriendSearchViewController::footerLabel() const
{
    return m_footerLabel;
}

KRButton *AddFriendSearchViewController::qrCodeButton() const
{
    return m_qrCodeButton;
}

platform::TapGestureRecognizer *AddFriendSearchViewController::tap() const
{
    return m_tap;
}

void AddFriendSearchViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    addFriendSetBackground(view(), Palette::color(PaletteRole::Background));
    setupNaviSearchBar();
    setupTableView();
    // The footer's text is read when its label is made, so a login while the screen is open has to
    // build the footer again.
    QPointer<AddFriendSearchViewController> self(this);
    m_observers.observeForNotification(kDidFinishLogBusinessHandleNote, nullptr, [self](const void *) {
        if (self)
            self->setupTableFooterView();
    });
}

void AddFriendSearchViewController::setupNaviSearchBar()
{
    m_naviBar = new QLineEdit;
    m_naviBar->setObjectName(QStringLiteral("AddFriendSearchBar"));
    // The field is 100 narrower than the view but at least 100 wide: a view of 375 gives 275, one
    // of 150 gives 100 instead of 50. viewDidLayoutSubviews repeats this sum, so change both
    // together.
    m_naviBar->setFixedSize(std::max(100, view()->width() - 100), 30);
    m_naviBar->setPlaceholderText(KRLocalizedString(QStringLiteral("添加新朋友")));
    m_naviBar->setClearButtonEnabled(true);
    QPalette palette = m_naviBar->palette();
    palette.setColor(QPalette::Base, Palette::color(PaletteRole::OnBrand));
    palette.setColor(QPalette::Highlight, Palette::color(PaletteRole::Link));
    m_naviBar->setPalette(palette);
    // QLineEdit has no signal for gaining the focus, so eventFilter watches for it.
    m_naviBar->installEventFilter(this);
    connect(m_naviBar, &QLineEdit::returnPressed, this, &AddFriendSearchViewController::searchBarSearchButtonClicked);
    navigationItem()->setTitleView(m_naviBar);
}

void AddFriendSearchViewController::setupTableView()
{
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setGeometry(contentFrame());
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Background));
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    m_tableView->show();
    setupTableFooterView();
}

// Makes a new footer on each call instead of updating the old one. m_footerLabel and
// m_qrCodeButton then point to the new widgets, so a caller must not keep the earlier ones. Before
// the table exists this does nothing.
void AddFriendSearchViewController::setupTableFooterView()
{
    if (!m_tableView)
        return;
    const int width = view()->width();
    auto *footer = new QWidget;
    footer->resize(width, int(kFooterHeight));
    m_footerLabel = new QLabel(AddFriendSearchLogic::footerText(), footer);
    // The label takes the middle three fifths and the button stands 10 past its end: at a width of
    // 375 the label spans 75 to 300 and the button 310 to 340.
    m_footerLabel->setGeometry(width / 5, 7, 3 * width / 5, 30);
    m_footerLabel->setAlignment(Qt::AlignCenter);
    m_footerLabel->setFont(KitStyle::font(FontRole::Text));
    QPalette palette = m_footerLabel->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TextHint));
    m_footerLabel->setPalette(palette);
    m_qrCodeButton = new KRButton(footer);
    m_qrCodeButton->setFrame(QRectF(4 * width / 5 + 10, 7, kQrButtonSide, kQrButtonSide));
    m_qrCodeButton->setImage(Icons::image(IconId::AddFriendOwnCard, int(kQrButtonSide)), KRButton::Normal);
    connect(m_qrCodeButton, &QAbstractButton::clicked, this, &AddFriendSearchViewController::showTwoDimensionCode);
    m_tableView->setTableFooterView(footer);
}

QRect AddFriendSearchViewController::contentFrame()
{
    // In view() coordinates. A view shorter than the bars gets a height of 0, not a negative one.
    return QRect(0, kAddFriendTop, view()->width(), std::max(0, view()->height() - kAddFriendTop));
}

void AddFriendSearchViewController::viewDidLayoutSubviews()
{
    platform::ViewController::viewDidLayoutSubviews();
    if (m_naviBar)
        m_naviBar->setFixedSize(std::max(100, view()->width() - 100), 30);
    // The footer's children have fixed positions worked out from the width, so a new frame needs a
    // new footer; the comparison spares the other layout passes that work.
    if (m_tableView && m_tableView->geometry() != contentFrame()) {
        m_tableView->setGeometry(contentFrame());
        setupTableFooterView();
    }
    if (m_userSearchView)
        m_userSearchView->setGeometry(contentFrame());
}

void AddFriendSearchViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    if (m_naviBar)
        m_naviBar->setFocus(Qt::OtherFocusReason);
    // Called by hand as well, because setFocus sends no FocusIn when the field already has the
    // focus. If the event did arrive, m_tap is set and this call returns at once.
    searchBarTextDidBeginEditing();
}

void AddFriendSearchViewController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    naviBarResignFirstResponder();
}

bool AddFriendSearchViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == m_naviBar)
        searchBarTextDidBeginEditing();
    // The event is only noticed, not consumed: the field must still get its focus event to show
    // the cursor.
    return platform::ViewController::eventFilter(watched, event);
}

void AddFriendSearchViewController::naviBarResignFirstResponder()
{
    if (m_naviBar)
        m_naviBar->clearFocus();
    // This can run inside the recogniser's own action, through tapViewToResignSearchBar, so the
    // deletion is left to the event loop. m_tap is cleared at once, so that the next editing makes
    // a new recogniser instead of finding the dying one.
    if (m_tap)
        m_tap->deleteLater();
    m_tap = nullptr;
}

void AddFriendSearchViewController::searchBarTextDidBeginEditing()
{
    // While the keyboard is up a tap would reach no row: the recogniser does the row's work.
    if (m_tap)
        return;
    // It sits on the whole view, so that one recogniser serves both the menu and the results.
    m_tap = new platform::TapGestureRecognizer(view());
    QPointer<AddFriendSearchViewController> self(this);
    m_tap->setAction([self](platform::GestureRecognizer &recognizer) {
        if (self && recognizer.state() == platform::GestureRecognizer::State::Recognized)
            self->tapViewToResignSearchBar(recognizer.locationInView(self->view()));
    });
}

void AddFriendSearchViewController::tapViewToResignSearchBar(const QPointF &locationInView)
{
    naviBarResignFirstResponder();
    // The results lie over the menu, so while they are visible the tap belongs to them.
    platform::TableView *table =
        m_userSearchView && m_userSearchView->isVisible() ? m_userSearchView->tableView() : m_tableView.data();
    if (!table)
        return;
    // The point is converted twice, from the view to the table and then to the table's scrolled
    // content. The bounds check stands between the two, since a tap above the table could
    // otherwise match a row that is scrolled out of sight.
    const QPointF inTable = table->mapFrom(view(), locationInView.toPoint());
    if (!table->rect().contains(inTable.toPoint()))
        return;
    const std::optional<platform::IndexPath> row = table->indexPathForRowAtPoint(table->contentPointFromView(inTable));
    if (!row)
        return;
    // Selecting comes before the delegate call, as the menu's didSelectRowAtIndexPath takes the
    // selection off again.
    table->selectRowAtIndexPath(*row, true, platform::TableView::ScrollPosition::None);
    if (platform::TableViewDelegate *delegate = table->tableDelegate())
        delegate->didSelectRowAtIndexPath(table, *row);
}

void AddFriendSearchViewController::searchBarSearchButtonClicked()
{
    if (!m_userSearchView) {
        m_userSearchView = new UserSearchView(contentFrame(), platform::TableView::Style::Grouped, view());
        m_userSearchView->setBaseViewController(this);
    }
    m_userSearchView->startToSearchKey(m_naviBar ? m_naviBar->text() : QString());
    m_userSearchView->show();
    // The result view and the menu table are siblings in view(), so it has to be raised to cover
    // the menu.
    m_userSearchView->raise();
    // This also removes the recogniser, so that later taps go to the result rows directly.
    naviBarResignFirstResponder();
}

void AddFriendSearchViewController::scanQRCodeButtonClick()
{
    naviBarResignFirstResponder();
    // A recognised code opens its screen by itself.
    ToolboxRoutes::shared().scanQRCode(this);
}

// Opens the phone friends when the logic names them as the target, else the phone binding. The
// binding's result is not used, so this screen does not go on to the friends by itself afterwards.
void AddFriendSearchViewController::openPhoneFriends()
{
    naviBarResignFirstResponder();
    if (AddFriendSearchLogic::phoneRowTarget() == AddFriendSearchLogic::PhoneRowTarget::PhoneFriends) {
        ProfileRoutes::shared().openPhoneFriends(this);
        return;
    }
    AccountRoutes::shared().openPhoneBinding(
        this, AddFriendSearchLogic::storedPhone(),
        KRLocalizedString(QStringLiteral("绑定手机号码后，可以找到您手机通讯录中使用维克萨途岚宝的朋友")), [](bool) {});
}

void AddFriendSearchViewController::showTwoDimensionCode()
{
    naviBarResignFirstResponder();
    // Being logged out and having no user record end the same way, in the login alert, so `me` can
    // be dereferenced below.
    const KorvaIMPositionUserInfoPtr me = AccountManager::hasLoggedIn() ? AccountManager::currentLoginUserInfo() : nullptr;
    if (!me) {
        LoginManager::showUnLoggedAlertOpeningLogin();
        return;
    }
    QPointer<AddFriendSearchViewController> self(this);
    ToolboxRoutes::shared().showUserQRCode(KorvaIMUserInfo::fromPositionUserInfo(*me), [self] {
        if (self)
            self->shareQRCodePopupView();
    });
}

void AddFriendSearchViewController::shareQRCodePopupView()
{
    if (!m_shareAssistObject)
        m_shareAssistObject = new UMShareAssistObejct(this, this);
    QPointer<AddFriendSearchViewController> self(this);
    ShareRoutes::shared().showSharePopup(this, KRLocalizedString(QStringLiteral("分享到")), [self](const QString &platformName) {
        // The user is read again when a platform is chosen: the popup may have stayed open across
        // a logout, and the screen may be gone too.
        const KorvaIMPositionUserInfoPtr me = AccountManager::currentLoginUserInfo();
        if (!self || !me)
            return;
        // The card's picture, drawn as the card draws it.
        const std::shared_ptr<ShareData> card = ShareData::shareDataWithUserinfo(*KorvaIMUserInfo::fromPositionUserInfo(*me));
        self->didSelectedAtPlatform(platformName, card->shareImage, card->shareUrl);
    });
}

void AddFriendSearchViewController::didSelectedAtPlatform(const QString &platformName, const QImage &thumbImage,
                                                          const QString &)
{
    // This method is public and can be called without the popup, so it makes the share object
    // itself when there is none yet.
    if (!m_shareAssistObject)
        m_shareAssistObject = new UMShareAssistObejct(this, this);
    m_shareAssistObject->shareWithUMShareModel(AddFriendSearchLogic::cardShareModel(platformName, thumbImage));
}

int AddFriendSearchViewController::numberOfRowsInSection(platform::TableView *, int)
{
    // One row for each MenuRow value. Another entry needs this count, cellForRowAtIndexPath and
    // didSelectRowAtIndexPath changed together, as both take any row but ScanRow for the phone
    // contacts.
    return 2;
}

platform::TableViewCell *AddFriendSearchViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                              const platform::IndexPath &indexPath)
{
    // A reused cell may have shown the other row before, so both branches below set the text and
    // the picture.
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kAddFriendMenuCellId);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kAddFriendMenuCellId);
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->imageView()->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    // Pixel-sized images: the cell lays its image out by pixels.
    if (indexPath.row == ScanRow) {
        cell->textLabel()->setText(KRLocalizedString(QStringLiteral("扫描二维码")));
        cell->imageView()->setImage(Icons::image(IconId::AddFriendScan, kAddFriendMenuIconSide, PaletteRole::Brand, 1));
    } else {
        cell->textLabel()->setText(KRLocalizedString(QStringLiteral("通讯录好友")));
        cell->imageView()->setImage(Icons::image(IconId::AddFriendContacts, kAddFriendMenuIconSide, PaletteRole::Brand, 1));
    }
    return cell;
}

void AddFriendSearchViewController::scrollViewWillBeginDragging(platform::ScrollView *)
{
    // Dragging the menu puts the keyboard away.
    naviBarResignFirstResponder();
}

double AddFriendSearchViewController::heightForHeaderInSection(platform::TableView *, int)
{
    return 20;
}

void AddFriendSearchViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath)
{
    // Deselected at once, so that the row is not still highlighted when the user comes back.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row == ScanRow)
        scanQRCodeButtonClick();
    else
        openPhoneFriends();
}
