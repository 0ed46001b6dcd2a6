/*
 * Shows one user's medals as a table with a section per group and, in each filled section, a
 * single row that carries the whole group. Server replies are written to the medal store first,
 * and the table and the card read back from there, so a reply shows only once it is saved. A tap
 * asks for the medal's detail, and the answer opens a popup card whose blocks lead back here to
 * light, share, open an award page or close. Lighting runs from the card through a request to a
 * store update, a table reload and, if chances were won, a lottery prompt. The viewed user's id
 * and the login state decide throughout between the full medal list and the lit ones only.
 */
#include "Profile/Screens/Medals/ArchivementPavilionViewController.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Services/Experience/LevelAchievementHandle.h"
#include "Profile/Screens/Medals/ArchivePavilionCell.h"
#include "Profile/Services/Medals/ArchivementDataManager.h"
#include "Profile/Screens/Medals/ArchivementDetailView.h"
#include "Profile/Screens/Medals/MedalLayout.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"
#include "Core/Files/LocalFileManager.h"

#include <tuple>
#include <QDateTime>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>

Q_LOGGING_CATEGORY(lcMedalPavilion, "pendari.profile.medals.pavilion")

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {

const QString kMedalListPath = QStringLiteral("achieve/achieveList");
const QString kMedalDetailPath = QStringLiteral("achieve/achieveDetail");
const QString kMedalLightPath = QStringLiteral("achieve/illumineAchieve");

// Builds a new reachability object for each call, so the answer holds for the moment of asking and
// isn't remembered.
bool medalPavilionOffline()
{
    return InternetReachability().currentReachabilityStatus() == InternetReachability::NotReachable;
}

qint64 medalErrCode(const QVariantMap &reply)
{
    // A reply without a code is no success.
    return reply.contains(QStringLiteral("errCode")) ? reply.value(QStringLiteral("errCode")).toLongLong() : -1;
}

std::shared_ptr<ArchivementDataManager> pavilionMedalStore()
{
    return DataBaseManager::manager<ArchivementDataManager>();
}

} // namespace

ArchivementPavilionViewController::ArchivementPavilionViewController(qint64 cusUid, QObject *parent)
    : UIBaseTableViewController(parent), m_cusUid(cusUid)
{
    setStyle(TableView::Style::Grouped);
}

// Running requests are cancelled and an open popup is closed without animation, since the
// controller its blocks call back is going away. Callbacks that come after destruction find their
// QPointer empty and do nothing.
ArchivementPavilionViewController::~ArchivementPavilionViewController()
{
    for (const HttpOperationPtr &request : std::as_const(m_requests))
        if (request)
            request->cancel();
    if (m_popup)
        m_popup->hideWithAnimated(false);
}

ArchivementDetailView *ArchivementPavilionViewController::archiveDetailView() const
{
    return m_archiveDetailView;
}

QXPopupView *ArchivementPavilionViewController::popupView() const
{
    return m_popup;
}

QXAlertView *ArchivementPavilionViewController::lotteryAlert() const
{
    return m_lotteryAlert;
}

// Worked out anew on each call, and false when nobody is logged in. A change of login or of the
// viewed id therefore switches counts, cells and the right to light at the next query, without any
// stored flag to update.
bool ArchivementPavilionViewController::isMyArchivementPavilion() const
{
    const auto user = AccountManager::currentLoginUserInfo();
    return user && user->uid == m_cusUid;
}

void ArchivementPavilionViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(KRLocalizedString(isMyArchivementPavilion() ? QStringLiteral("我的勋章") : QStringLiteral("获得勋章")));
    TableView *table = tableView();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::OnBrand));
    table->setBackgroundColor(Palette::color(PaletteRole::OnBrand));
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // cellForRowAtIndexPath casts the dequeued cell to this class unchecked, so the registration
    // under this identifier has to come before the table asks for rows.
    table->registerClass(QString::fromLatin1(ArchivePavilionCell::kReuseIdentifier), [] { return new ArchivePavilionCell; });
    insetBelowTranslucentNavigationBar();
    requestArchivements();
}

