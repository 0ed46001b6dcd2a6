#pragma once

#include "Controls/Views/BottomView.h"
#include "Points/Screens/Attachments/FileInfoBrowserViewController.h"
#include "Points/Screens/PointsStyle.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QImage>
#include <QPointer>

#include <memory>

class KRWebImageButton;
class QLabel;
namespace platform {
class BarButtonItem;
}

// The mark points of one track, one page each (photo, voice, video, or the name when there
// is no attachment), with the previous, current and next mark along the bottom and the
// distances between them. For a local track or a recording its marks can be edited, drawn
// on, saved to the album, listed, shared with a watermark and deleted; a cloud track's only
// saved, listed and shared.
class FileListViewController : public FileInfoBrowserViewController,
                               public FileInfoBrowserViewControllerDelegate,
                               public BottomViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kBottomHeight = PointsStyle::kAttachmentBarHeight;
    static constexpr int kPreviousTag = 3001;
    static constexpr int kNextTag = 3003;
    static constexpr int kDoodleQuality = 70;

    explicit FileListViewController(QObject *parent = nullptr);
    ~FileListViewController() override;

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &trackData) { m_trackData = trackData; }
    bool isCloudTrack() const { return m_isCloudTrack; }
    void setIsCloudTrack(bool cloud) { m_isCloudTrack = cloud; }
    // The page to open: the first mark of that name. Kept as a copy and dropped once used.
    std::shared_ptr<TrackPointData> defaultPoint() const { return m_defaultPoint; }
    void setDefaultPoint(const std::shared_ptr<TrackPointData> &point);
    bool disableListView() const { return m_disableListView; }
    void setDisableListView(bool disable) { m_disableListView = disable; }
    // The screen right below is the list of the track's marks.
    bool isFromTableListView() const;

    // The mark on the current page, or null.
    std::shared_ptr<TrackPointData> shownPoint() const;
    platform::BarButtonItem *moreItem();
    platform::BarButtonItem *shareItem();
    BottomView *bottomView() const { return m_bottomView; }
    QLabel *previousLabel() const { return m_previousLabel; }
    QLabel *currentLabel() const { return m_currentLabel; }
    QLabel *nextLabel() const { return m_nextLabel; }
    QLabel *nameLabel() const { return m_nameLabel; }
    // The bar's own way back, shown for a stored local track or a recording.
    QWidget *navigationButton() const { return m_navigationButton; }

    quint64 numberOfFileInfo() override;
    KorvaFileInfoPtr fileInfoAtIndex(quint64 index) override;
    std::optional<QString> textForFileInfo(const KorvaFileInfoPtr &file, quint64 index) override;
    std::optional<QString> titleForFileInfo(const KorvaFileInfoPtr &file, quint64 index) override;

    void gotoItemAtIndex(quint64 index) override;
    void setFullScreenMode(bool fullScreen) override;
    void changeTheBottomSmallImage(quint64 index);
    static void configButton(KRWebImageButton *button, const TrackPointDataPtr &mark);

    // The titles of the more sheet as it would open now, without "取消".
    QStringList moreSheetTitles() const;
    void selectMore();
    void moreSheetChose(const QString &title);
    bool canEditTrack();
    void editCurrentMark();
    void doodleCurrentPhoto();
    // Stores a drawn-on photo as the current mark's new picture (file written off the main
    // thread, the mark list on the main thread).
    void applyDoodle(const QImage &image);
    void saveCurrentPhotoToAlbum();
    void gotoListView();
    void deleteItemTapped();
    void deleteNow();
    void shareButtonDidPressed();
    void handleLongPress();
    bool longPressSheetOpen() const { return m_longPressSheetOpen; }
    void selectTheLastOrNextFile(int tag);
    void goBack();

    void buttonClickWith(KRWebImageButton *button) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void currentItemDidChange() override;

private:
    TrackPointDataList marks() const;
    bool isLocalTrack() const;
    // The current mark's photo file when it is on the device, else empty.
    QString currentLocalPhotoPath() const;
    void layoutBottomBar();
    void storeDoodledMark(quint64 index, const TrackPointDataPtr &original, const QString &newPath);

    KorvaTrackDataPtr m_trackData;
    bool m_isCloudTrack = false;
    bool m_disableListView = false;
    std::shared_ptr<TrackPointData> m_defaultPoint;
    bool m_longPressSheetOpen = false;
    QPointer<platform::BarButtonItem> m_moreItem;
    QPointer<platform::BarButtonItem> m_shareItem;
    QPointer<BottomView> m_bottomView;
    QPointer<QLabel> m_previousLabel;
    QPointer<QLabel> m_currentLabel;
    QPointer<QLabel> m_nextLabel;
    QPointer<QLabel> m_nameLabel;
    QPointer<QWidget> m_navigationButton;
    QPointer<QWidget> m_currentBorder;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
