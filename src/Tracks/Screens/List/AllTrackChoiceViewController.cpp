/*
 * Runs a track picker made of a local and a cloud page that share one selection count. Each page
 * keeps its own ticks; a count notification leads to updateSelectCount, which adds them up,
 * refreshes the title and hands each page its new limit. Confirming goes through
 * rightBarButtonItemClick: limit check, backup check, merging of both selections, an optional
 * question about replacing earlier tracks, then finish. finish reports the merged list and
 * dismisses the screen. Callbacks that may come late hold a QPointer to the screen and do nothing
 * once it is gone.
 */
#include "Tracks/Screens/List/AllTrackChoiceViewController.h"

#include <QSet>

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Services/List/TrackListNotifications.h"
#include "Tracks/Services/List/TrackListText.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"
#include "Tracks/Services/Store/TrackDataManager.h"

namespace {

// A page holding one view that fills it.
class ChoicePage : public platform::ViewController
{
public:
    // A null content is allowed: the page then shows the empty-state picture with emptyTitle
    // instead.
    explicit ChoicePage(QWidget *content, const QString &emptyTitle = {}) : m_content(content), m_emptyTitle(emptyTitle) {}

protected:
    void viewDidLoad() override
    {
        platform::ViewController::viewDidLoad();
        if (m_content)
            m_content->setParent(view());
        else
            EmptyDataSetView::showInView(view(), Icons::image(IconId::Sad, 80), m_emptyTitle);
        // The content has just been given its parent and has no geometry for it yet, so it is
        // placed at once.
        viewDidLayoutSubviews();
    }
    void viewDidLayoutSubviews() override
    {
        if (m_content)
            m_content->setGeometry(NavigationBarConfit::contentRect(this));
    }

private:
    // Guarded because the view belongs to its Qt parent after viewDidLoad and can be deleted apart
    // from this page.
    QPointer<QWidget> m_content;
    QString m_emptyTitle;
};

} // namespace

AllTrackChoiceViewController::AllTrackChoiceViewController(QObject *parent) : KorvaSwitchingViewController(parent) {}

AllTrackChoiceViewController::~AllTrackChoiceViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(m_countObserver);
    platform::NotificationCenter::defaultCenter().removeObserver(m_limitObserver);
    // A local view that outlives this screen must not call back into a destroyed delegate.
    if (m_localView)
        m_localView->setDelegate(nullptr);
}

void AllTrackChoiceViewController::viewDidLoad()
{
    QPointer<AllTrackChoiceViewController> self(this);
    // Both observers are registered before the base class loads, so a notification posted during
    // that loading is already handled.
    m_countObserver = platform::NotificationCenter::defaultCenter().addObserver(this, kChangeSelectedTrackCount, nullptr,
                                                                               [self](const platform::Notification &) {
                                                                                   if (self)
                                                                                       self->updateSelectCount();
                                                                               });
    m_limitObserver = platform::NotificationCenter::defaultCenter().addObserver(this, kNeedShowSelectTrackLimitMsg, nullptr,
                                                                               [self](const platform::Notification &) {
                                                                                   if (self)
                                                                                       self->showLimitCountTips();
                                                                               });
    KorvaSwitchingViewController::viewDidLoad();
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("sure")), platform::BarButtonItem::Style::Done, [self](platform::BarButtonItem *) {
            if (self)
                self->rightBarButtonItemClick();
        }));
    navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("cancel")), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (!self)
                return;
            // Inside a navigation controller it is that controller which was presented, so it is
            // the one to dismiss. If nothing presented it, cancel does nothing.
            platform::ViewController *presented = self->navigationController() ? static_cast<platform::ViewController *>(self->navigationController()) : self.data();
            if (presented->presentingViewController())
                presented->dismissViewController(true);
        }));
    updateSelectCount();
}

QList<platform::ViewController *> AllTrackChoiceViewController::switchViewControllers()
{
    // The pages are built on the first call and the same ones returned later, so the ticks survive
    // repeated calls. Default ids set after that first call no longer reach the views.
    if (!m_localPage) {
        auto *local = new LocalTrackChoiceView;
        local->setDelegate(this);
        if (!m_defaultSelectedTrackIds.isEmpty())
            local->setDefaultSelectedIds(m_defaultSelectedTrackIds);
        m_localView = local;
        m_localPage = new ChoicePage(local);
        m_localPage->setTitle(KRLocalizedString(QStringLiteral("本地轨迹")));
        auto *cloud = new CloudTrackChoiceView;
        cloud->setChoiceDelegate(this);
        if (!m_defaultSelectedTrackIds.isEmpty())
            cloud->setDefaultSelectedIds(m_defaultSelectedTrackIds);
        m_cloudView = cloud;
        m_cloudPage = new ChoicePage(cloud);
        m_cloudPage->setTitle(KRLocalizedString(QStringLiteral("云端轨迹")));
    }
    // New pages may start with default ticks, so the title and both limits are worked out again
    // before the pages are handed over.
    updateSelectCount();
    return {m_localPage.data(), m_cloudPage.data()};
}

