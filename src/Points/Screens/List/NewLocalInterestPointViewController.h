/*
 * Runs a screen on one flat list, m_items, in which the breadcrumb, the folders and the points
 * share one index. Taps on the editing bar arrive through the assist object's callbacks, and the
 * actions work on whatever rows are chosen at that moment. A backup spans several calls:
 * uploadItemClick starts a batch on the shared uploader, each answer comes back through one of two
 * delegate methods, and a counter runs down until the task ends. Moving and exporting hand the
 * chosen points to another screen, which this class keeps a pointer to, or to the share routes,
 * for which it holds the document.
 */
#pragma once

#include "Base/Tasks/LongTask.h"
#include "Controls/Cells/MenuCell.h"
#include "Controls/Editors/SettingTitleViewController.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Core/DataBase/KRDirectory.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Points/Screens/PointsStyle.h"
#include "Points/Screens/List/MoveToPointViewController.h"
#include "Points/Screens/List/UIInterestPointAssistObject.h"
#include "Points/Screens/Map/NewPoiPickerViewController.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Store/MyFolder.h"
#include "Points/Services/Upload/InterestPointUploader.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

// A forward declaration is enough for the manager, since this header only names it inside a
// shared_ptr.
class KDInterestedPointManager;
class LYTActionSheet;
class MoveToPointViewController;

// One entry of the list: the breadcrumb row (always first), a folder or a point.
struct LocalPointListEntry
{
    // The kind decides which field below counts: text for Breadcrumb, folder for Folder, point for
    // Point. Test isPoint() before touching point, as moveItemClick does.
    enum class Kind { Breadcrumb = 0, Folder = 1, Point = 2 };
    // An entry built without a kind passes for the breadcrumb, so isFolder() and isPoint() both
    // answer false until the kind is set.
    Kind kind = Kind::Breadcrumb;
    QString text; // the breadcrumb's folder name
    MyFolderPtr folder;
    InterestPointDataPtr point;

    bool isFolder() const { return kind == Kind::Folder; }
    bool isPoint() const { return kind == Kind::Point; }
};

