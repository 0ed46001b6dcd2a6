#pragma once

#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Views/BottomClickView.h"
#include "Points/Screens/Detail/BasicPoiDetailViewController.h"
#include "Points/Screens/Detail/PointDetailToolBar.h"
#include "Points/Screens/Editor/PoiEditorViewController.h"
#include "Points/Services/Upload/InterestPointUploader.h"

#include <QPointer>

class LocalPointDetailViewController;

class LocalPointDetailViewControllerDelegate
{
public:
    virtual ~LocalPointDetailViewControllerDelegate() = default;
    virtual void didDeleteInterestPointData(LocalPointDetailViewController *, const InterestPointDataPtr &) {}
};

// The detail of a point of the local store with everything the user can do with it: load it
// onto every map, edit, go there, back it up, share its web page, set a location alarm and
// delete it. In import mode it shows a point someone sent and only offers to import a copy.
class LocalPointDetailViewController : public BasicPoiDetailViewController,
                                       public InterestPointUploaderDelegate,
                                       public PoiEditorViewControllerDelegate,
                                       public BottomClickViewDelegate
{
    Q_OBJECT
public:
    enum ToolItem { MapItem = 0, EditItem, DestinationItem, BackupItem, AlarmItem };

    explicit LocalPointDetailViewController(QObject *parent = nullptr);
    ~LocalPointDetailViewController() override;

    bool needInput() const { return m_needInput; }
    void setNeedInput(bool needInput) { m_needInput = needInput; }
    LocalPointDetailViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(LocalPointDetailViewControllerDelegate *delegate) { m_delegate = delegate; }
    bool willShareAfterBackup() const { return m_willShareAfterBackup; }

    PointDetailToolBar *toolBar() const { return m_toolBar; }
    BottomClickView *importBottomView() const { return m_importBottomView; }
    AKGradientButton *deleteButton() const { return m_deleteButton; }

    void setupTableViewCellData() override;
    void setupFooterView() override;
    void reloadThePointData();
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void toggleLoadOnMap();
    void editItemTapped();
    void saveToCloudItemTapped();
    void setAlarmClockTapped();
    void deleteTheInterestPoint();
    void importButtonTapped();
    QString shareUrl() const;
    bool isDataReadyToEdit() const;
    // Fetches the attachment files the device does not hold yet; the files only make editing
    // possible, the screen does not change.
    void checkAllAttachmentFileExist();
    // The copy a received point is imported as: attachments keep only their server ids, so
    // the files are found (and deleted) by id and never at a path the sender chose.
    static InterestPointDataPtr importCopyOf(const InterestPointData &received);

    void cusNavigationBarLeftBtnClick() override;
    void cusNavigationBarRightBtnClick() override;
    void didUploadPoint(InterestPointUploader &, const InterestPointDataPtr &point) override;
    void interestPointUploadingFailed(InterestPointUploader &, const InterestPointDataPtr &point,
                                      const std::optional<KRError> &error) override;
    void didSavePoi(PoiEditorViewController *editor, const InterestPointDataPtr &point) override;
    void bottomClickView(BottomClickView *view, int index) override;

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void viewDidLoad() override;
    void layoutBottomBars() override;

private:
    void setupToolbar();
    void gotoList();

    bool m_needInput = false;
    bool m_willShareAfterBackup = false;
    LocalPointDetailViewControllerDelegate *m_delegate = nullptr;
    QPointer<PointDetailToolBar> m_toolBar;
    QPointer<BottomClickView> m_importBottomView;
    QPointer<AKGradientButton> m_deleteButton;
    bool m_uploading = false;
};