void ArchivementPavilionViewController::requestArchivements()
{
    // Another user's medals are only worth asking for online; one's own list goes out anyway.
    if (medalPavilionOffline() && !isMyArchivementPavilion()) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("网络错误，请检查网络")));
        return;
    }
    QVariantMap parameters;
    const auto user = AccountManager::currentLoginUserInfo();
    // The asking user and the pavilion's owner travel as separate parameters; the asker is 0 when
    // nobody is logged in.
    parameters.insert(QStringLiteral("userId"), user ? user->uid : 0);
    parameters.insert(QStringLiteral("customerId"), m_cusUid);
    // The reply may come after the screen is gone, so the callback holds a QPointer and not a bare
    // this.
    QPointer<ArchivementPavilionViewController> self(this);
    HttpOperationPtr request = HttpClientEngine::shareClientEngine().sessionRequest(
        "GET", kMedalListPath, parameters, true, [self](const QVariant &, const QVariant &reply, bool ok) {
            if (self)
                self->listReplied(reply, ok);
        });
    // Finished handles are dropped whenever a new request starts, which keeps the list from
    // growing with each tap. What stays is what the destructor still has to cancel.
    m_requests.removeIf([](const HttpOperationPtr &running) { return !running || running->isFinished(); });
    if (request)
        m_requests.append(request);
}

// Replaces the stored medals with the server's list and then redraws. The steps depend on their
// order: sorting fixes the group numbers, stale medals go, the new ones are saved, and only then
// does the table reload from the store.
void ArchivementPavilionViewController::listReplied(const QVariant &reply, bool ok)
{
    // A null reply, or one that is no map, becomes an empty map here; medalErrCode then gives -1
    // and the list is dropped.
    const QVariantMap map = reply.toMap();
    // A failed list leaves what the store shows.
    if (!ok || medalErrCode(map) != 0)
        return;
    QVariantList groups = map.value(QStringLiteral("groups")).toList();
    // The position after sorting becomes the group's number, so the order must not depend on how
    // the server lists the groups. Equal sort values fall back to the id: (sort 2, id 5), (sort 1,
    // id 9), (sort 1, id 3) end up as ids 3, 9, 5 with numbers 1, 2, 3. A missing sort counts as
    // 0.
    std::stable_sort(groups.begin(), groups.end(), [](const QVariant &a, const QVariant &b) {
        const QVariantMap left = a.toMap();
        const QVariantMap right = b.toMap();
        const qint64 leftSort = left.value(QStringLiteral("sort")).toLongLong();
        const qint64 rightSort = right.value(QStringLiteral("sort")).toLongLong();
        if (leftSort != rightSort)
            return leftSort < rightSort;
        return left.value(QStringLiteral("id")).toLongLong() < right.value(QStringLiteral("id")).toLongLong();
    });
    // Collects the medal ids across all groups before anything is deleted; ids of a single group
    // would make the medals of the others look stale.
    QList<qint64> ids;
    for (const QVariant &group : std::as_const(groups))
        for (const QVariant &medal : group.toMap().value(QStringLiteral("achieves")).toList())
            ids.append(medal.toMap().value(QStringLiteral("id")).toLongLong());
    const auto store = pavilionMedalStore();
    // The store holds a copy of the server's list, which each showing sends again.
    std::ignore = store->deleteArchiveMentNotContainedByArchiveIds(ids, m_cusUid);
    // Counts empty groups too, so that section numbers stay in step with the group numbers given
    // below.
    m_groupCount = groups.size();
    qint64 groupNum = 0;
    for (const QVariant &entry : std::as_const(groups)) {
        const QVariantMap group = entry.toMap();
        // Numbers start at 1 and match section + 1 in the table methods. A group without medals
        // still uses up its number, otherwise the later groups would move into the wrong section.
        ++groupNum;
        for (const QVariant &medal : group.value(QStringLiteral("achieves")).toList()) {
            const ArchivementInfoPtr record = ArchivementInfo::initWithDictionary(medal.toMap(), m_cusUid);
            // The group's id, number and name come from the enclosing entry, so they are put on
            // each record here. The table finds its medals by groupNum, which makes it necessary
            // before the save.
            record->groupID = group.value(QStringLiteral("id")).toLongLong();
            record->groupNum = groupNum;
            record->groupName = group.value(QStringLiteral("name")).toString();
            std::ignore = store->saveArchivement(record);
        }
    }
    // The store is already up to date at this point; without a loaded view only the drawing is
    // left out.
    if (!isViewLoaded())
        return;
    // One's own pavilion skips this branch, because it shows unlit medals as well and so has
    // something to draw even with none lit.
    if (!isMyArchivementPavilion() && pavilionMedalStore()->countOfLightedArchivmentUserId(m_cusUid) == 0) {
        EmptyDataSetView::showInView(tableView(), Icons::image(IconId::Sad, 80),
                                     KRLocalizedString(QStringLiteral("Ta还没有获得任何勋章哦！")));
        return;
    }
    EmptyDataSetView::hideInView(tableView(), false);
    tableView()->reloadData();
}

