#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/TableView.h"
#include "Points/Screens/Marks/MarkPointCell.h"
#include "Points/Screens/Marks/MarkPointFrame.h"
#include "Points/PointsRoutes.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QPointer>

#include <functional>
#include <optional>

class QLabel;

// The marks of one track as cards, in the track's order. A row opens the attachment browser
// at that mark; "选择" goes on to saving marks as interest points or deleting them. The list
// of a cloud track only shows.
class MarkPointViewController : public KorvaViewController,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate,
                                public MarkPointCellDelegate,
                                public TrackMarksPage
{
    Q_OBJECT
public:
    explicit MarkPointViewController(QObject *parent = nullptr);
    ~MarkPointViewController() override;

    platform::ViewController *pageViewController() override { return this; }
    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &data) override;
    bool isCloudInterface() const { return m_isCloudInterface; }
    void setIsCloudInterface(bool cloud);
    bool isLocalTrack() const { return m_isLocalTrack; }
    qint64 displayIndex() const { return m_displayIndex; }
    void setDisplayIndex(qint64 index) { m_displayIndex = index; }

    platform::TableView *tableView() const { return m_tableView; }
    QWidget *emptyView() const { return m_emptyView; }
    QLabel *emptyTitleLabel() const { return m_emptyTitle; }
    // One layout per mark, built when first asked for.
    const MarkPointFrameList &markPointFrameArray();
    void setMarkPointFrameArray(std::nullopt_t) { m_frames.reset(); }

    // Called after photos were imported into the track as marks, so the host redraws its map.
    void setMapChanged(std::function<void()> mapChanged) { m_mapChanged = std::move(mapChanged); }
    QLabel *emptyDescriptionLabel() const { return m_emptyDescription; }

    void selectButtonDidPressed();
    // The empty list's import: the album photos of the track's time, as new marks.
    void selectToAddPhotosFromPhone();
    // The import's marks (and the photos it could not place) come back here; stored at once.
    void didImportPhotoMarks(const TrackPointDataList &marks, int skipped);
    void markPointCellDidClickLink(MarkPointCell *cell, const QString &link) override;
    bool navigationControllerShouldPopBack() override;
    void reloadList();

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void willDisplayCell(platform::TableView *tableView, platform::TableViewCell *cell,
                         const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    int markCount() const;
    void reloadEmptyView();
    bool eventFilter(QObject *watched, QEvent *event) override;

    KorvaTrackDataPtr m_trackData;
    bool m_isCloudInterface = false;
    bool m_isLocalTrack = false;
    qint64 m_displayIndex = 0;
    std::optional<MarkPointFrameList> m_frames;
    QPointer<platform::TableView> m_tableView;
    QPointer<QWidget> m_emptyView;
    QPointer<QLabel> m_emptyTitle;
    QPointer<QLabel> m_emptyDescription;
    std::function<void()> m_mapChanged;
};
