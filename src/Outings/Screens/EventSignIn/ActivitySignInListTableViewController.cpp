/*
 * Runs the sign-in list of one event: it splits the event's points into a full list and a signed
 * list, shows one of them in the table, and turns the list or a point's card into a picture to
 * save or share. setActivityInfo, a successful refresh and a matching posted sign-in all end in
 * resetSignPointArray, which rebuilds both lists. Sharing takes two steps: a picture is stored in
 * m_shareImage, then the popup's answer reaches didSelectedAtPlatform, which sends it. Server,
 * photo and popup callbacks hold weak pointers, since they may arrive after the screen is gone.
 */
#include "Outings/Screens/EventSignIn/ActivitySignInListTableViewController.h"

#include "Controls/Alerts/SystemAuthorizationHelper.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Share/ShareRoutes.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"
#include "Outings/Screens/EventSignIn/ActivitySignController.h"
#include "Outings/Screens/EventSignIn/ActivitySignInListTableHeaderView.h"
#include "Outings/Screens/EventSignIn/ActivitySignListCell.h"
#include "Outings/Screens/EventSignIn/SignCardButton.h"
#include "Outings/Screens/EventSignIn/SignPointDetailView.h"
#include "Outings/Kit/EventWatch/KROutdoorSevice.h"
#include "Outings/Services/Events/ActivityManager.h"

#include <QPainter>

using platform::IndexPath;
using platform::TableView;

namespace {
// The mark has to fit its strip: 5 of gap plus 33 of logo is 38, within the band of 40. Changing
// one of these means checking the sum.
constexpr double kSignListLogoWidth = 300;
constexpr double kSignListLogoHeight = 33;
constexpr double kSignListLogoGap = 5;
constexpr double kSignListLogoBand = 40;
} // namespace

ActivitySignInListTableViewController::ActivitySignInListTableViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
}

ActivitySignInListTableViewController::~ActivitySignInListTableViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The card may sit in the navigation controller's view rather than in this screen's own, so it
    // is taken down here explicitly.
    if (m_detailView)
        m_detailView->removeFromFatherView();
}

void ActivitySignInListTableViewController::setActivityInfo(const KROutdoorActivityInfoPtr &activityInfo)
{
    m_activityInfo = activityInfo;
    // An event set before the view loads is just stored; viewDidLoad passes it to the header once
    // that exists.
    if (isViewLoaded() && m_headerView)
        m_headerView->setActivityInfo(activityInfo);
    resetSignPointArray();
}

// Returns a reference to a member list, so its contents change with the next resetSignPointArray.
// Keep a copy if the points must outlast a refresh.
const QList<KRActivitySingPointPtr> &ActivitySignInListTableViewController::shownPoints() const
{
    return m_showSignedOnly ? m_signedPoints : m_allPoints;
}

// Rebuilds both lists from the event, keeping its order and skipping null entries. The signed list
// is a subset sharing the same point objects, so a point whose signed state changes later moves
// into it at the next rebuild.
void ActivitySignInListTableViewController::resetSignPointArray()
{
    m_allPoints.clear();
    m_signedPoints.clear();
    if (m_activityInfo) {
        for (const KRActivitySingPointPtr &point : m_activityInfo->signPoints) {
            if (!point)
                continue;
            m_allPoints.append(point);
            if (point->isSigned())
                m_signedPoints.append(point);
        }
    }
    if (isViewLoaded())
        tableView()->reloadData();
}

void ActivitySignInListTableViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("签到")));
    insetBelowTranslucentNavigationBar();
    // Weak, because the bar button and the notification observer below call back later and must
    // not reach a deleted screen.
    QPointer<ActivitySignInListTableViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        Icons::image(IconId::FeedMenuShare, 22, PaletteRole::OnBrand), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->sharedActivity();
        },
        this));
    m_showSignedOnly = false;

    // Registered before the first reload, since cellForRowAtIndexPath casts what the table hands
    // out to this class.
    tableView()->registerClass(ActivitySignListCell::kReuseIdentifier, [] { return new ActivitySignListCell; });
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_headerView = ActivitySignInListTableHeaderView::createViewFromNib();
    m_headerView->resize(view()->width(), ActivitySignInListTableHeaderView::kHeight);
    tableView()->setTableHeaderView(m_headerView);
    m_headerView->setActivityInfo(m_activityInfo);

    // The filter sits in a bar of its own under the list.
    m_filterButton = new SignCardButton(KRLocalizedString(QStringLiteral("仅显示签到成功的点")),
                                        Palette::color(PaletteRole::FillPanel), 0, view());
    m_filterButton->setTitle(KRLocalizedString(QStringLiteral("显示全部签到点")), KRButton::Selected);
    m_filterButton->setTitleColor(Palette::color(PaletteRole::TextBlack), KRButton::Normal);
    m_filterButton->setTitleColor(Palette::color(PaletteRole::TextBlack), KRButton::Selected);
    m_filterButton->setTitleFont(KitStyle::font(FontRole::Body));
    m_filterButton->setTitleEdgeInsets({0, 0, 0, 20});
    connect(m_filterButton, &QAbstractButton::clicked, this, [this] { tapShowDifferentStatuePointButton(); });

    setupRefrshControl();
    // The first load is quiet: the points already in the event are shown at once, and a failed
    // request brings up no message.
    refreshViewWithWarning(false);
    tableView()->reloadData();
    platform::NotificationCenter::defaultCenter().observe<SignedActivityPointNote>(
        this, [self](const SignedActivityPointNote &note) {
            if (self)
                self->refreshViewWhenSignedSignPoint(note.event.get());
        });
}

void ActivitySignInListTableViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    if (!m_filterButton)
        return;
    const QRect whole = view()->rect();
    // The table gives up the lowest 64 px to the filter bar: in a view 800 high it ends at 736,
    // where the button begins.
    tableView()->setGeometry(whole.adjusted(0, 0, 0, -kToolbarHeight));
    m_filterButton->setGeometry(0, whole.height() - kToolbarHeight, whole.width(), kToolbarHeight);
    m_filterButton->raise();
}

// ---- refreshing

void ActivitySignInListTableViewController::refreshViewWithWarning(bool warning)
{
    // With no event there is nothing to request, but a pull has already put up the loading
    // overlay, so it must still be taken down.
    if (!m_activityInfo) {
        if (warning)
            ViewControllerProgress::stopLoadingAnimated(this, false);
        return;
    }
    QPointer<ActivitySignInListTableViewController> self(this);
    // The list passed to the callback is ignored. On success the rows are rebuilt from the
    // signPoints of the event held at that moment, which may be another one than was asked about.
    ActivityManager::sharedManager().refreashActivitySignedPointArrayWithActivityInfo(
        m_activityInfo,
        [self, warning](int code, const std::optional<QList<KRActivitySingPointPtr>> &, bool success, const QString &message) {
            if (!self)
                return;
            if (warning)
                ViewControllerProgress::stopLoadingAnimated(self.data(), false);
            // Both the zero code and the success flag are needed. Otherwise the old rows stay, and
            // the message is shown just for a refresh the user started.
            if (code == 0 && success) {
                self->resetSignPointArray();
                return;
            }
            if (warning)
                ViewControllerProgress::showMessage(self.data(), message);
        });
}

void ActivitySignInListTableViewController::refreshControlDidTriggerRefresh(VBRefreshControl *control)
{
    // The overlay goes up before the request, because refreshViewWithWarning takes it down again
    // immediately when there is no event.
    ViewControllerProgress::startLoadingWithText(this, KRLocalizedString(QStringLiteral("正在刷新")));
    refreshViewWithWarning(true);
    // The overlay shows the wait, not the control.
    if (control)
        control->refreshControlDidFinishedLoading(tableView());
    // Unranked sign-ins go to the server again; a rank coming back refreshes this list.
    platform::NotificationCenter::defaultCenter().post(kNeedCheckActivitySignInPointNotification);
}

void ActivitySignInListTableViewController::refreshViewWhenSignedSignPoint(const void *object)
{
    // The untyped pointer must be a KROutdoorActivityInfo or null; the observer in viewDidLoad
    // passes the event out of the note. No check is possible after the cast.
    const auto *event = static_cast<const KROutdoorActivityInfo *>(object);
    if (!event || !m_activityInfo)
        return;
    // Both ids must agree: a sign-in for the same activity under another group leaves this list
    // alone.
    if (event->activityID != m_activityInfo->activityID || event->groupId != m_activityInfo->groupId)
        return;
    // The same object can hold newly signed points, so even here the lists and the header are
    // filled again.
    if (event == m_activityInfo.get()) {
        setActivityInfo(m_activityInfo);
        return;
    }
    // The poster keeps its own object; the screen holds a copy sharing its points.
    setActivityInfo(std::make_shared<KROutdoorActivityInfo>(*event));
}

// ---- filter

void ActivitySignInListTableViewController::tapShowDifferentStatuePointButton()
{
    const bool selected = !m_filterButton->isSelected();
    m_filterButton->setSelected(selected);
    // The filter cannot be switched on while no point is signed. The button goes back to its
    // normal state and m_showSignedOnly, still false at this moment, is left as it was, so the
    // full list stays in place of an empty one.
    if (selected && m_signedPoints.isEmpty()) {
        m_filterButton->setSelected(false);
        ViewControllerProgress::showMessage(this, KRLocalizedString(QStringLiteral("您所有的签到点都还没有签到")));
        return;
    }
    m_showSignedOnly = selected;
    tableView()->reloadData();
}