// The common count behind rows, row heights and headers: all stored medals of the group for the
// owner, only the lit ones for a visitor. A group with 6 medals, 2 of them lit, gives 6 to its
// owner and 2 to others. Each call asks the store, so the result follows a newly lit medal at the
// next reload.
qint64 ArchivementPavilionViewController::shownCountOfGroup(qint64 groupNum)
{
    const auto store = pavilionMedalStore();
    return isMyArchivementPavilion() ? store->countOfArchivementWithGroupNum(groupNum, m_cusUid)
                                     : store->countOfLightedArchivementWithGroupNum(groupNum, m_cusUid);
}

// Before a list has arrived, or when it held no groups, the fixed number of sections lets stored
// medals show. A list of 7 groups gives 7 sections.
int ArchivementPavilionViewController::numberOfSectionsInTableView(TableView *)
{
    return int(m_groupCount > 0 ? m_groupCount : kStoredGroupSections);
}

// One row holds all medals of the group, so the answer is 1 or 0 and not the medal count; the
// count goes into the row's height instead.
int ArchivementPavilionViewController::numberOfRowsInSection(TableView *, int section)
{
    return shownCountOfGroup(section + 1) > 0 ? 1 : 0;
}

double ArchivementPavilionViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    const qint64 count = shownCountOfGroup(indexPath.section + 1);
    // The only row is row 0, so this holds just when the group has no medal to show.
    if (indexPath.row >= count)
        return 0.0000001;
    return MedalLayout::groupRowHeight(count, MedalLayout::screenSize().width());
}

// Only a filled group after the first gets a gap of 10 above it. With groups 1 and 3 filled and
// group 2 empty, the gaps are about 0, about 0 and 10, so the empty group leaves no visible hole.
double ArchivementPavilionViewController::heightForHeaderInSection(TableView *, int section)
{
    if (section == 0)
        return 0.000001;
    if (shownCountOfGroup(section + 1) > 0)
        return 10;
    return isMyArchivementPavilion() ? 0.00000001 : 0.000001;
}

double ArchivementPavilionViewController::heightForFooterInSection(TableView *, int)
{
    return 0.000001;
}

TableViewCell *ArchivementPavilionViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<ArchivePavilionCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(ArchivePavilionCell::kReuseIdentifier)));
    const auto store = pavilionMedalStore();
    const qint64 groupNum = indexPath.section + 1;
    // This choice has to match shownCountOfGroup, because the row's height is computed from that
    // count; a different list here would not fit its row.
    cell->setArchivementInfos(isMyArchivementPavilion()
                                  ? store->archivementsSortByArchiveSortNumWithGroupNum(groupNum, m_cusUid)
                                  : store->archivementsLightedSortByArchiveSortNumWithGroupNum(groupNum, m_cusUid));
    QPointer<ArchivementPavilionViewController> self(this);
    // Set on every use, since a reused cell would otherwise keep the block from its earlier row.
    cell->didClickAchivementBlock = [self](qint64 archiveId) {
        if (self)
            self->didClickArchivement(archiveId);
    };
    return cell;
}