qint64 AllTrackChoiceViewController::total() const
{
    // A plain sum of ticks without comparing ids; matching a local track with its cloud form is
    // left to removeDuplicateTrack.
    return (m_localView ? m_localView->localSelectedArray().size() : 0) + (m_cloudView ? m_cloudView->cloudSelectedArray().size() : 0);
}

void AllTrackChoiceViewController::updateSelectCount()
{
    const qint64 count = total();
    updateTitleWith(count);
    // The local page takes what is left; the cloud page counts its own ticks against its limit.
    if (m_selectionLimitCount > 0 && m_localView)
        m_localView->setSelectCountLimit(qMax<qint64>(0, m_selectionLimitCount - count));
    // Adding the cloud ticks back makes this the limit minus the local ticks. With a limit of 5, 2
    // local and 1 cloud tick, count is 3: the local page gets 2 more, the cloud page a total of 3.
    if (m_selectionLimitCount > 0 && m_cloudView)
        m_cloudView->setSelectCountLimit(qMax<qint64>(0, m_selectionLimitCount - count + m_cloudView->cloudSelectedArray().size()));
}

void AllTrackChoiceViewController::updateTitleWith(qint64 count)
{
    const QString base = m_VCTitle.isEmpty() ? KRLocalizedString(QStringLiteral("选择轨迹")) : m_VCTitle;
    setTitle(count > 0 ? QStringLiteral("%1（%2）").arg(base).arg(count) : base);
    // Reached when the selection is already over the limit, for example through more default ids
    // than allowed. The ticks stay, and confirming is refused until some are removed.
    if (m_selectionLimitCount > 0 && count > m_selectionLimitCount)
        showLimitCountTips();
}

void AllTrackChoiceViewController::showLimitCountTips()
{
    ViewProgress::showMessage(view(), trackListText(QStringLiteral("只能选择%zd条轨迹"), {QString::number(m_selectionLimitCount)}));
}

// Returns true when the screen has taken over the pick and answered through response, and false
// when response was left uncalled. It takes over only with an overall limit of one and no room
// left on the page.
bool AllTrackChoiceViewController::shouldSelectedTrack(LocalTrackChoiceView *page, const KorvaTrackInfoPtr &,
                                                       std::function<void(bool)> response)
{
    if (m_selectionLimitCount == 1 && page && page->selectCountLimit() == 0) {
        reSelectNewTrack(std::move(response));
        return true;
    }
    return false;
}

bool AllTrackChoiceViewController::shouldSelectedTrack(CloudTrackChoiceView *page, const KorvaTrackInfoPtr &,
                                                       std::function<void(bool)> response)
{
    // The cloud page's limit is the overall limit minus the local ticks, so here it is 0 when the
    // single choice sits on the local page.
    if (m_selectionLimitCount == 1 && page && page->selectCountLimit() == 0) {
        reSelectNewTrack(std::move(response));
        return true;
    }
    return false;
}

// Moves a single choice: both pages are emptied first, so the old tick goes whichever page held
// it, and only then is the new pick approved. Counting comes last so that the title and limits
// include what response changed.
void AllTrackChoiceViewController::reSelectNewTrack(std::function<void(bool)> response)
{
    if (m_localView)
        m_localView->clearSelection();
    if (m_cloudView)
        m_cloudView->clearSelection();
    if (response)
        response(true);
    updateSelectCount();
}

// Checks the chosen local tracks only. A false result stops the confirmation, and the user has to
// confirm again after the upload.
bool AllTrackChoiceViewController::makeSureLocalTrackUpdate()
{
    if (!m_trackMustUpdate || !m_localView)
        return true;
    const qint64 uid = TrackBackUpManager::loggedInUserId();
    QList<KorvaTrackInfoPtr> pending;
    bool othersSkipped = false;
    for (const KorvaTrackInfoPtr &track : m_localView->localSelectedArray()) {
        if (track->backupState() == TrackBackupState::BackedUp)
            continue;
        // Another user's track cannot be backed up before it was edited.
        const bool own = track->createrId() == 0 || (uid != 0 && (track->createrId() == uid || track->originCreaterId() == uid));
        // A track with creator id 0 counts as the user's own even when uid is 0. With uid 7, a
        // track with creator 9 and original creator 7 is also own; one with 9 and 9 is not.
        if (own)
            pending.append(track);
        else
            othersSkipped = true;
    }
    // Only when nothing can be uploaded is the refusal shown. In a mixed selection the user's own
    // tracks are offered first, and the others are met again at the next confirmation.
    if (othersSkipped && pending.isEmpty()) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("未编辑前，他人轨迹无法备份!")));
        return false;
    }
    if (pending.isEmpty())
        return true;
    QPointer<AllTrackChoiceViewController> self(this);
    // Button index 1 starts the upload; any other answer leaves the selection as it is.
    UIAlertViewUtility::showYesOrNoWithMsg(KRLocalizedString(QStringLiteral("您选中的轨迹还没有上传，是否上传")), [self, pending](int index) {
        if (self && index == 1)
            self->updateTracks(pending);
    });
    return false;
}

