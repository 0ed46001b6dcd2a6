/*
 * Presents one event as a grouped table with a header and a footer, and lets the user refresh,
 * edit, delete or share it. Data enters through setActivityInfo, which finds the event's local
 * track, builds m_sections and updates the views; server refreshes and the added-event note come
 * back through it. m_trackInfo decides whether the track row opens the track or offers a download.
 * A download passes from the cloud loader to the download queue and ends in
 * didFinishDownloadForTask. Many callbacks hold a QPointer, since they can arrive after the screen
 * is gone.
 */
#include "Outings/Screens/EventDetail/ActivityDetailViewController.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/InsetLabels.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/OutingsRoutes.h"
#include "Share/ShareRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Share/Services/ShareData/ShareData.h"
#include "Tracks/Services/Backup/CloudTrackLoad.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Outings/Screens/EventDetail/ActivityDetailHeaderView.h"
#include "Outings/Logic/EventDetail/ActivityDetailLogic.h"
#include "Outings/Services/Events/ActivityDataManager.h"
#include "Outings/Services/Events/ActivityManager.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

using platform::keytext::text;

const QColor kMissingBlue = Palette::color(PaletteRole::Link);
const QString kDetailCellId = QStringLiteral("cellIdentifier1");

} // namespace

ActivityDetailViewController::ActivityDetailViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
    setTitle(text("活动详情"));
}

ActivityDetailViewController::~ActivityDetailViewController()
{
    // Drops what viewDidLoad registered, so no note reaches a destroyed controller.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void ActivityDetailViewController::setActivityInfo(const KROutdoorActivityInfoPtr &info)
{
    // May be called before the view is loaded: the footer and the table reload are then skipped,
    // the header is made but not attached, and viewDidLoad repeats the steps. The track comes
    // first because both the rows and the footer depend on it.
    m_activityInfo = info;
    setupTrackInfo();
    setUpCellArray();
    setUpHeaderView();
    setUpFooterView();
    reloadIfLoaded();
}

void ActivityDetailViewController::reloadIfLoaded()
{
    if (isViewLoaded())
        tableView()->reloadData();
}

void ActivityDetailViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    tableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::SingleLine);
    QPointer<ActivityDetailViewController> self(this);
    // From the right edge: edit, then share.
    auto *edit = new platform::BarButtonItem(Icons::image(IconId::Edit, 24, PaletteRole::OnBrand),
                                             platform::BarButtonItem::Style::Plain,
                                             [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     self->editeActivityMessage();
                                             },
                                             this);
    auto *share = new platform::BarButtonItem(Icons::image(IconId::Share, 24, PaletteRole::OnBrand),
                                              platform::BarButtonItem::Style::Plain,
                                              [self](platform::BarButtonItem *) {
                                                  if (self)
                                                      self->sharedActivity();
                                              },
                                              this);
    navigationItem()->setRightBarButtonItems({edit, share});
    // Runs the setup again because an event set before loading could not reach the table. With no
    // event the sections are empty and the header shows no state.
    setupTrackInfo();
    setUpCellArray();
    setUpHeaderView();
    setUpFooterView();
    setupRefrshControl();
    tableView()->reloadData();

    // Passing false keeps this first refresh quiet: the rows update if it succeeds, and a failure
    // shows no message.
    refreshViewWithWarning(false);
    // The download is offered unasked only while the event has not ended and no local track was
    // found. After the end the track row still offers it on a tap.
    if (m_activityInfo && platform::Clock::now() < m_activityInfo->endTime && !m_trackInfo)
        showArlertView();

    platform::NotificationCenter::defaultCenter().observe<DidAddActivityNote>(this, [self](const DidAddActivityNote &note) {
        if (self)
            self->refreshViewWhenActivityChengedGroup(note.event);
    });
}

void ActivityDetailViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    const int width = tableView()->width();
    // Acts only when the width has changed, since layout passes also come for other reasons. The
    // resized header is handed to the table again so that it takes up the new frame; the footer is
    // rebuilt because its text wraps differently.
    if (m_headerView && m_headerView->width() != width) {
        m_headerView->resize(width, ActivityDetailHeaderView::kHeight);
        tableView()->setTableHeaderView(m_headerView);
    }
    if (m_footerWidth != width)
        setUpFooterView();
}

// ---- content

void ActivityDetailViewController::setupTrackInfo()
{
    // Starts from nothing, so a track of the previous event cannot survive. The stored address is
    // tried first, then the event's track id.
    m_trackInfo.reset();
    if (!m_activityInfo)
        return;
    const auto store = TrackDataManager::manager();
    if (!store)
        return;
    KorvaTrackInfoPtr track = m_activityInfo->trackStoreIDUrl.isEmpty()
                                  ? nullptr
                                  : store->trackFromURIRepresentation(m_activityInfo->trackStoreIDUrl.toString());
    const qint64 storedId = track ? track->trackId() : 0;
    // A missing track counts as id 0, so an event without a track id needs no search. If the
    // address leads to track 41 while the event names 57, the result is dropped and 57 is looked
    // up. A hit rewrites the address and saves the event, so the next call succeeds at the first
    // step.
    if (storedId != m_activityInfo->trackId) {
        track = m_activityInfo->trackId ? store->trackInfoByTrackOrSportID(m_activityInfo->trackId, KorvaTrackInfo::StoreMarkTrack)
                                        : nullptr;
        if (track) {
            m_activityInfo->trackStoreIDUrl = QUrl(track->storeID());
            ActivityManager::sharedManager().saveOutdoorActivity(m_activityInfo);
        }
    }
    m_trackInfo = track;
}

void ActivityDetailViewController::setUpCellArray()
{
    // The sections are rebuilt whole from the event; without one they stay empty and the table has
    // no rows.
    m_sections.clear();
    if (!m_activityInfo)
        return;
    const KROutdoorActivityInfo &event = *m_activityInfo;
    QPointer<ActivityDetailViewController> self(this);
    const auto entryPage = [self] {
        if (self)
            self->openEntryPage();
    };

    QList<ActivityDetailRow> first;
    first.append({text("活动时间:"), ActivityDetailLogic::timeRangeText(event), false, false, {}});
    // The first flag, missing, only picks the link colour in cellForRowAtIndexPath, and the second
    // is the disclosure arrow. The group row sets the colour whatever its value, and a tap on it
    // opens the entry page.
    first.append({text("组    别 :"), event.subGroup, true, false, entryPage});
    first.append({text("总 里 程:"), ActivityDetailLogic::mileageText(event), false, false, {}});

    // An empty value becomes "未绑定" in the link colour and leads to the entry page. A value that is
    // present is plain text and does nothing on a tap.
    const auto numberRow = [&](const char *title, const QString &value) {
        if (value.isEmpty())
            return ActivityDetailRow{text(title), text("未绑定"), true, false, entryPage};
        return ActivityDetailRow{text(title), value, false, false, {}};
    };
    QList<ActivityDetailRow> second;
    // Type 1 events get no team rows, so this section holds one row for them and three for the
    // others. Code that addresses rows by a fixed index has to allow for that.
    if (event.eventType != 1) {
        second.append(numberRow("队伍编号:", event.teamNumber));
        second.append(numberRow("队伍名称:", event.teamName));
    }
    second.append(numberRow("个人编号:", event.personalNumber));

    QList<ActivityDetailRow> third;
    third.append({text("签到排名"), ActivityDetailLogic::signProgressText(event), false, true, [self] {
                      if (self && self->m_activityInfo)
                          OutingsRoutes::shared().openEventSignInList(self, self->m_activityInfo);
                  }});
    // Looks the track up again, so a caller that has only changed the event's track address, such
    // as downloadTrackCompletionWith, gets a current m_trackInfo by rebuilding the rows.
    setupTrackInfo();
    if (m_trackInfo) {
        third.append({text("活动轨迹"), m_trackInfo->trackName(), false, true, [self] {
                          if (!self || !self->m_trackInfo)
                              return;
                          // The full track data is read only on the tap; the row itself needs just
                          // the name. If the store or the data is not there, nothing opens.
                          const auto store = TrackDataManager::manager();
                          const KorvaTrackDataPtr data = store ? store->trackDataForTrack(self->m_trackInfo) : nullptr;
                          if (data)
                              TracksRoutes::shared().openLocalTrackDetail(self, data);
                      }});
    } else {
        third.append({text("活动轨迹"), text("活动轨迹丢失"), true, true, [self] {
                          if (self)
                              self->showArlertView();
                      }});
    }
    m_sections = {first, second, third};
}

