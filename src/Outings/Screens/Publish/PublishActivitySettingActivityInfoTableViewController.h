/*
 * Runs a form as a table screen: the outing sits in m_activityInfo, the flat list m_rows describes
 * the rows, and four delegate interfaces bring the answers of separate editors back to this
 * object. Choosing a cover, uploading it and sending a socket command each go through a
 * replaceable function that answers by callback, so a result may come after the call has returned.
 * The owner sets the screen up through its setters, while state such as m_canPublish, m_hasEdited
 * and m_isDraft can be read from outside but has no setter of its own.
 */
#pragma once

#include "Base/Tasks/LongTask.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Outings/Logic/Publish/PublishActivityLogic.h"
#include "Outings/Screens/PublishEditors/ActivityBaseInfoViewController.h"
#include "Outings/Screens/PublishEditors/ActivityTypSelectedView.h"
#include "Outings/Logic/PublishEditors/OutingEditorsLogic.h"
#include "Outings/Screens/PublishTexts/ActivityModelSelectViewController.h"
#include "Outings/Screens/PublishTexts/SelectActivityView.h"

#include <QPointer>
#include <QTextDocumentFragment>

#include <functional>
#include <memory>
#include <optional>

// A forward declaration is enough for the shared_ptr below, which can name an incomplete type;
// code that looks inside a track needs the full header.
class KorvaTrackInfo;
class QLabel;
class QPushButton;
using KorvaTrackInfoPtr = std::shared_ptr<KorvaTrackInfo>;

namespace platform {
class ActivityIndicatorView;
class TableViewCell;
}