// ---- table

int ActivitySignInListTableViewController::numberOfSectionsInTableView(TableView *)
{
    // Each point is a section of its own with one row, so the section header of 1 and footer of 5
    // form the gaps between cards. The section number is therefore the index into shownPoints().
    return int(shownPoints().size());
}

int ActivitySignInListTableViewController::numberOfRowsInSection(TableView *, int)
{
    return 1;
}

platform::TableViewCell *ActivitySignInListTableViewController::cellForRowAtIndexPath(TableView *tableView,
                                                                                      const IndexPath &indexPath)
{
    auto *cell =
        static_cast<ActivitySignListCell *>(tableView->dequeueReusableCellWithIdentifier(ActivitySignListCell::kReuseIdentifier));
    // value() yields a null point for an index past the end, and the cell shows that as an
    // unsigned row.
    cell->setActivitySingPoint(shownPoints().value(indexPath.section));
    return cell;
}

double ActivitySignInListTableViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return ActivitySignListCell::kRowHeight;
}

double ActivitySignInListTableViewController::heightForHeaderInSection(TableView *, int)
{
    return 1;
}

double ActivitySignInListTableViewController::heightForFooterInSection(TableView *, int)
{
    return 5;
}

void ActivitySignInListTableViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const KRActivitySingPointPtr point = shownPoints().value(indexPath.section);
    if (point && point->isSigned())
        showSignPointDetailViewWithActivitySingPoint(point);
}

// ---- the signed-point card

void ActivitySignInListTableViewController::showSignPointDetailViewWithActivitySingPoint(const KRActivitySingPointPtr &point)
{
    // The card goes over the whole navigation view when there is one. The table's place is then
    // converted to that view's coordinates, so the backdrop lines up with the list.
    QWidget *host = navigationController() ? navigationController()->view() : view();
    // A card still on screen is refilled rather than replaced. Its buttons are connected just
    // once, when it is created, so one tap does not save or share twice.
    if (signPointDetailView()) {
        m_detailView->setActivityInfo(m_activityInfo);
        m_detailView->setSignedPoint(point);
    } else {
        const QRect backdrop(tableView()->mapTo(host, QPoint(0, 0)), tableView()->size());
        SignPointDetailView *card = SignPointDetailView::creatWithActivityInfo(m_activityInfo, point, backdrop);
        m_detailView = card;
        connect(card->saveButton(), &QAbstractButton::clicked, this, [this] { saveSignedPointDetailImage(); });
        connect(card->shareButton(), &QAbstractButton::clicked, this, [this] { shareSignedPointDetailImage(); });
    }
    m_detailView->showInView(host);
}

void ActivitySignInListTableViewController::removeSignPointDetailViewFromSuperview()
{
    if (m_detailView)
        m_detailView->removeFromFatherView();
    // Cleared at once, so the next point opened builds a new card instead of reusing one that has
    // been taken down.
    m_detailView = nullptr;
}

void ActivitySignInListTableViewController::saveSignedPointDetailImage()
{
    if (!signPointDetailView())
        return;
    if (!SystemAuthorizationHelper::hasAuthoredForPhotoLibrary()) {
        UIAlertViewUtility::showMsg(KRLocalizedString(
            QStringLiteral("请在iPhone的“设置-隐私-照片”选项中，允许维克萨途岚宝访问你的手机相册")));
        return;
    }
    // The picture is taken before the save starts, so whatever happens to the card meanwhile does
    // not alter what is stored.
    const QImage image = m_detailView->mainViewImage();
    QPointer<ActivitySignInListTableViewController> self(this);
    QPointer<SignPointDetailView> card(m_detailView);
    platform::PhotoLibrary::saveImage(image, [self, card](const platform::PhotoAsset &, const QString &error) {
        if (!self)
            return;
        if (!error.isEmpty()) {
            // The card stays for another try.
            if (card)
                ViewProgress::showMessageWithStatus(card, KRLocalizedString(QStringLiteral("保存失败")), MessageStatus::Failed);
            return;
        }
        ViewControllerProgress::showMessageWithStatus(self.data(), KRLocalizedString(QStringLiteral("保存成功")), MessageStatus::Success);
        self->removeSignPointDetailViewFromSuperview();
    });
}