void ActivityDetailViewController::setUpHeaderView()
{
    // The header is created once and then reused, so repeated calls replace its event and not the
    // view. Before the view is loaded it is only filled; its width and its place in the table
    // follow later.
    if (!m_headerView) {
        m_headerView = ActivityDetailHeaderView::createViewFromNib();
        m_headerView->setObjectName(QStringLiteral("eventDetailHeader"));
    }
    m_headerView->setActivityinfo(m_activityInfo);
    if (isViewLoaded()) {
        m_headerView->resize(tableView()->width(), ActivityDetailHeaderView::kHeight);
        tableView()->setTableHeaderView(m_headerView);
    }
}

void ActivityDetailViewController::setUpFooterView()
{
    if (!isViewLoaded())
        return;
    const int width = tableView()->width();
    // Remembers the width the text was wrapped for; viewDidLayoutSubviews compares against it to
    // decide on a rebuild.
    m_footerWidth = width;
    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("eventDetailFooter"));
    if (m_trackInfo) {
        auto *label = new GapLabel(footer);
        label->setObjectName(QStringLiteral("eventTrackDescription"));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setMargin(GapLabel::kGap);
        label->setFont(KitStyle::font(FontRole::Body));
        label->setStyleSheet(QStringLiteral("QLabel { background: white; color: %1; }").arg(Palette::css(PaletteRole::SecondaryText)));
        label->setText(QStringLiteral("    ") + m_trackInfo->trackPs());
        // The text is measured 40 narrower than the table and the label made 20 narrower, which
        // leaves room for padding on both sides. At a width of 375 it wraps at 335 in a label of
        // 355; text 60 high gives a label of 101 and a footer of 141, with 10 free above and 30
        // below. The lower bound of 1 keeps the wrap width positive in a very narrow table.
        const QRect bounds = QFontMetrics(label->font())
                                 .boundingRect(QRect(0, 0, std::max(1, width - 40), 1000), Qt::TextWordWrap, label->text());
        const int height = bounds.height() + 41;
        label->setGeometry(10, 10, std::max(0, width - 20), height);
        footer->resize(width, height + 40);
    } else {
        footer->resize(width, 0);
    }
    tableView()->setTableFooterView(footer);
    m_footerView = footer;
}

int ActivityDetailViewController::numberOfSectionsInTableView(platform::TableView *) { return int(m_sections.size()); }

int ActivityDetailViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    // value() gives an empty list for a section out of range, so a stale index yields 0 rows
    // instead of a failed access.
    return int(m_sections.value(section).size());
}

platform::TableViewCell *ActivityDetailViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                             const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kDetailCellId);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, kDetailCellId);
    // A dequeued cell still carries the look of its last row, so the texts, colours and accessory
    // are set on both paths, also when the row has no value for them.
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    const ActivityDetailRow row = m_sections.value(indexPath.section).value(indexPath.row);
    cell->textLabel()->setText(row.title);
    cell->textLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::Text)));
    cell->detailTextLabel()->setFont(KitStyle::font(FontRole::Body));
    cell->detailTextLabel()->setText(row.detailText);
    cell->detailTextLabel()->setStyleSheet(row.missing ? QStringLiteral("color: %1;").arg(kMissingBlue.name())
                                                       : QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::SecondaryText)));
    cell->setAccessoryType(row.disclosure ? platform::TableViewCell::AccessoryType::DisclosureIndicator
                                          : platform::TableViewCell::AccessoryType::None);
    return cell;
}

void ActivityDetailViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // Takes a copy of the row. An action can lead to setUpCellArray, which replaces m_sections,
    // and a reference into it would then dangle while the action is still running.
    const ActivityDetailRow row = m_sections.value(indexPath.section).value(indexPath.row);
    if (row.action)
        row.action();
}

// ---- the entry page

QString ActivityDetailViewController::webURLString() const
{
    return m_activityInfo ? ActivityDetailLogic::webURLString(*m_activityInfo) : QString();
}

QWebViewController *ActivityDetailViewController::getActivityInfoBundleWebView()
{
    if (!m_activityInfo)
        return nullptr;
    // The end of the event is checked before the login, so nobody is asked to sign in for a page
    // that can no longer be changed. In both cases the user has already been told when nullptr
    // comes back, and the caller need not report anything.
    if (m_activityInfo->activityGoingStatue() == KROutdoorActivityEnded) {
        ViewProgress::showMessage(view(), text("活动已结束无法修改个人参赛信息"));
        return nullptr;
    }
    if (!AccountManager::hasLoggedIn()) {
        LoginManager::showUnLoggedAlertOpeningLogin();
        return nullptr;
    }
    const QString address = webURLString();
    return QWebViewController::initWithUrl(address, ActivityDetailLogic::mayCarryIdentity(address));
}

void ActivityDetailViewController::openEntryPage()
{
    QWebViewController *page = getActivityInfoBundleWebView();
    if (!page)
        return;
    // The navigation controller receives the page. Without one nothing else would hold it, so it
    // is deleted here.
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        delete page;
}

void ActivityDetailViewController::editBundleMessage() { openEntryPage(); }

void ActivityDetailViewController::editeActivityMessage()
{
    using platform::AlertAction;
    auto *sheet = new platform::AlertController(text("编辑"), QString(), platform::AlertController::Style::ActionSheet);
    QPointer<ActivityDetailViewController> self(this);
    sheet->addAction({text("修改个人参赛信息"), AlertAction::Style::Default, [self](const AlertAction &) {
                          if (self)
                              self->editBundleMessage();
                      }});
    sheet->addAction({text("删除"), AlertAction::Style::Default, [self](const AlertAction &) {
                          if (self)
                              self->deleteActivity();
                      }});
    sheet->addAction({text("取消"), AlertAction::Style::Cancel, {}});
    presentViewController(sheet, true);
}

// ---- refresh

void ActivityDetailViewController::refreshViewWithWarning(bool warning)
{
    QPointer<ActivityDetailViewController> self(this);
    // Ends both stages of the refresh. It does nothing for a quiet refresh, otherwise it takes the
    // loading display away and shows the failure; an empty text means success.
    const auto done = [self, warning](const QString &failure) {
        if (!self || !warning)
            return;
        ViewControllerProgress::stopLoading(self);
        if (!failure.isEmpty())
            ViewProgress::showMessage(self->view(), failure);
    };
    // The refresh has two steps: first the user's events, then the sign-in points of this one. The
    // second starts only when the first reports code 0 and success, and after each step the event
    // is read back from the manager and shown through setActivityInfo.
    ActivityManager::sharedManager().updateAllMyActivityInfoFromeSeverWithCompletionBlock(
        [self, done](int code, bool success, const QString &message) {
            if (!self || !self->m_activityInfo)
                return;
            if (code != 0 || !success) {
                done(message);
                return;
            }
            ActivityManager &manager = ActivityManager::sharedManager();
            // Both keys are taken before setActivityInfo can swap the event, so the second step
            // looks up the same entry even if the screen's event has changed in the meantime.
            const qint64 id = self->m_activityInfo->activityID;
            const qint64 group = self->m_activityInfo->groupId;
            if (const KROutdoorActivityInfoPtr stored = manager.activityInfoOfID(id, group))
                self->setActivityInfo(stored);
            manager.refreashActivitySignedPointArrayWithActivityInfo(
                self->m_activityInfo,
                [self, done, id, group](int pointsCode, const std::optional<QList<KRActivitySingPointPtr>> &, bool pointsSuccess,
                                        const QString &pointsMessage) {
                    if (!self)
                        return;
                    if (pointsCode != 0 || !pointsSuccess) {
                        done(pointsMessage);
                        return;
                    }
                    if (const KROutdoorActivityInfoPtr stored = ActivityManager::sharedManager().activityInfoOfID(id, group))
                        self->setActivityInfo(stored);
                    done({});
                });
        });
}