// Uploads the tracks with the confirm button disabled, so the selection cannot be confirmed while
// the loading state lasts. It does not deliver the selection itself.
void AllTrackChoiceViewController::updateTracks(const QList<KorvaTrackInfoPtr> &tracks)
{
    auto store = TrackDataManager::manager();
    if (!store || tracks.isEmpty())
        return;
    ViewProgress::startLoading(view());
    if (platform::BarButtonItem *right = navigationItem()->rightBarButtonItem())
        right->setEnabled(false);
    // The full number is set before the first upload starts, so an early answer cannot bring the
    // count to zero while others are still to be started.
    m_pendingUploads = int(tracks.size());
    QPointer<AllTrackChoiceViewController> self(this);
    // This local finish hides the member function of the same name: it only ends the loading state
    // and enables the button again.
    auto finish = [self] {
        if (!self)
            return;
        ViewProgress::stopLoading(self->view());
        if (platform::BarButtonItem *right = self->navigationItem()->rightBarButtonItem())
            right->setEnabled(true);
    };
    for (const KorvaTrackInfoPtr &track : tracks) {
        TrackBackUpManager::backUpTrack(track, {}, [self, finish](qint64, const QString &error) {
            if (!self)
                return;
            // A failure ends the loading state at once and is not counted down; uploads already
            // started are not cancelled here.
            if (!error.isEmpty()) {
                ViewProgress::showMessage(self->view(), error);
                finish();
                return;
            }
            if (--self->m_pendingUploads <= 0)
                finish();
        }, true);
    }
}

// Rebuilds the result from scratch, so confirming twice does not list tracks twice.
void AllTrackChoiceViewController::removeDuplicateTrack()
{
    // The cloud page's choices come first; a local track also chosen in its cloud form is
    // listed once.
    m_allSelectedArray.clear();
    QSet<qint64> cloudIds;
    if (m_cloudView) {
        m_allSelectedArray = m_cloudView->cloudSelectedArray();
        for (const KorvaTrackInfoPtr &track : m_allSelectedArray)
            cloudIds.insert(track->trackId());
    }
    if (m_localView) {
        for (const KorvaTrackInfoPtr &track : m_localView->localSelectedArray()) {
            // Id 0 is never treated as a match, so such local tracks are all kept. With cloud id
            // 12 and local ids 0, 12 and 15 the result is 12, 0, 15.
            if (track->trackId() == 0 || !cloudIds.contains(track->trackId()))
                m_allSelectedArray.append(track);
        }
    }
}

// The order matters: the cheap limit check comes first, and the merged list is built only once the
// backup check lets the selection through.
void AllTrackChoiceViewController::rightBarButtonItemClick()
{
    if (m_selectionLimitCount > 0 && total() > m_selectionLimitCount) {
        showLimitCountTips();
        return;
    }
    if (!makeSureLocalTrackUpdate())
        return;
    removeDuplicateTrack();
    // Without earlier tracks there is nothing to replace and the result is delivered directly.
    // Otherwise only the alert's other button leads to finish; declining keeps the screen open.
    if (m_originTracks.isEmpty()) {
        finish();
        return;
    }
    auto *alert = new QXAlertView(QString(),
                                  trackListText(QStringLiteral("当前已选择了轨迹“%@”，是否替换该轨迹的选择？"), {m_originTracks.first()->trackName()}),
                                  KRLocalizedString(QStringLiteral("否")), KRLocalizedString(QStringLiteral("是")));
    QPointer<AllTrackChoiceViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *) {
        if (self)
            self->finish();
    });
    alert->show();
}

// Reports to the delegate first and then to the block; both are optional and both are called if
// set. Dismissal follows, and is skipped when the screen was not presented.
void AllTrackChoiceViewController::finish()
{
    if (m_delegate)
        m_delegate->selectedTrackArray(this, m_allSelectedArray);
    if (m_completeBlock)
        m_completeBlock(this, m_allSelectedArray);
    platform::ViewController *presented = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    if (presented->presentingViewController())
        presented->dismissViewController(true);
}