void ArchivementPavilionViewController::didClickArchivement(qint64 archiveId)
{
    // Stopped again in detailReplied, which does so for failed replies as well as good ones.
    ViewProgress::startLoading(view());
    // Asked as the logged-in user; the viewed user is named apart, never taken as the sender.
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("customerId"), m_cusUid);
    parameters.insert(QStringLiteral("achieveId"), archiveId);
    parameters.insert(QStringLiteral("p_terminalType"), QStringLiteral("3"));
    QPointer<ArchivementPavilionViewController> self(this);
    HttpOperationPtr request = HttpClientEngine::shareClientEngine().sessionRequest(
        "GET", kMedalDetailPath, parameters, true, [self, archiveId](const QVariant &, const QVariant &reply, bool ok) {
            if (self)
                self->detailReplied(archiveId, reply, ok);
        });
    m_requests.removeIf([](const HttpOperationPtr &running) { return !running || running->isFinished(); });
    if (request)
        m_requests.append(request);
}

// Opens the card whether or not the request succeeded. On failure it shows the stored copy with no
// awards, so a medal can still be looked at offline.
void ArchivementPavilionViewController::detailReplied(qint64 archiveId, const QVariant &reply, bool ok)
{
    const QVariantMap map = reply.toMap();
    AwardSplit awards;
    if (ok && medalErrCode(map) == 0) {
        const QVariantMap achieve = map.value(QStringLiteral("achieve")).toMap();
        // An empty entry is not saved, as it would create a record without the medal's data.
        if (!achieve.isEmpty()) {
            const ArchivementInfoPtr record = ArchivementInfo::initWithDictionary(achieve, m_cusUid);
            std::ignore = pavilionMedalStore()->saveArchivement(record); // the server's copy, sent again
        }
        awards = AwardSplit::fromList(achieve.value(QStringLiteral("awards")));
    }
    ViewProgress::stopLoading(view());
    showCard(archiveId, awards);
}

// Builds the card from the stored medal, connects its blocks and sizes it before the popup
// appears. A medal the store doesn't have opens nothing and leaves a popup that is already open in
// place.
void ArchivementPavilionViewController::showCard(qint64 archiveId, const AwardSplit &awards)
{
    const ArchivementInfoPtr medal = pavilionMedalStore()->archivemnetWithId(archiveId, m_cusUid);
    if (!medal)
        return;
    // Closes the earlier card first, because m_popup and m_archiveDetailView can each follow only
    // one.
    hidePopup();
    auto *popup = new QXPopupView;
    auto *card = new ArchivementDetailView(QRectF(0, 0, kCardWidth, kCardHeight));
    m_archiveDetailView = card;
    m_popup = popup;

    // The lit picture is fetched ahead, so the share picture has it.
    const qint64 litPicture = medal->illuminePicId;
    // Skipped when the medal has no lit picture or the file is already on disk. The callback
    // captures nothing of this screen, so the picture is saved even if the screen closes in the
    // meantime.
    if (litPicture > 0 && !QFileInfo::exists(LocalFileManager::pathForImage(litPicture, ArchivementDetailView::kPictureSpec)))
        HttpClientEngine::shareClientEngine().downloadFileOfID(
            litPicture, ArchivementDetailView::kPictureSpec, {}, [](qint64 fileId, int spec, const QVariant &response) {
                if (!response.isNull())
                    std::ignore = LocalFileManager::saveImageData(response.toByteArray(), fileId, spec); // fetched again when missing
            });

    QPointer<ArchivementPavilionViewController> self(this);
    card->awardClick = [self](const AwardPtr &award) {
        if (!self || !award)
            return;
        // The popup goes first, so that the page doesn't open beneath it.
        self->hidePopup();
        openAwardPage(self, award->urlString);
    };
    card->qqClick = [self] {
        if (self)
            self->shareWithPlatform(QString::fromLatin1(kUMShareToQQ));
    };
    card->frendClick = [self] {
        if (self)
            self->shareWithPlatform(QString::fromLatin1(kUMShareToWechatTimeline));
    };
    card->wechatClick = [self] {
        if (self)
            self->shareWithPlatform(QString::fromLatin1(kUMShareToWechatSession));
    };
    card->closeBlock = [self] {
        if (self)
            self->hidePopup();
    };
    // Copied by value into the block, since the lottery awards are needed only after a successful
    // lighting, when the detail reply is long gone. The card itself is given just the shown
    // awards.
    const QList<AwardPtr> lottery = awards.lottery;
    card->lightBlock = [self, lottery](qint64 id, bool canLight, ArchivementDetailView *shown) {
        if (self)
            self->lightArchivement(id, canLight, shown, lottery);
    };
    if (!awards.shown.isEmpty())
        card->setAwards(awards.shown);
    card->setArchivement(medal);

    const QSize screen = MedalLayout::screenSize();
    // The card was created at its base height; the final one depends on state and awards, and any
    // fraction is cut off.
    card->resize(int(kCardWidth),
                 int(cardHeight(medal->status, !awards.shown.isEmpty(), screen.width(), MedalLayout::isSmallScreen())));
    popup->setBackgroundType(QXPopupView::Dimmed);
    popup->setContentView(card);
    popup->showWithAnimated(true, QXPopupView::Drop);
}