void ActivitySignInListTableViewController::shareSignedPointDetailImage()
{
    if (!signPointDetailView())
        return;
    // Order matters: the picture is drawn from the card, so it has to be taken before the card is
    // removed.
    m_shareImage = m_detailView->mainViewImage();
    removeSignPointDetailViewFromSuperview();
    openSharePopup();
}

// ---- sharing the list

QImage ActivitySignInListTableViewController::listImage()
{
    // Grabbing a widget paints just its own area, so the table is stretched for a moment to its
    // full content height, with no inset and scrolled to the top. The old geometry, inset and
    // offset are noted first and put back after the grab.
    TableView *table = tableView();
    const QRect frame = table->geometry();
    const QMarginsF inset = table->contentInset();
    const QPointF offset = table->contentOffset();
    table->setContentInset({});
    // At least 1 high, because an empty size would give an empty picture.
    table->setGeometry(QRect(frame.topLeft(), QSize(frame.width(), int(std::max<double>(1, table->contentSize().height())))));
    table->setContentOffset({0, 0}, false);
    table->reloadData();
    const QImage list = table->grab().toImage();
    table->setGeometry(frame);
    table->setContentInset(inset);
    table->setContentOffset(offset, false);
    table->setTableFooterView(new QWidget);

    // A grab on a dense screen counts device pixels. At scale 2 a picture of 750 x 2000 is a list
    // of 375 x 1000, and the result becomes 750 x 2080 with the 40 high band added.
    const qreal scale = list.devicePixelRatio();
    const QSizeF listSize = QSizeF(list.size()) / scale;
    QImage result(QSize(int(listSize.width() * scale), int((listSize.height() + kSignListLogoBand) * scale)),
                  QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter takes the same logical units as the list, so the positions
    // below need no scaling.
    result.setDevicePixelRatio(scale);
    // A new QImage starts with undefined pixels, so it is filled before anything is drawn.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawImage(QPointF(0, 0), list);
    // Centres the mark: for a list 375 x 1000 the band starts at x 37.5 and y 1005. The logo then
    // begins at 97.5 and the product name at 138.5, which is 8 past the logo's right edge.
    const QRectF band(listSize.width() / 2 - kSignListLogoWidth / 2, listSize.height() + kSignListLogoGap, kSignListLogoWidth, kSignListLogoHeight);
    painter.fillRect(QRectF(0, listSize.height(), listSize.width(), kSignListLogoBand), Palette::color(PaletteRole::Background));
    const QImage logo = Icons::image(IconId::AppLogo, int(kSignListLogoHeight), PaletteRole::Brand, scale);
    painter.drawImage(QRectF(band.left() + 60, band.top(), kSignListLogoHeight, kSignListLogoHeight), logo);
    painter.setPen(Palette::color(PaletteRole::Brand));
    painter.setFont(KitStyle::boldFont(FontRole::Title));
    painter.drawText(band.adjusted(60 + kSignListLogoHeight + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     KRLocalizedString(QStringLiteral("维克萨途岚宝")));
    // The painter would otherwise still be active on the image when it is returned.
    painter.end();
    return result;
}

void ActivitySignInListTableViewController::sharedActivity()
{
    m_shareImage = listImage();
    openSharePopup();
}

void ActivitySignInListTableViewController::openSharePopup()
{
    QPointer<ActivitySignInListTableViewController> self(this);
    ShareRoutes::shared().showSharePopup(this, KRLocalizedString(QStringLiteral("分享到")), [self](const QString &platformName) {
        if (self)
            self->didSelectedAtPlatform(platformName);
    });
}

void ActivitySignInListTableViewController::didSelectedAtPlatform(const QString &platformName)
{
    UMShareModel model;
    model.platformType = UMShareAssistObejct::platformTypeFromPlatform(platformName);
    model.shareType = UMShareKind_Image;
    model.url = ActivitySignController::shortPageUrl();
    // Without an event the share text is built around an empty title.
    model.content = ActivitySignController::shareText(m_activityInfo ? m_activityInfo->name : QString());
    model.shareImage = m_shareImage;
    // Drops the helper of the previous share. The pointer is a QPointer, so it is null if that
    // helper is already gone, and deleting null does nothing.
    delete m_shareAssist;
    m_shareAssist = new UMShareAssistObejct(this, this);
    m_shareAssist->shareWithUMShareModel(model);
}

// Gives the card just while it has a parent. Callers test this rather than m_detailView, so a late
// tap on Save or Share does nothing once the card is down.
SignPointDetailView *ActivitySignInListTableViewController::signPointDetailView() const
{
    // A card taken off screen is gone, even before it is deleted.
    return m_detailView && m_detailView->parentWidget() ? m_detailView.data() : nullptr;
}