// One folder of the local interest point store: the breadcrumb row, the sub-folders and the
// points stored directly in it that belong to the user logged in (or to nobody), with a type
// filter, folders, a new point, row menus and, in editing mode, moving, loading onto the
// map, backing up, exporting and deleting the chosen rows.
class NewLocalInterestPointViewController : public platform::ViewController,
                                            public platform::TableViewDataSource,
                                            public platform::TableViewDelegate,
                                            public UIInterestPointAssistObjectDelegate,
                                            public UIInterestPointFilterScreen,
                                            public MenuCellDelegate,
                                            public SettingTitleViewControllerDelegate,
                                            public NewPoiPickerViewControllerDelegate,
                                            public InterestPointUploaderDelegate
{
    Q_OBJECT
public:
    static constexpr double kFolderRowHeight = 70;
    static constexpr double kBreadcrumbRowHeight = PointsStyle::kRowHeight;

    explicit NewLocalInterestPointViewController(QObject *parent = nullptr);
    ~NewLocalInterestPointViewController() override;

    KRDirectoryPtr currentDirectory() const { return m_currentDirectory; }
    // Stores the folder and nothing more; m_items stays as it was until the list is built again.
    void setCurrentDirectory(const KRDirectoryPtr &directory) { m_currentDirectory = directory; }
    // The actions use the result without a null check to reach the navigation controller, so it
    // has to return an object whenever one of them can run.
    UIInterestPointAssistObject *assistObject();
    platform::TableView *tableView() override { return m_tableView; }
    const QList<LocalPointListEntry> &items() const { return m_items; }
    QStringList directoryItems() const { return m_directoryItems; }
    QLineEdit *searchBar() const { return m_searchBar; }
    bool lockUpdate() const { return m_lockUpdate; }

    // ---- building the list
    void updateData();
    void initLocalDataWithItemDirectory(const KRDirectoryPtr &directory);
    void getItemsByFilterId(quint64 menuId);
    qsizetype indexOfInterestId(qint64 localId) const;
    qsizetype indexOfDictoryWithTitle(const QString &title) const;
    void searchBarShouldBeginEditing();
    void filterButtonClick() override;

    // ---- selection
    quint64 selectedRows() const;
    // Returned by value, so a caller can keep the list past cancelEditing(), as uploadItemClick
    // does, or capture it in an alert's callback, as chooseExport does.
    InterestPointList selectedInterestPoints();
    QList<MyFolderPtr> selectedFolders() const;
    // The guard in front of the actions. They return without a word when it answers false, so any
    // hint to the user has to come from here.
    bool checkSelectedInterestPoints();
    // One alarm at each chosen point that has none yet; the maps show them at once.
    void setAlarmsOnSelectedPoints();
    void resetAllSelected();
    void cancelEditing();
    void updateTitle();
    void tryToChangeAddToMap();
    void toggleRow(int row);
    void removeFromMap(const InterestPointList &points);
    void deleteForSide();
    // A finished move ends here too, with deleteCache false, once the move screen has been
    // dismissed.
    void deleteSelectedItems(bool deleteCache);
    std::optional<int> singleRow() const { return m_singleRow; }

    // ---- actions on the chosen points
    void exportPoints(const InterestPointList &points, int fileType);
    // Checks and warns, then exports.
    void chooseExport(int fileType);
    // Points of the batch still waiting for an answer. A failed upload counts as answered just
    // like a successful one, so the number reaches 0 even if nothing was stored.
    qint64 pendingUploads() const { return m_pendingUploads; }
    // The running or last upload: "正在上传兴趣点..." with the share of points answered.
    LongTaskPtr uploadTask() const { return m_uploadTask; }
    // Filled by exportPoints(); a call with no points leaves the earlier document in place.
    KorvaTrackDataPtr sharedTrackData() const { return m_sharedTrackData; }
    LYTActionSheet *actionSheet() const { return m_actionSheet; }
    MoveToPointViewController *moveScreen() const { return m_moveScreen; }
    // Makes the time an export is named after (tests fix it).
    static std::function<QDateTime()> &exportClock();

    void managerItemClick(UIInterestPointAssistObject *assist, QToolButton *item) override;
    void createFolderItemClick(UIInterestPointAssistObject *assist, QToolButton *item) override;
    void addPointItemClick(UIInterestPointAssistObject *assist, QToolButton *item) override;
    void addToMapItemClick(UIInterestPointAssistObject *assist, QToolButton *item) override;
    void cancelAddToMapItemClick(UIInterestPointAssistObject *assist, QToolButton *item) override;
    void moveItemClick(UIInterestPointAssistObject *assist, QToolButton *item) override;
    void uploadItemClick(UIInterestPointAssistObject *assist, QToolButton *item) override;
    void moreItemClick(UIInterestPointAssistObject *assist, QToolButton *item) override;
    // The button can be null: the "更多" sheet calls this with nullptr, as no tool button was tapped
    // for that entry.
    void deleteItemClick(UIInterestPointAssistObject *assist, QToolButton *item) override;
    void cancelButtonClick(UIInterestPointAssistObject *assist, platform::BarButtonItem *button) override;
    void selectedAllButtonClick(UIInterestPointAssistObject *assist, platform::BarButtonItem *button) override;
    void cleaupButtonClick(UIInterestPointAssistObject *assist, platform::BarButtonItem *button) override;
    void sureDelete(UIInterestPointAssistObject *assist, bool sure) override;
    void didSelectedFilterWithId(UIInterestPointAssistObject *assist, quint64 menuId) override;

    // Each call takes one off m_pendingUploads, so a point must be answered once only, either here
    // or through interestPointUploadingFailed; a second answer would end the batch early.
    void didUploadPoint(InterestPointUploader &uploader, const InterestPointDataPtr &point) override;
    void interestPointUploadingFailed(InterestPointUploader &uploader, const InterestPointDataPtr &point,
                                      const std::optional<KRError> &error) override;
    void didSaveInterestPointData(NewPoiPickerViewController *picker, const InterestPointDataPtr &point) override;

    // ---- rows and folders
    bool canShowMenuAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    std::optional<QList<MenuCellItem>> menuItemsAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    void didSelectMenuAtIndex(platform::TableView *tableView, quint64 index, const platform::IndexPath &indexPath) override;
    void mendFolderNameAtIndexPath(const platform::IndexPath &indexPath);
    bool isValidText(SettingTitleViewController *screen, const QString &text) override;
    QString settingTitleViewController(SettingTitleViewController *screen) override;
    void didSaveWithText(SettingTitleViewController *screen, const QString &text,
                         const std::optional<platform::IndexPath> &indexPath) override;

    // ---- table
    int numberOfSectionsInTableView(platform::TableView *tableView) override { return 1; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *, int) override { return 0.01; }
    double heightForFooterInSection(platform::TableView *, int) override { return 69; }
    bool canEditRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    platform::TableViewCell::EditingStyle editingStyleForRowAtIndexPath(platform::TableView *tableView,
                                                                        const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Can return null, and callers have to test for it: moveItemClick leaves without opening
    // anything, addToMapItemClick reports a failed save.
    std::shared_ptr<KDInterestedPointManager> store();
    void showEmptyStateIfNeeded();
    void openFolderEditor(const QString &title, const QString &text, bool mend,
                          const std::optional<platform::IndexPath> &indexPath);
    void removeRows(QList<int> rows);
    void showMessage(const QString &text);
    // Expects at least one point. The task is finished by uploadEnded(), which runs once per
    // answer, so an empty batch would leave the progress view with nothing to close it.
    // uploadItemClick returns before the call when nothing is pending.
    void upLoadPoints(const InterestPointList &points);
    // Keeps the counter and the progress task in step. Both uploader callbacks call it first,
    // before they look at the counter or show a message.
    void uploadEnded();
    void openPoint(const InterestPointDataPtr &point);

    KRDirectoryPtr m_currentDirectory;
    std::shared_ptr<KDInterestedPointManager> m_store;
    // The QPointer members here and below own nothing and turn null when their object is
    // destroyed, so a sheet or move screen that has closed leaves no dangling address behind.
    QPointer<UIInterestPointAssistObject> m_assistObject;
    QPointer<platform::TableView> m_tableView;
    QLineEdit *m_searchBar = nullptr;
    // Index 0 is the breadcrumb, which has no point. A lookup result is therefore used as a point
    // only when it is above 0, as in didUploadPoint.
    QList<LocalPointListEntry> m_items;
    QStringList m_directoryItems;
    // Raised by moveItemClick just before it builds the move screen.
    bool m_lockUpdate = false;
    // Optional, so that having no row stays distinct from row 0.
    std::optional<int> m_singleRow;
    qint64 m_pendingUploads = 0;
    // Size of the batch, fixed when it starts. m_pendingUploads begins at the same value and
    // counts down, and the progress is the difference between the two divided by this one.
    qint64 m_uploadCount = 0;
    LongTaskPtr m_uploadTask;
    // Raised when this screen makes itself the delegate of the shared uploader, which exists
    // independently of the screen.
    bool m_uploaderInUse = false;
    KorvaTrackDataPtr m_sharedTrackData;
    QPointer<LYTActionSheet> m_actionSheet;
    QPointer<MoveToPointViewController> m_moveScreen;
};