// Starts from 411. A lit medal without awards adds 38 and gives 449; with awards it adds side +
// 13, or side - 37 on a small screen, so a side of 60 gives 484 or 434. An unlit medal in one of
// the two named states adds side + 20 when awards show, 15 less on a small screen, so 491 or 476.
// Everything else keeps 411.
double ArchivementPavilionViewController::cardHeight(qint64 status, bool hasShownAwards, double screenWidth,
                                                     bool smallScreen)
{
    const double side = MedalLayout::iconSide(screenWidth);
    double height = kCardHeight;
    if (status == ArchivementStatus::kLighted)
        height += hasShownAwards ? side - 45 + 58 - (smallScreen ? 50 : 0) : 38;
    else if ((status == ArchivementStatus::kNotMet || status == ArchivementStatus::kReady) && hasShownAwards)
        height += side + 20 - (smallScreen ? 15 : 0);
    return height;
}

void ArchivementPavilionViewController::hidePopup()
{
    if (m_popup)
        m_popup->hideWithAnimated(true);
    // Cleared at once and not when the animation ends, so a second call does nothing and a new
    // popup can take the place right away.
    m_popup = nullptr;
}

// Checks connection and right to light before anything is sent. A refusal leaves the card open;
// otherwise the card closes and lightReplied finishes the work with the lottery awards passed
// along.
void ArchivementPavilionViewController::lightArchivement(qint64 archiveId, bool canLight, ArchivementDetailView *card,
                                                         const QList<AwardPtr> &lottery)
{
    const bool online = !medalPavilionOffline();
    // The lighting goes out as the logged-in user: only one's own medals can be lit.
    canLight = canLight && isMyArchivementPavilion();
    if (!online || !canLight) {
        // Shown on the card when there is one, since the popup lies over the view. If the device
        // is offline and the medal isn't ready either, the network message wins.
        ViewProgress::showMessage(card ? static_cast<QWidget *>(card) : view(),
                                  KRLocalizedString(online ? QStringLiteral("你还未达到该勋章的点亮条件！")
                                                           : QStringLiteral("点亮失败,请检查网络连接设置")));
        return;
    }
    hidePopup();
    ViewProgress::startLoading(view());
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("achieveId"), archiveId);
    QPointer<ArchivementPavilionViewController> self(this);
    HttpOperationPtr request = HttpClientEngine::shareClientEngine().sessionRequest(
        "GET", kMedalLightPath, parameters, true,
        [self, archiveId, lottery](const QVariant &, const QVariant &reply, bool ok) {
            if (self)
                self->lightReplied(archiveId, lottery, reply, ok);
        });
    m_requests.removeIf([](const HttpOperationPtr &running) { return !running || running->isFinished(); });
    if (request)
        m_requests.append(request);
}