// "发布活动" / "编辑活动": the form a leader writes a new outing on, or changes a published one.
// Six rows over a working copy of the outing, a cover above and the publish button below.
class PublishActivitySettingActivityInfoTableViewController : public UIBaseTableViewController,
                                                              public ActivityBaseInfoViewControllerDelegate,
                                                              public ActivityTypSelectedViewDelegate,
                                                              public ActivityModelSelectViewControllerDelegate,
                                                              public SelectActivityViewDelegate
{
    Q_OBJECT
public:
    // The style travels as a plain int through setActivitySettingStyle and activitySettingStyle,
    // so the values 0 and 1 are part of the interface.
    enum Style { CreateStyle = 0, EditStyle = 1 };
    // Picks the cover; by default the image picker route. Tests swap it.
    using CoverPicker = std::function<void(PublishActivitySettingActivityInfoTableViewController *screen,
                                           std::function<void(const QStringList &files)> picked)>;
    // Uploads the cover's bytes; 0 for a failure. By default the file server.
    using CoverUploader = std::function<void(const QByteArray &bytes, std::function<void(qint64 fileId)> done)>;
    // Sends a socket command; by default the socket session.
    using SocketSender = std::function<void(const QByteArray &payload, quint16 command,
                                            std::function<void(qint32 code, const QString &text)> reply)>;

    explicit PublishActivitySettingActivityInfoTableViewController(QObject *parent = nullptr);
    ~PublishActivitySettingActivityInfoTableViewController() override;

    int activitySettingStyle() const { return m_activitySettingStyle; }
    void setActivitySettingStyle(int style);
    // Hands out the pointer and not a copy of the outing: whatever a caller changes through it
    // changes the form's outing, without the form being told.
    KRActivityInfoPtr activityInfo() const { return m_activityInfo; }
    void setActivityInfo(const KRActivityInfoPtr &outing);
    bool notGoActivityList() const { return m_notGoActivityList; }
    void setNotGoActivityList(bool notGo) { m_notGoActivityList = notGo; }
    // Unlike activityInfo() this is not const, so do not treat it as a plain getter: a call may
    // change the screen.
    KRActivityInfoPtr copyedActivityInfo();
    void setCopyedActivityInfo(const KRActivityInfoPtr &outing);

    // Replaces the stored function whole; nothing chains to the one before. The argument comes by
    // value and is moved in, and the same holds for the next two setters.
    void setCoverPicker(CoverPicker picker) { m_coverPicker = std::move(picker); }
    void setCoverUploader(CoverUploader uploader) { m_coverUploader = std::move(uploader); }
    void setSocketSender(SocketSender sender) { m_socketSender = std::move(sender); }

    // A reference to the live list: a caller that keeps it sees later changes, so copy it to
    // compare the rows before and after an edit.
    const QList<PublishActivityLogic::Row> &rows() const { return m_rows; }
    bool canPublish() const { return m_canPublish; }
    bool hasEdited() const { return m_hasEdited; }
    bool hasPubilshed() const { return m_hasPubilshed; }
    bool isDraft() const { return m_isDraft; }
    // No value and an empty text are different answers: std::nullopt means that no change notice
    // is held.
    std::optional<QString> changedBaseInfoMsg() const { return m_changedBaseInfoMsg; }
    QTextDocumentFragment trackDeatilcontent() const { return m_trackDeatilcontent; }
    void setTrackDeatilcontent(const QTextDocumentFragment &content);
    // This getter and the two after it read a QPointer, so they give null once the button has been
    // deleted; test the result before use.
    QPushButton *publishButton() const { return m_publishButton; }
    QPushButton *cancelPublishButton() const { return m_cancelPublishButton; }
    QPushButton *isSharedButton() const { return m_isSharedButton; }

    // Row editors.
    void tapRow(int row);
    void chooseFee(int buttonIndex);
    // Takes the text as the user typed it, as applyMemberLimit does, so a caller has no number to
    // parse first.
    void applyFeeAmount(const QString &typed);
    void applyMemberLimit(const QString &typed);
    // The track chooser's answer: the outing's tracks become the chosen ones.
    void allTrackChoiceViewController(const QList<KorvaTrackInfoPtr> &selectedTrackArray);
    // The delete mark of a track tag: every track of that id leaves the outing.
    void tapRemoveTrackButton(qint64 trackId);
    // The track tags of the tracks row, left to right; their tag is the track's id.
    QList<QPushButton *> trackTagButtons() const;
    QLabel *headerImageView() const { return m_headerImageView; }
    QPushButton *cameraButton() const { return m_cameraButton; }

    bool makeSureCanPublish();
    // Only m_rows is handed to the test, so a change to the outing counts here once it has reached
    // the rows.
    bool makeSureActivityNotEmpty() const { return PublishActivityLogic::makeSureActivityNotEmpty(m_rows); }
    void tapPublishButton();
    void tapCancelPublishButton();
    void tapTheCameraButton();
    // Takes the same list type that a CoverPicker answers with, so a picker's result can be passed
    // on as it is.
    void coverPicked(const QStringList &files);
    void tapIsSharedButton();
    void dismissVC();
    void tapRightButton();
    // True when the guide was shown.
    bool showGuideView();
    // With a saved draft, a new form offers it (and the published outings) in the compact choice.
    void showSelectActivityView();
    // The choice while it lies over the form.
    SelectActivityView *selectActivityView() const
    {
        // A choice taken off the form has no parent widget, and a deleted one reads as null
        // through the QPointer. Both count as not shown, though in the first case the object still
        // lives.
        return m_selectActivityView && m_selectActivityView->parentWidget() ? m_selectActivityView.data() : nullptr;
    }
    void importActivity(const KRActivityInfoPtr &outing);
    bool archiveDraft();

    // Editor answers.
    void baseInfoViewControllerIsFinished(ActivityBaseInfoViewController *screen, bool finished,
                                          const std::optional<QString> &parametersChangedString) override;
    void activityTypSelectedView(ActivityTypSelectedView *view, const QStringList &selectedTypeArray) override;
    // The answer is a base info pointer, not the KRActivityInfoPtr that importActivity takes.
    void activityModelSelectViewControllerSelectedActivity(ActivityModelSelectViewController *screen,
                                                           const KRActivityBaseInfoPtr &outing) override;
    void trackDetaildidEndEditContent(const QTextDocumentFragment &content);
    void viewDidTapCancelButton(SelectActivityView *view, QPushButton *button) override;
    void viewDidTapImportButton(SelectActivityView *view, QPushButton *button,
                                const KRActivityBaseInfoPtr &selectedActivity) override;

    // False keeps the screen open. The base info screen uses the same hook to hold a pop while it
    // asks about unsaved edits.
    bool navigationControllerShouldPopBack() override;

    int numberOfSectionsInTableView(platform::TableView *) override { return 2; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    // One fixed height whatever a row holds, so the track tags too have to fit into 50.
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 50; }
    // The first header is all but invisible, so its rows follow the cover directly; the 15 of the
    // second makes the gap between the two groups.
    double heightForHeaderInSection(platform::TableView *, int section) override { return section == 0 ? 0.1 : 15; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // A tap on the shown cover chooses another one.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Static because the result depends on the index path alone. The table has two sections but
    // m_rows is one flat list, so indexPath.row by itself is not a position in that list.
    static int rowOf(const platform::IndexPath &indexPath);
    bool descriptionComplete() const;
    // One parameter carries either form of text, and plain says how to read it; the flag has to
    // match what is passed.
    bool isSameAsExample(const QString &plainOrHtml, bool plain) const;
    void setupTableDataSourceArray();
    void setupTableHeaderView();
    void setupTableFooterView();
    // The image defaults to a null QImage, so a call that hides the cover can leave it out.
    void resetTableHeaderViewShowImage(bool show, const QImage &image = {});
    void reloadCellAtIndex(int row);
    void setCanPublish(bool can);
    void publishActivity();
    void publishActivityResult(const PublishActivityLogic::PublishResult &result);
    void afterCreate(bool insuranceMode);
    void showSharedVC();
    void sharedToDynamic();
    void sendChangedSuccessSocektMsg();
    void popToMyActivityListVC();
    void applyInsuranceSuccessWith(int insuranceState);
    void setActivityTrackTagScrollViewInCell(platform::TableViewCell *cell);
    QPushButton *getButtonWithTrackInfo(const KRActivityTrackInfo &track, QWidget *parent);
    void loadCoverPicture();
    void showErroCode(qint32 code, const QString &message);
    void postCreatOrEditeActivityNotification();
    void closeForm();
    void loadFromServer(qint64 activityId, qint8 source);
    void checkCreateQualification();
    void getGuideStatus();

    int m_activitySettingStyle = CreateStyle;
    KRActivityInfoPtr m_activityInfo;
    KRActivityInfoPtr m_copyedActivityInfo;
    bool m_notGoActivityList = false;
    QList<PublishActivityLogic::Row> m_rows;
    bool m_canPublish = false;
    bool m_hasEdited = false;
    bool m_hasPubilshed = false;
    bool m_isDraft = false;
    bool m_publishing = false;
    std::optional<QString> m_changedBaseInfoMsg;
    QTextDocumentFragment m_trackDeatilcontent;
    QString m_modelHtmlString;
    ActivityBaseInfoOriginalInfos m_originalBaseActivityInfo;
    // These widgets are held through QPointer since Qt deletes a child together with its parent:
    // the pointer then reads null instead of dangling. Test each one before use.
    QPointer<QPushButton> m_publishButton;
    QPointer<QPushButton> m_cancelPublishButton;
    QPointer<QPushButton> m_isSharedButton;
    QPointer<QPushButton> m_cameraButton;
    QPointer<QLabel> m_cameraLabel;
    QPointer<QLabel> m_headerImageView;
    QPointer<platform::ActivityIndicatorView> m_coverSpinner;
    QPointer<QWidget> m_activityTrackTagScrollView;
    QPointer<SelectActivityView> m_selectActivityView;
    QImage m_coverImage;
    // Calling an empty std::function throws std::bad_function_call, and the setters store whatever
    // they are given, so test these members before a call.
    CoverPicker m_coverPicker;
    CoverUploader m_coverUploader;
    LongTaskPtr m_coverUpload;
    SocketSender m_socketSender;
    qint64 m_guideStatus = 0; // the leader certification, asked when the form opens
    // Reads another read replaced, asked again when the form shows again.
    bool m_outingReplaced = false;
    // Each kind of read has its own flag, so one can be repeated without repeating the other two.
    bool m_qualificationReplaced = false;
    bool m_guideStatusReplaced = false;
    // A lifetime token: a callback that holds a weak_ptr to it can tell that the screen is gone,
    // because the token expires with the screen. A callback that kept the shared_ptr itself would
    // defeat this.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
