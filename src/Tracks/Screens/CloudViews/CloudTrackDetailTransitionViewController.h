#pragma once

#include "Controls/Menus/FloatingMenuView.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/SegmentedControl.h"
#include "Tracks/Services/Cloud/TrackAssistObject.h"
#include "Tracks/Screens/CloudViews/CloudTrackInfoViewController.h"
#include "Tracks/Screens/CloudViews/NewCloudTrackDetailViewController.h"
#include "Tracks/Screens/Detail/TrackDetailPages.h"

#include <QPointer>

#include <memory>

class TrackMarksPage;

// The one screen every cloud track opens in: the map tab (which loads the track), the info
// tab and the mark list under a switch in the bar, and a menu of share, export, offline map
// and, for the owner, privacy and delete. Nothing works until the map tab has the track.
class CloudTrackDetailTransitionViewController : public KorvaViewController,
                                                 public platform::ScrollViewDelegate,
                                                 public FloatingMenuViewDelegate,
                                                 public TrackAssistObjectDelegate
{
    Q_OBJECT
public:
    static constexpr int kPageCount = TrackDetailPages::kCount;
    // The buttons of the share sheet.
    enum ShareButton { ShareLink = 0, SharePicture, ShareKml, ShareGpx, ShareKmz };

    explicit CloudTrackDetailTransitionViewController(QObject *parent = nullptr);
    ~CloudTrackDetailTransitionViewController() override;

    NewCloudTrackDetailViewController *trackDetailVC() const { return m_trackDetailVC; }
    CloudTrackInfoViewController *infoVC() const { return m_infoVC; }
    TrackMarksPage *markVC() const { return m_markVC; }
    KorvaTrackDataPtr trackData();
    void setTrackData(const KorvaTrackDataPtr &data) { m_trackData = data; }
    platform::SegmentedControl *segmentControl() const { return m_segmentControl; }
    platform::ScrollView *contentView() const { return m_pages.contentView(); }
    int currentPage() const { return m_currentPage; }
    FloatingMenuView *menuView() const { return m_menuView; }
    bool isPagingEnabled() const { return m_pagingEnabled; }
    // The menu rows for the current track and user.
    QList<FloatingMenuItem> menuItems();
    bool isOwner();

    void segmentControlValueChange(int index);
    void moreActionBtnClick();
    void didSelecteIndex(FloatingMenuView *menu, qint64 index) override;
    void shareMyTrack();
    void exportTrackFile();
    void offlineButtonTapped();
    void setTheTrackAsPrivate();
    void deleteTheTrackTapped();

    void setTheTrackAsPrivateResponse(TrackAssistObject &object, const std::optional<NetworkAssistResponse> &error) override;
    void deleteTracksResponse(TrackAssistObject &object, const NetworkAssistResponse &response) override;

    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;
    void scrollViewDidEndScrollingAnimation(platform::ScrollView *scrollView) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupNav();
    void setupContentView();
    void showPage(int index);
    void pageReached(int index);
    void trackArrived();
    TrackAssistObject *assistObject();
    QWidget *messageView();

    NewCloudTrackDetailViewController *m_trackDetailVC = nullptr;
    CloudTrackInfoViewController *m_infoVC = nullptr;
    TrackMarksPage *m_markVC = nullptr;
    KorvaTrackDataPtr m_trackData;
    QPointer<platform::SegmentedControl> m_segmentControl;
    TrackDetailPages m_pages;
    int m_currentPage = 0;
    bool m_pagingEnabled = false;
    QPointer<FloatingMenuView> m_menuView;
    std::unique_ptr<TrackAssistObject> m_assistObject;
};