// Turns the server's answer into a stored, lit medal. Reload, lottery prompt and badge come only
// after the save has succeeded; each earlier return shows a message and leaves the table as it
// was.
void ArchivementPavilionViewController::lightReplied(qint64 archiveId, const QList<AwardPtr> &lottery,
                                                     const QVariant &reply, bool ok)
{
    ViewProgress::stopLoading(view());
    if (!ok || reply.isNull()) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("网络连接失败，请检查网络")));
        return;
    }
    const QVariantMap map = reply.toMap();
    // A refused lighting leaves the medal as it was, whatever else the reply holds.
    const qint64 errCode = map.contains(QStringLiteral("errCode")) ? map.value(QStringLiteral("errCode")).toLongLong() : 0;
    const ArchivementInfoPtr medal = pavilionMedalStore()->archivemnetWithId(archiveId, m_cusUid);
    if (errCode != 0 || !map.contains(QStringLiteral("picId")) || !medal) {
        // The server's text is used only with a nonzero code. Code 0 without a picId shows the
        // general failure message, even if errMsg is filled.
        const QString message = map.value(QStringLiteral("errMsg")).toString();
        ViewProgress::showMessage(view(), errCode != 0 && !message.isEmpty() ? message
                                                                             : KRLocalizedString(QStringLiteral("点亮失败")));
        return;
    }
    medal->picId = map.value(QStringLiteral("picId")).toLongLong();
    medal->status = ArchivementStatus::kLighted;
    const qint64 milliseconds = map.value(QStringLiteral("time")).toLongLong();
    // A time of 0 or a missing one is replaced by the present moment in UTC, so a medal just lit
    // has a date to show.
    medal->time = milliseconds != 0 ? ArchivementInfo::timeFromMilliseconds(milliseconds) : QDateTime::currentDateTimeUtc();
    if (!pavilionMedalStore()->saveArchivement(medal)) {
        qCWarning(lcMedalPavilion) << "a lit medal could not be stored";
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("点亮失败")));
        return;
    }
    // The table reads from the store, so reloading before the save would draw the medal unlit.
    tableView()->reloadData();
    chouJiangRemindWithAwards(lottery);
    LevelAchievementHandle::sharedInstance().addArchivementBadgeAtMe();
}

// Counts the chances among the awards given and asks whether to go to the lottery page. Nothing
// appears when there are none.
void ArchivementPavilionViewController::chouJiangRemindWithAwards(const QList<AwardPtr> &awards)
{
    const AwardSplit split = AwardSplit::fromAwards(awards);
    const qint64 chances = split.lotteryChances();
    if (chances <= 0)
        return;
    const QString url = split.lotteryUrl();
    // The placeholder is replaced as plain text after the translation lookup, so every translation
    // has to keep "%ld" as it stands. Three chances put "3" in its place.
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")),
                                  KRLocalizedString(QStringLiteral("您已获得%ld次抽奖机会，是否前往抽奖？"))
                                      .replace(QStringLiteral("%ld"), QString::number(chances)),
                                  KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")));
    QPointer<ArchivementPavilionViewController> self(this);
    alert->setOtherButtonAction([self, url](AlertView *) {
        if (self)
            openAwardPage(self, url);
    });
    m_lotteryAlert = alert;
    alert->show();
}

// Does nothing without a starting screen, for an empty address or for one that QWebViewController
// doesn't accept as a web page. Award urls come from server data, so the check stands before any
// page is created.
void ArchivementPavilionViewController::openAwardPage(platform::ViewController *from, const QString &url)
{
    const QUrl address(url);
    if (!from || url.isEmpty() || !QWebViewController::isWebPageUrl(address))
        return;
    auto *screen = QWebViewController::initWithUrl(url, QWebViewController::isOwnPageOrigin(address));
    // Inside a navigation stack the page is pushed with the bottom bar hidden; a screen without
    // one presents it modally.
    if (platform::NavigationController *navigation = from->navigationController()) {
        screen->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(screen, true);
        return;
    }
    from->presentViewController(screen, true);
}

// Created at the first share and reused by later ones.
UMShareAssistObejct *ArchivementPavilionViewController::shareAssistObejct()
{
    if (!m_shareAssist)
        m_shareAssist = new UMShareAssistObejct(this, this);
    return m_shareAssist;
}

void ArchivementPavilionViewController::shareWithPlatform(const QString &platform)
{
    // The picture is drawn from the open card, so there is nothing to share once the card has been
    // destroyed. The share blocks leave the popup open for that reason.
    if (!m_archiveDetailView)
        return;
    UMShareModel model;
    model.platformType = UMShareAssistObejct::platformTypeFromPlatform(platform);
    model.shareType = UMShareKind_Image;
    model.shareImage = m_archiveDetailView->shareImage();
    // The result is only logged, and the callback captures nothing, so it needs no guard against
    // the screen having closed.
    shareAssistObejct()->shareWithUMShareModel(model, [](const QVariant &, const std::optional<platform::SocialShareError> &error) {
        if (error)
            qCInfo(lcMedalPavilion) << "-- error" << int(error->code) << "----";
    });
}