void ActivityDetailViewController::refreshControlDidTriggerRefresh(VBRefreshControl *control)
{
    ViewControllerProgress::startLoadingWithText(this, text("正在刷新"));
    refreshViewWithWarning(true);
    // The pull control is released at once, without waiting for the server. The loading text
    // started above stays until the refresh calls done.
    if (control)
        control->refreshControlDidFinishedLoading(tableView());
}

void ActivityDetailViewController::refreshViewWhenActivityChengedGroup(const KROutdoorActivityInfoPtr &arrived)
{
    // Only the activity id is compared. An arriving event with the same id but another group id
    // therefore still replaces the one shown.
    if (arrived && m_activityInfo && arrived->activityID == m_activityInfo->activityID)
        setActivityInfo(arrived);
}

// ---- the track

void ActivityDetailViewController::showArlertView()
{
    QPointer<ActivityDetailViewController> self(this);
    UIAlertViewUtility::showAlert(text("提示"), text("活动轨迹不存在，是否下载该活动轨迹"), text("取消"),
                                  text("下载"), [self](int index) {
                                      // Index 1 stands for the download button; another answer
                                      // leaves everything as it was.
                                      if (self && index == 1)
                                          self->downloadTrack();
                                  });
}

void ActivityDetailViewController::downloadTrack()
{
    if (!m_activityInfo)
        return;
    QPointer<ActivityDetailViewController> self(this);
    // Nothing is stored while the track is fetched: the user may stop it.
    m_trackTask = CloudTrackLoad::start(m_activityInfo->trackId, TaskCancel::ByUser,
                                        [self](const KorvaTrackDataPtr &data, const QString &message) {
        if (!self)
            return;
        // An error text or missing data both end the download here. When data is missing without a
        // text, a general message is shown, so the failure is never silent.
        if (!message.isEmpty() || !data) {
            ViewProgress::showMessage(self->view(), message.isEmpty() ? text("轨迹数据错误") : message);
            return;
        }
        // Its files come through the download queue, which keeps what it has stored.
        self->m_trackTask = LongTask::create(text("正在获取轨迹..."), TaskCancel::None);
        TaskProgressView::showInView(self->view(), self->m_trackTask);
        TrackDownloadManager &queue = TrackDownloadManager::sharedInstance();
        // The screen registers as delegate before the track is queued, so that it is already
        // listening when the task finishes. didFinishDownloadForTask then ends the new
        // m_trackTask.
        queue.addDownloadTaskDelegate(self);
        queue.addDownloadTrackData(data, true);
    });
    if (TaskProgressView *progress = TaskProgressView::showInView(view(), m_trackTask))
        progress->setShowsFailure(false); // the screen's own message tells it
}

void ActivityDetailViewController::didFinishDownloadForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &task,
                                                            const QString &message)
{
    // The queue can report other tracks too, so a task counts only if its track id is that of the
    // event on screen. After a switch to an event with another track, a late result is ignored.
    if (!task || !m_activityInfo || task->trackId() != m_activityInfo->trackId)
        return;
    // Finished before the message is looked at, so the progress display ends on failure as well as
    // on success.
    if (m_trackTask)
        m_trackTask->finish();
    if (!message.isEmpty()) {
        ViewProgress::showMessage(view(), message);
        return;
    }
    downloadTrackCompletionWith(task->trackData());
}

