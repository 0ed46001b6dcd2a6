#pragma once

#include "Controls/Cells/AKSwitchCellData.h"
#include "Controls/Cells/AKTableViewCellData.h"
#include "Controls/Editors/SettingTextViewController.h"
#include "Controls/Editors/SettingTitleViewController.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Platform/Device/Location.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/TableView.h"
#include "Points/Screens/Attachments/FileInfoBrowserViewController.h"
#include "Points/Services/Model/InterestPointData.h"

#include <QPointer>

#include <functional>

class PoiEditorViewController;
class QLabel;
class QPushButton;
namespace platform {
class ImageView;
}

class PoiEditorViewControllerDelegate
{
public:
    virtual ~PoiEditorViewControllerDelegate() = default;
    virtual void didSavePoi(PoiEditorViewController *editor, const InterestPointDataPtr &point) {}
};

// The one form on which an interest point is made or changed: name, description, type,
// position, address, telephone, whether it shows on every map, and its photos, voice note
// and video. A new point reaches the store only on "确定"; a stored point (edit mode) is
// saved after every accepted change.
class PoiEditorViewController : public KorvaViewController,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate,
                                public SettingTitleViewControllerDelegate,
                                public SettingTextViewControllerDelegate,
                                public FileInfoBrowserViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int kMaxPhotosPerPick = 50;
    static constexpr qint64 kMaxVoiceBytes = 10000000;
    static constexpr int kPhotoTagBase = 200;
    static constexpr int kPhotoBadgeTagBase = 100;

    explicit PoiEditorViewController(QObject *parent = nullptr);
    ~PoiEditorViewController() override;

    InterestPointDataPtr pointData() const { return m_pointData; }
    void setPointData(const InterestPointDataPtr &point) { m_pointData = point; }
    bool isEdit() const { return m_isEdit; }
    void setIsEdit(bool edit) { m_isEdit = edit; }
    PoiEditorViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(PoiEditorViewControllerDelegate *delegate) { m_delegate = delegate; }
    // Told after each save, as the delegate is.
    void setSavedBlock(std::function<void(const InterestPointDataPtr &point)> block) { m_savedBlock = std::move(block); }
    QStringList toDeletedFilePathArray() const { return m_toDeletedFilePathArray; }
    platform::TableView *tableView() const { return m_tableView; }
    AKTableViewCellDataPtr cellDataAt(const platform::IndexPath &indexPath) const;

    // ---- the form
    static QString stringFormCoordina(double degrees);
    static QString positionText(double latitude, double longitude);
    void saveData();
    // Stores the point; the removed files go from the device and the server only once it was
    // stored. A refusal is told on screen and keeps them.
    [[nodiscard]] bool savePoint();
    // The save of an edit of a stored point, at each change. A refused one is tried again on
    // leaving; still refused, nothing is reported saved and the user chooses to stay or to
    // leave the point as stored.
    void saveEdit();
    bool hasRefusedEdit() const { return m_editRefused; }
    void leave();
    void openRow(const platform::IndexPath &indexPath);
    bool navigationControllerShouldPopBack() override;

    // ---- attachments
    static QString durationText(double seconds);
    void reloadScrollerAndScrollToEnd(bool toEnd = true);
    void addFileClick();
    void photoItemTapped();
    void recordItemTapped();
    void movieItemTapped();
    void addPhotoFiles(const QStringList &paths);
    void didRecorderFinished(const QByteArray &amr, const QString &recorderFile);
    void didRecorderError(const QString &reason);
    void didRecordVideo(const KorvaFileInfoPtr &file);
    void clickToLookImage(int tag);
    void audioButtonTapped();
    void vedioButtonTapped();
    void clickDeleteImage(int badgeTag);
    void clickToDeleteSoundFile();
    void clickToDeleteVedioFile();
    // Removes the attachment now (what the confirmation's "是" runs).
    void removePhotoAt(int index);
    void removeVoice();
    void removeVideo();
    QWidget *attachmentFooter() const { return m_footer; }
    QWidget *attachmentContainer() const { return m_container; }
    QList<QWidget *> attachmentTiles() const { return m_tiles; }
    QLabel *hintLabel() const { return m_hintLabel; }
    QWidget *addTile() const { return m_addTile; }

    // ---- answers
    void didSaveWithText(SettingTitleViewController *screen, const QString &text,
                         const std::optional<platform::IndexPath> &indexPath) override;
    void didSaveWithText(SettingTextViewController *screen, const QString &text,
                         const std::optional<platform::IndexPath> &indexPath) override;
    // The position picker's WGS-84 answer; the address stays as it was.
    void didSelectCoordinate(const platform::LocationCoordinate2D &coordinate);
    quint64 numberOfFileInfo() override;
    KorvaFileInfoPtr fileInfoAtIndex(quint64 index) override;

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCellData();
    void typeSelected(qint64 type);
    void interestPointLoadOnMap();
    void didSaveSuccess();
    void scheduleRemoval(const KorvaFileInfoPtr &file);
    void askToRemove(std::function<void()> remove);
    void refreshFooterViewFrame(int tileCount);
    QWidget *makeTile(int index, const QRect &frame);
    QWidget *deleteBadge(QWidget *tile, int tag, std::function<void()> action);
    void showStatus(const QString &text, MessageStatus status);
    void askToLeaveUnsaved();
    // The point goes back to what is stored; files the edit brought that nothing names go.
    void discardRefusedEdit();
    void popOrDismiss();

    InterestPointDataPtr m_pointData;
    bool m_isEdit = false;
    bool m_editRefused = false;
    InterestPointDataPtr m_lastStored; // edit mode: the point as the store holds it
    PoiEditorViewControllerDelegate *m_delegate = nullptr;
    std::function<void(const InterestPointDataPtr &point)> m_savedBlock;
    QStringList m_toDeletedFilePathArray;
    // Attachments that left a backed-up point; the server is told when the point is saved.
    QList<KorvaFileInfoPtr> m_toDeletedServerFiles;
    QList<QList<AKTableViewCellDataPtr>> m_cellDataArray;
    QPointer<platform::TableView> m_tableView;
    QPointer<QWidget> m_footer;
    QPointer<QWidget> m_container;
    QList<QWidget *> m_tiles;
    QPointer<QLabel> m_hintLabel;
    QPointer<QWidget> m_addTile;
    platform::ObserverToken m_typeObserver = 0;
};
