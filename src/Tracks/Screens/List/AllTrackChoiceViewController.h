/*
 * Declares the track picker and the interface through which it reports its result. The caller
 * configures it first, then shows it, and receives the merged list through the delegate, the block
 * or both. The setters only store their values: default ids have to be in place before the pages
 * are built, while a changed limit reaches the pages at the next updateSelectCount.
 */
#pragma once

#include "Tracks/Screens/CloudViews/CloudTrackChoiceView.h"

#include "Controls/Containers/KorvaSwitchingViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Tracks/Screens/List/LocalTrackChoiceView.h"

#include <QPointer>

class AllTrackChoiceViewController;

// Receives the result once, when the selection is confirmed; cancelling does not call it.
class AllTrackChoiceViewControllerDelegate
{
public:
    virtual ~AllTrackChoiceViewControllerDelegate() = default;
    virtual void selectedTrackArray(AllTrackChoiceViewController *screen, const QList<KorvaTrackInfoPtr> &tracks) = 0;
};

// Picks tracks from the local and the cloud page under one count and an optional limit; with
// a limit of one, picking another track moves the choice. Chosen local tracks of the user can
// be required to be backed up first (another user's track never is).
class AllTrackChoiceViewController : public KorvaSwitchingViewController,
                                     public LocalTrackChoiceViewDeledate,
                                     public CloudTrackChoiceViewDeledate
{
    Q_OBJECT
public:
    using CompleteBlock = std::function<void(AllTrackChoiceViewController *, const QList<KorvaTrackInfoPtr> &)>;

    explicit AllTrackChoiceViewController(QObject *parent = nullptr);
    ~AllTrackChoiceViewController() override;

    void setDelegate(AllTrackChoiceViewControllerDelegate *delegate) { m_delegate = delegate; }
    void setSelectedTrackCompleteBlock(CompleteBlock block) { m_completeBlock = std::move(block); }
    QString VCTitle() const { return m_VCTitle; }
    // An empty title falls back to the built-in one; the count is appended to either.
    void setVCTitle(const QString &title) { m_VCTitle = title; }
    qint64 selectionLimitCount() const { return m_selectionLimitCount; }
    // Zero or less means no limit. One also switches on moving the choice between pages.
    void setSelectionLimitCount(qint64 limit) { m_selectionLimitCount = limit; }
    const QList<qint64> &defaultSelectedTrackIds() const { return m_defaultSelectedTrackIds; }
    void setDefaultSelectedTrackIds(const QList<qint64> &ids) { m_defaultSelectedTrackIds = ids; }
    bool trackMustUpdate() const { return m_trackMustUpdate; }
    void setTrackMustUpdate(bool must) { m_trackMustUpdate = must; }
    // Tracks chosen earlier. If the list is not empty, confirming first asks about replacing them,
    // naming only the first.
    void setOriginTracks(const QList<KorvaTrackInfoPtr> &tracks) { m_originTracks = tracks; }
    // Filled by removeDuplicateTrack during confirmation, so it does not follow the ticks while
    // the user is still choosing.
    const QList<KorvaTrackInfoPtr> &allSelectedArray() const { return m_allSelectedArray; }
    // Null before the pages are built and after the view has been deleted.
    LocalTrackChoiceView *localView() const { return m_localView; }
    CloudTrackChoiceView *cloudView() const { return m_cloudView; }

    bool useChildNavigationItem() const override { return false; }
    QList<platform::ViewController *> switchViewControllers() override;
    void updateSelectCount();
    void updateTitleWith(qint64 total);
    void showLimitCountTips();
    // False when the user must first back up chosen tracks (the prompt is shown).
    bool makeSureLocalTrackUpdate();
    void updateTracks(const QList<KorvaTrackInfoPtr> &tracks);
    void removeDuplicateTrack();
    void reSelectNewTrack(std::function<void(bool)> response);
    void rightBarButtonItemClick();
    bool shouldSelectedTrack(LocalTrackChoiceView *page, const KorvaTrackInfoPtr &track,
                             std::function<void(bool)> response) override;
    bool shouldSelectedTrack(CloudTrackChoiceView *page, const KorvaTrackInfoPtr &track,
                             std::function<void(bool)> response) override;

protected:
    void viewDidLoad() override;

private:
    void finish();
    qint64 total() const;

    // Not owned, and not cleared if the delegate is destroyed, so it must outlive this screen or
    // be reset.
    AllTrackChoiceViewControllerDelegate *m_delegate = nullptr;
    CompleteBlock m_completeBlock;
    QString m_VCTitle;
    qint64 m_selectionLimitCount = 0;
    QList<qint64> m_defaultSelectedTrackIds;
    bool m_trackMustUpdate = false;
    QList<KorvaTrackInfoPtr> m_originTracks;
    QList<KorvaTrackInfoPtr> m_allSelectedArray;
    // The pages and views are watched, not owned, through QPointer; a deleted one reads as null,
    // which the methods check before use.
    QPointer<platform::ViewController> m_localPage;
    QPointer<platform::ViewController> m_cloudPage;
    QPointer<LocalTrackChoiceView> m_localView;
    QPointer<CloudTrackChoiceView> m_cloudView;
    platform::ObserverToken m_countObserver = 0;
    platform::ObserverToken m_limitObserver = 0;
    // Uploads of the current batch that have not yet succeeded; the loading state ends when it
    // reaches zero or an upload fails.
    int m_pendingUploads = 0;
};