void ActivityDetailViewController::downloadTrackCompletionWith(const KorvaTrackDataPtr &data)
{
    const KorvaTrackInfoPtr track = data ? data->trackInfo() : nullptr;
    // Checks the id of the data itself, not that of the task, so a track that does not belong to
    // the event is never linked to it.
    if (!track || !m_activityInfo || track->trackId() != m_activityInfo->trackId)
        return;
    const auto store = TrackDataManager::manager();
    // Set ahead of saveTrackData, so the track already has this status when it is handed to the
    // store.
    track->setTrackBackUpMarkStatus(2);
    if (!store || !store->saveTrackData(data)) {
        ViewProgress::showMessage(view(), text("轨迹保存失败"));
        return;
    }
    // The address is taken over only after a successful save. A failed one returns above and
    // leaves the event pointing where it did before.
    m_activityInfo->trackStoreIDUrl = QUrl(track->storeID());
    ActivityManager::sharedManager().saveAndUpdateOutdoorActivity(m_activityInfo, false);
    ViewProgress::showMessage(view(), text("轨迹下载成功"));
    // Rebuilding the rows finds the track through the new address and sets m_trackInfo, which the
    // footer then reads for its description. The other order would build the footer from the old
    // state.
    setUpCellArray();
    setUpFooterView();
    reloadIfLoaded();
}

// ---- delete and share

void ActivityDetailViewController::deleteActivity()
{
    QPointer<ActivityDetailViewController> self(this);
    UIAlertViewUtility::showAlert(text("提示"), text("确定要删除本活动吗？"), text("否"), text("是"),
                                  [self](int index) {
                                      // The deletion is started only by index 1, the "是" button.
                                      if (self && index == 1)
                                          self->deleteLocalAndServerActivityInfo();
                                  });
}

void ActivityDetailViewController::deleteLocalAndServerActivityInfo()
{
    if (!m_activityInfo)
        return;
    QPointer<ActivityDetailViewController> self(this);
    ActivityManager::sharedManager().deleteActivityMessageInSeverAndLocalWithActivityInfo(
        m_activityInfo, [self](int code, bool success, const QString &message) {
            if (!self)
                return;
            // On failure the screen stays open with the server's message, and neither the pop nor
            // the note takes place.
            if (code != 0 || !success) {
                ViewProgress::showMessage(self->view(), message);
                return;
            }
            if (platform::NavigationController *navigation = self->navigationController())
                navigation->popViewController(true);
            // Posted after the pop and without using self, so it does not matter whether leaving
            // the screen has destroyed the controller.
            platform::NotificationCenter::defaultCenter().post(kDeletActivityInfoInSeverAndLocalNote);
        });
}

void ActivityDetailViewController::sharedActivity()
{
    if (!m_activityInfo)
        return;
    // The share card reads an outing's id, name and cover; the event's page is the same address.
    auto outing = std::make_shared<KRActivityBaseInfo>();
    outing->activityID = m_activityInfo->activityID;
    outing->activityName = m_activityInfo->name;
    // The cover address is set only for a positive picture id; otherwise the outing goes out
    // without one.
    if (m_activityInfo->picID() > 0)
        outing->setCoverPicUrl(NSParameterHelper::urlForFileID(m_activityInfo->picID(), ShareData::kOutingCoverSpecification));
    ShareRoutes::ShareScreenRequest request;
    request.data = ShareData::shareDataWithOldActivityInfo(outing);
    // Set after the share data has been built, so that the event's own page address replaces
    // whatever link the builder put there.
    request.data->shareUrl = webURLString();
    request.title = text("分享活动");
    request.shareType = 2;
    ShareRoutes::shared().openShareScreen(this, request);
}
