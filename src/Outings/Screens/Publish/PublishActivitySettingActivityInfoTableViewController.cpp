/*
 * Runs the form that creates a new outing or edits a published one. It works on a copy of the
 * outing, with a row list beside it that says which parts are complete. Tapping a row opens an
 * editor, a sheet or an alert; the answer is written to the copy and the row, and then the table
 * and the publish button are brought up to date. Publishing turns the rich description into HTML
 * if there is one, sends the copy, then stores it, notifies listeners and moves on to another
 * screen. The style has to be set before the outing and before the view loads, because the title,
 * the footer and the comparison snapshot depend on it.
 */
#include "Outings/Screens/Publish/PublishActivitySettingActivityInfoTableViewController.h"

#include "Base/Helpers/Helper.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageLoader.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/FileDataUploadTask.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Media/MediaRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"
#include "Outings/Screens/MyOutings/MyActivityListViewController.h"
#include "Outings/Screens/PublishTexts/QXHtmlContentEditViewController.h"
#include "Outings/Screens/RichText/AttributedStringHtml.h"
#include "Outings/Screens/Share/ActivityShareViewController.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"
#include "Outings/Screens/OutingsStyle.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkRequest>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>


using platform::IndexPath;
using platform::TableView;
using Logic = PublishActivityLogic;

namespace {

// Holds the last choice of the share toggle in the footer. As long as nothing is stored under it,
// the toggle starts checked.
const QString kActivitySelectedKey = QStringLiteral("activitySelected");
// Counts how often the template hint has been shown. Stored values 0 and 1 still show it, and from
// 2 on it stays away.
const QString kGuideCountKey = QStringLiteral("ActivityModelSelectGuide");

using platform::keytext::text;

// The mark of a row: "icon_My_activity_Selected" when its part is complete, else the empty one.
QImage rowMark(bool complete)
{
    const IconId id = complete ? IconId::RadioOn : IconId::RadioOff;
    return Icons::image(id, 18, Icons::defaultRole(id), 1);
}

} // namespace

PublishActivitySettingActivityInfoTableViewController::PublishActivitySettingActivityInfoTableViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    // Grouped style sets the two sections apart: the rows before TrackRow, and those from TrackRow
    // to the end.
    setStyle(TableView::Style::Grouped);
}

PublishActivitySettingActivityInfoTableViewController::~PublishActivitySettingActivityInfoTableViewController() = default;

// Rebuilds only the footer, where edit style has a cancel button and create style a share toggle.
// The title and the template button are chosen once in viewDidLoad, so a change after that does
// not reach them.
void PublishActivitySettingActivityInfoTableViewController::setActivitySettingStyle(int style)
{
    m_activitySettingStyle = style;
    if (isViewLoaded())
        setupTableFooterView();
}

// Keeps the caller's object for its id and source and lets the form edit a copy, so unsaved input
// does not leak into other screens. The local copy is shown at once. An outing with a server id is
// then loaded again, and the reply takes the copy's place; with id 0 there is nothing to ask for.
// Null empties the form's copy.
void PublishActivitySettingActivityInfoTableViewController::setActivityInfo(const KRActivityInfoPtr &outing)
{
    m_activityInfo = outing;
    setCopyedActivityInfo(outing ? std::static_pointer_cast<KRActivityInfo>(outing->copyWithZone()) : nullptr);
    if (outing && outing->activityID != 0)
        loadFromServer(outing->activityID, outing->source);
}

// Asks the server for the outing and has three ways to end: a cancelled request is noted for a
// later retry, an error shows a message and leaves the present copy, and a success replaces the
// copy and stores it in the local database.
void PublishActivitySettingActivityInfoTableViewController::loadFromServer(qint64 activityId, qint8 source)
{
    if (isViewLoaded())
        ViewProgress::startLoading(view());
    // The reply can arrive after the form has been destroyed. The QPointer is null by then, which
    // is why each callback here tests it before touching a member.
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    // Cleared before the request goes out, so that viewWillAppear does not ask again by itself. A
    // cancelled reply sets it once more.
    m_outingReplaced = false;
    KRActivityBusinessHandle::loadActivityInfoByid(activityId, source,
                                                   [self](qint32 code, const KRActivityInfoPtr &outing, bool) {
                                                       if (!self)
                                                           return;
                                                       if (self->isViewLoaded())
                                                           ViewProgress::stopLoading(self->view());
                                                       // The copy shown stays; asked again when the form shows again.
                                                       if (code == KRActivityBusinessHandle::kCancelledCode) {
                                                           self->m_outingReplaced = true;
                                                           return;
                                                       }
                                                       if (code != 0 || !outing) {
                                                           if (self->isViewLoaded())
                                                               ViewProgress::showMessage(self->view(), text("获取活动信息失败"));
                                                           return;
                                                       }
                                                       // Goes through the setter and not straight to the
                                                       // member: the setter also renews the edit snapshot
                                                       // and rebuilds the cover, the footer and the rows
                                                       // from the server's data.
                                                       self->setCopyedActivityInfo(outing);
                                                       KRActivityDataBaseManager::manager()->saveActivityInfoToDatabase(outing);
                                                   });
}

// In create style the first call makes a fresh outing, so the form has something to fill. In edit
// style the result stays null until an outing has been set, and callers that can run that early
// have to test for it.
KRActivityInfoPtr PublishActivitySettingActivityInfoTableViewController::copyedActivityInfo()
{
    if (!m_copyedActivityInfo && m_activitySettingStyle == CreateStyle)
        m_copyedActivityInfo = Logic::createKRActivityInfo();
    return m_copyedActivityInfo;
}

// The one place where the edited outing is exchanged. Whatever was derived from the old one is
// rebuilt here, so assigning the member directly would leave old rows and an old cover on screen.
void PublishActivitySettingActivityInfoTableViewController::setCopyedActivityInfo(const KRActivityInfoPtr &outing)
{
    m_copyedActivityInfo = outing;
    // Remembers the basic data as it was before any row was edited. tapRow hands this snapshot to
    // the basic info editor together with the live copy.
    if (m_activitySettingStyle == EditStyle && outing)
        m_originalBaseActivityInfo = ActivityBaseInfoOriginalInfos::fromActivity(*outing);
    // Before the view exists, storing the outing is enough: viewDidLoad builds the same parts from
    // it.
    if (isViewLoaded()) {
        setupTableHeaderView();
        setupTableFooterView();
        // Comes after the footer, because it ends in makeSureCanPublish, which sets the state of
        // the publish button the footer has just created.
        setupTableDataSourceArray();
        tableView()->reloadData();
    }
}

// Only stores the rich text. The mark of the description row follows at the next
// setupTableDataSourceArray, so set it before the view loads or before the outing is exchanged.
void PublishActivitySettingActivityInfoTableViewController::setTrackDeatilcontent(const QTextDocumentFragment &content)
{
    m_trackDeatilcontent = content;
}

void PublishActivitySettingActivityInfoTableViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    const bool edit = m_activitySettingStyle == EditStyle;
    setTitle(edit ? text("编辑活动") : text("发布活动"));
    insetBelowTranslucentNavigationBar();
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    // The back button calls dismissVC instead of popping, so that leaving can first ask about a
    // draft or about unpublished edits.
    navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
        text("返回"), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->dismissVC();
        },
        this));
    // Has to be read before the rows are built below: descriptionComplete compares the description
    // with this example text, and an empty example would let the untouched example pass as a
    // finished description.
    m_modelHtmlString = ActivityModelSelectViewController::cachedModelText();
    if (!edit) {
        auto *templates = new platform::BarButtonItem(
            text("我的模板"), platform::BarButtonItem::Style::Plain,
            [self](platform::BarButtonItem *) {
                if (self)
                    self->tapRightButton();
            },
            this);
        // Stays disabled until checkCreateQualification gets code 0, so templates cannot be opened
        // from the bar by a user who may not create outings.
        templates->setEnabled(false);
        navigationItem()->setRightBarButtonItem(templates);
        // Only creating needs this check. An outing being edited has been published already, and
        // its form gets no template button either.
        checkCreateQualification();
    }
    getGuideStatus();
    view()->setStyleSheet(QStringLiteral("background-color: %1;").arg(Palette::css(PaletteRole::PaperBar)));
    setupTableHeaderView();
    setupTableFooterView();
    setupTableDataSourceArray();
    tableView()->reloadData();
}

// Repeats the requests that were cancelled before they could answer. Each of the three flags is
// set by a cancelled reply and cleared when its request starts again, so a request that was
// answered is not repeated on every appearance.
void PublishActivitySettingActivityInfoTableViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    if (m_outingReplaced && m_activityInfo && m_activityInfo->activityID != 0)
        loadFromServer(m_activityInfo->activityID, m_activityInfo->source);
    if (m_qualificationReplaced)
        checkCreateQualification();
    if (m_guideStatusReplaced)
        getGuideStatus();
}

void PublishActivitySettingActivityInfoTableViewController::checkCreateQualification()
{
    // Cleared first, for the same reason as in loadFromServer: a reply that comes back cancelled
    // must be able to set it again.
    m_qualificationReplaced = false;
    ViewProgress::startLoading(view());
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    OutingsHttpHelper::outingCheckCreateOutingQualification([self](qint32 code, const QString &message) {
        if (!self)
            return;
        ViewProgress::stopLoading(self->view());
        if (code == OutingsHttpHelper::kCancelled) {
            self->m_qualificationReplaced = true;
            return;
        }
        // A refusal shows the server's message, and answering that alert leaves the form whichever
        // button was used. The template button stays disabled and neither the hint nor the draft
        // is offered.
        if (code != 0) {
            if (auto *alert = UIAlertViewUtility::showMsg(message))
                UIAlertViewUtility::setSelectionBlock(alert, [self](int) {
                    if (self)
                        self->dismissVC();
                });
            return;
        }
        if (platform::BarButtonItem *templates = self->navigationItem()->rightBarButtonItem())
            templates->setEnabled(true);
        // The template hint and the draft overlay exclude each other. The overlay gets its turn
        // only when showGuideView reports that it showed nothing.
        if (!self->showGuideView())
            self->showSelectActivityView();
    });
}

// The fee sheet depends on the leader certification, which the user record does not carry.
void PublishActivitySettingActivityInfoTableViewController::getGuideStatus()
{
    // A cancelled reply asks for a retry in viewWillAppear. With any other failure m_guideStatus
    // keeps its earlier value, and the fee sheet goes on using that.
    m_guideStatusReplaced = false;
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    OutingsHttpHelper::outingAuthenticationStatus(NSParameterHelper::baseParameter(),
                                                  [self](qint32 code, const QString &, const GuideAuthenticationPtr &state) {
                                                      if (!self)
                                                          return;
                                                      if (code == OutingsHttpHelper::kCancelled)
                                                          self->m_guideStatusReplaced = true;
                                                      else if (code == 0 && state)
                                                          self->m_guideStatus = state->status;
                                                  });
}

// ---- rows

bool PublishActivitySettingActivityInfoTableViewController::isSameAsExample(const QString &value, bool plain) const
{
    // Without an example there is nothing to compare with, so no text counts as the example.
    if (m_modelHtmlString.isEmpty())
        return false;
    // HTML is compared character by character with the cached example. Plain text is compared with
    // the example's text after its tags are gone: an example of <p>Hi</p> matches the plain value
    // Hi, while the same value would not match it as HTML.
    if (!plain)
        return value == m_modelHtmlString;
    return value == QTextDocumentFragment::fromHtml(m_modelHtmlString).toPlainText();
}

// Decides the mark of the description row when the rows are built. HTML in the outing is looked at
// first, and the rich text counts only when that HTML is empty. Either one must differ from the
// example; if both are empty, the part is still to write.
bool PublishActivitySettingActivityInfoTableViewController::descriptionComplete() const
{
    if (!m_copyedActivityInfo)
        return false;
    if (!m_copyedActivityInfo->detailsDescription.isEmpty())
        return !isSameAsExample(m_copyedActivityInfo->detailsDescription, false);
    if (m_trackDeatilcontent.isEmpty())
        return false;
    return !isSameAsExample(m_trackDeatilcontent.toPlainText(), true);
}

void PublishActivitySettingActivityInfoTableViewController::setupTableDataSourceArray()
{
    // Builds the whole row list anew from the outing, so a value written only into m_rows would be
    // lost here. That is why the handlers below write the outing and the row together.
    m_rows = Logic::buildRows(copyedActivityInfo().get(), descriptionComplete());
    makeSureCanPublish();
}

int PublishActivitySettingActivityInfoTableViewController::rowOf(const IndexPath &indexPath)
{
    // Maps a table position to the index in m_rows. Section 0 starts at row 0 and section 1 at
    // TrackRow, so row 2 of section 1 is index TrackRow + 2. Taps and cells both go through this,
    // which keeps them on the same row.
    return indexPath.section == 0 ? indexPath.row : Logic::TrackRow + indexPath.row;
}

int PublishActivitySettingActivityInfoTableViewController::numberOfRowsInSection(TableView *, int section)
{
    // The two counts add up to RowCount. They must use the same split at TrackRow as rowOf, or a
    // cell would show another row's data.
    return section == 0 ? Logic::TrackRow : Logic::RowCount - Logic::TrackRow;
}

platform::TableViewCell *PublishActivitySettingActivityInfoTableViewController::cellForRowAtIndexPath(
    TableView *tableView, const IndexPath &indexPath)
{
    const int index = rowOf(indexPath);
    // The track row gets its own reuse identifier because its cell carries a strip of tags. With a
    // shared identifier a text row could be given a cell that still has the strip in it.
    const QString identifier = index == Logic::TrackRow ? QStringLiteral("cellTrackId") : QStringLiteral("cellIdentifier");
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, identifier);
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    // value() gives back a default row when the index lies outside the list, so a reload before
    // the rows are built shows an empty cell instead of failing.
    const Logic::Row row = m_rows.value(index);
    // The mark before the title tells a complete part from one still to write.
    cell->imageView()->setImage(rowMark(row.hasWriteFinished));
    cell->textLabel()->setText(row.cellTitle);
    cell->detailTextLabel()->setText(row.cellSubTitle);
    if (index == Logic::TrackRow)
        setActivityTrackTagScrollViewInCell(cell);
    return cell;
}

void PublishActivitySettingActivityInfoTableViewController::didSelectRowAtIndexPath(TableView *tableView,
                                                                                    const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    tapRow(rowOf(indexPath));
}

// The common last step of the row handlers. The index is not used: the whole table is reloaded. It
// also marks the form as edited, which makes dismissVC ask before an edit form closes, and checks
// again whether the outing can be published.
void PublishActivitySettingActivityInfoTableViewController::reloadCellAtIndex(int)
{
    if (isViewLoaded())
        tableView()->reloadData();
    m_hasEdited = true;
    makeSureCanPublish();
}

// Derives the verdict from the rows alone, so a row's hasWriteFinished has to be up to date before
// this is called.
bool PublishActivitySettingActivityInfoTableViewController::makeSureCanPublish()
{
    setCanPublish(Logic::makeSureCanPublish(m_rows));
    return m_canPublish;
}

void PublishActivitySettingActivityInfoTableViewController::setCanPublish(bool can)
{
    // Keeps the verdict on the rows apart from the state of the button. While a publish runs,
    // complete rows give m_canPublish true and a disabled button. Calling this again with
    // m_canPublish after m_publishing has changed is therefore how the button is refreshed.
    m_canPublish = can;
    if (m_publishButton)
        m_publishButton->setEnabled(can && !m_publishing && !m_hasPubilshed);
}

// Opens the editor that belongs to a row. In edit style there may be no outing yet, and then a tap
// does nothing. The answers come back later through delegates or callbacks, which is why the
// lambdas hold the form weakly.
void PublishActivitySettingActivityInfoTableViewController::tapRow(int row)
{
    const KRActivityInfoPtr outing = copyedActivityInfo();
    if (!outing)
        return;
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    switch (row) {
    case Logic::BasicRow: {
        auto *editor = new ActivityBaseInfoViewController;
        // The editor is given the form's working copy, and baseInfoViewControllerIsFinished checks
        // that same copy when the editor reports back.
        editor->setActivityInfo(outing);
        editor->setDelegate(this);
        editor->setIsEditState(m_activitySettingStyle == EditStyle);
        editor->setOriginalInfos(m_originalBaseActivityInfo);
        if (navigationController())
            navigationController()->pushViewController(editor, true);
        return;
    }
    case Logic::TypeRow: {
        QStringList all = KRActivityBaseInfo::activityTypeNameArray();
        // The first type name is not offered as a choice. removeFirst needs a list with at least
        // one entry.
        all.removeFirst();
        const QString chosen = m_rows.value(Logic::TypeRow).cellSubTitle;
        // The chosen names are kept in the row as one comma-separated text, so A,B becomes the two
        // entries A and B. The empty case is handled apart because splitting an empty string gives
        // a list with one empty name, not an empty list.
        auto *sheet = ActivityTypSelectedView::showInView(
            view(), all, chosen.isEmpty() ? QStringList() : chosen.split(QLatin1Char(',')), Logic::kMaxTypeCount);
        if (sheet)
            sheet->setDelegate(this);
        return;
    }
    case Logic::FeeRow: {
        // The buttons depend on the certification status. Each action passes on its index, and
        // chooseFee reads that index by the same order, so the two must stay in step.
        const QStringList buttons = Logic::feeSheetButtons(m_guideStatus);
        QList<platform::AlertAction> actions;
        for (int i = 0; i < buttons.size(); ++i)
            actions.append({buttons.at(i), platform::AlertAction::Style::Default, [self, i](const platform::AlertAction &) {
                                if (self)
                                    self->chooseFee(i);
                            }});
        actions.append({text("取消"), platform::AlertAction::Style::Cancel, {}});
        auto *sheet = new platform::AlertController(text("活动费用"), QString(), platform::AlertController::Style::ActionSheet);
        for (const auto &action : actions)
            sheet->addAction(action);
        presentViewController(sheet, true);
        return;
    }
    case Logic::MemberLimitRow: {
        // A locked member limit is refused before the alert opens, so the user does not type a
        // number that could not be used.
        if (Logic::memberLimitLocked(*outing)) {
            ViewProgress::showMessage(view(), text("您申请了免费保险，暂时无法修改人数哦~"));
            return;
        }
        auto *alert = new platform::AlertController(text("人数限制"), text("出于安全考虑，多于200人的活动需要报备管理员审核"),
                                                    platform::AlertController::Style::Alert);
        // Copied as a plain number for the field's setup. A value of 0 or less means no limit has
        // been entered yet, and the field then shows its placeholder.
        const qint64 current = outing->memberLimit;
        alert->addTextFieldWithConfigurationHandler([current](QLineEdit *field) {
            field->setPlaceholderText(text("请输入数字"));
            // This is only a hint to the input method and does not filter what is typed, so
            // applyMemberLimit still has to check the text.
            field->setInputMethodHints(Qt::ImhDigitsOnly);
            if (current > 0)
                field->setText(QString::number(current));
        });
        alert->addAction({text("取消"), platform::AlertAction::Style::Cancel, {}});
        // The action reads the field when it is tapped, not when it is created. The alert is held
        // weakly, so an action that outlives it finds null.
        QPointer<platform::AlertController> weakAlert(alert);
        alert->addAction({text("确定"), platform::AlertAction::Style::Default, [self, weakAlert](const platform::AlertAction &) {
                              if (self && weakAlert && !weakAlert->textFields().isEmpty())
                                  self->applyMemberLimit(weakAlert->textFields().first()->text());
                          }});
        presentViewController(alert, true);
        return;
    }
    case Logic::TrackRow: {
        // Collects the ids of the tracks already chosen and passes them to the track chooser. Its
        // answer replaces the whole list, it is not added to it.
        QList<qint64> ids;
        for (const auto &track : outing->trackInfos)
            if (track)
                ids.append(track->trackID);
        TracksRoutes::shared().chooseOutingTracks(this, ids, [self](const QList<KorvaTrackInfoPtr> &tracks) {
            if (self)
                self->allTrackChoiceViewController(tracks);
        });
        return;
    }
    case Logic::DescriptionRow: {
        // An editor left without a change reports edited as false and is ignored. Otherwise just
        // looking at the description would mark the form as edited and replace its content.
        auto handle = [self](const QTextDocumentFragment &content, bool edited) {
            if (self && edited)
                self->trackDetaildidEndEditContent(content);
        };
        // Rich text takes precedence over the HTML of the outing: it holds the latest input, which
        // reaches the HTML only when tapPublishButton converts it.
        auto *editor = m_trackDeatilcontent.isEmpty()
                           ? new QXHtmlContentEditViewController(outing->detailsDescription, handle)
                           : new QXHtmlContentEditViewController(m_trackDeatilcontent, handle);
        if (navigationController())
            navigationController()->pushViewController(editor, true);
        return;
    }
    default:
        return;
    }
}

// Handles the fee sheet by button index: 0 stores AA, 1 stores 免费, and 2 asks for an amount. The
// first two are complete at once; the third is finished by applyFeeAmount.
void PublishActivitySettingActivityInfoTableViewController::chooseFee(int buttonIndex)
{
    const KRActivityInfoPtr outing = copyedActivityInfo();
    if (!outing)
        return;
    // The buttons are worked out again because a reply to getGuideStatus may have changed the
    // status while the sheet was open. The amount is asked for only if the list still has a third
    // button.
    const QStringList buttons = Logic::feeSheetButtons(m_guideStatus);
    if (buttonIndex == 0 || buttonIndex == 1) {
        outing->activtyFee = buttonIndex == 0 ? QStringLiteral("AA") : QStringLiteral("免费");
        m_rows[Logic::FeeRow].cellSubTitle = outing->activtyFee;
        m_rows[Logic::FeeRow].hasWriteFinished = true;
        reloadCellAtIndex(Logic::FeeRow);
        return;
    }
    if (buttonIndex != 2 || buttons.size() < 3)
        return;
    auto *alert = new platform::AlertController(text("活动费用（元/人）"), QString(), platform::AlertController::Style::Alert);
    alert->addTextFieldWithConfigurationHandler([](QLineEdit *field) {
        field->setPlaceholderText(text("请输入活动费用（元/人）"));
        field->setInputMethodHints(Qt::ImhDigitsOnly);
    });
    alert->addAction({text("取消"), platform::AlertAction::Style::Cancel, {}});
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    QPointer<platform::AlertController> weakAlert(alert);
    alert->addAction({text("确定"), platform::AlertAction::Style::Default, [self, weakAlert](const platform::AlertAction &) {
                          if (self && weakAlert && !weakAlert->textFields().isEmpty())
                              self->applyFeeAmount(weakAlert->textFields().first()->text());
                      }});
    presentViewController(alert, true);
}

// An empty refusal means the text was accepted and amount has been filled in. A refused text shows
// its reason and leaves the outing and the row as they were.
void PublishActivitySettingActivityInfoTableViewController::applyFeeAmount(const QString &typed)
{
    qint64 amount = 0;
    const QString refusal = Logic::feeAmountRefusal(typed, &amount);
    if (!refusal.isEmpty()) {
        ViewProgress::showMessage(view(), refusal);
        return;
    }
    // Stores the parsed number written out again, not the typed text, so the outing and the row
    // hold the same form of the amount. A fee of 50 is kept as the text 50, in the field that
    // otherwise holds AA or 免费.
    copyedActivityInfo()->activtyFee = QString::number(amount);
    m_rows[Logic::FeeRow].cellSubTitle = QString::number(amount);
    m_rows[Logic::FeeRow].hasWriteFinished = true;
    reloadCellAtIndex(Logic::FeeRow);
}

// Works like applyFeeAmount: the limit is taken over only when there is no refusal. The outing
// gets the number itself and the row gets its text.
void PublishActivitySettingActivityInfoTableViewController::applyMemberLimit(const QString &typed)
{
    qint64 limit = 0;
    const QString refusal = Logic::memberLimitRefusal(typed, &limit);
    if (!refusal.isEmpty()) {
        ViewProgress::showMessage(view(), refusal);
        return;
    }
    copyedActivityInfo()->memberLimit = limit;
    m_rows[Logic::MemberLimitRow].cellSubTitle = QString::number(limit);
    m_rows[Logic::MemberLimitRow].hasWriteFinished = true;
    reloadCellAtIndex(Logic::MemberLimitRow);
}

void PublishActivitySettingActivityInfoTableViewController::allTrackChoiceViewController(
    const QList<KorvaTrackInfoPtr> &selectedTrackArray)
{
    const KRActivityInfoPtr outing = copyedActivityInfo();
    if (!outing)
        return;
    // The new list is built aside and assigned in one go, so tracks no longer chosen drop out.
    // Each one is turned into the outing's own track type.
    QList<KRActivityTrackInfoPtr> tracks;
    for (const KorvaTrackInfoPtr &track : selectedTrackArray) {
        // Members load an outing's tracks from the cloud: one without a server id could not reach them.
        if (track && track->trackId() != 0)
            tracks.append(KRActivityTrackInfo::initWithTrackInfo(*track));
    }
    outing->trackInfos = tracks;
    m_rows[Logic::TrackRow].hasWriteFinished = true;
    reloadCellAtIndex(Logic::TrackRow);
}

// Called by a tap on a tag. Entries with this id are taken out of a local list, which then
// replaces the outing's list; null entries are passed over. The reload builds the strip again
// without the tag.
void PublishActivitySettingActivityInfoTableViewController::tapRemoveTrackButton(qint64 trackId)
{
    const KRActivityInfoPtr outing = copyedActivityInfo();
    if (!outing)
        return;
    QList<KRActivityTrackInfoPtr> tracks = outing->trackInfos;
    tracks.removeIf([trackId](const KRActivityTrackInfoPtr &t) { return t && t->trackID == trackId; });
    outing->trackInfos = tracks;
    reloadCellAtIndex(Logic::TrackRow);
}

QList<QPushButton *> PublishActivitySettingActivityInfoTableViewController::trackTagButtons() const
{
    QList<QPushButton *> buttons;
    if (!m_activityTrackTagScrollView)
        return buttons;
    for (QPushButton *button : m_activityTrackTagScrollView->findChildren<QPushButton *>())
        buttons.append(button);
    // findChildren does not promise the order seen on screen. Sorting by x gives the tags from
    // left to right, which is the order of the tracks in the outing.
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    return buttons;
}

// Puts the tags of the chosen tracks into a cell as one strip that scrolls sideways. It runs each
// time the track cell is handed out, so it first clears away the old strip. With no tracks the
// cell is left without one.
void PublishActivitySettingActivityInfoTableViewController::setActivityTrackTagScrollViewInCell(platform::TableViewCell *cell)
{
    QWidget *content = cell->contentView();
    // A reused cell carries the strip of the tracks it showed before.
    for (platform::ScrollView *old : content->findChildren<platform::ScrollView *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Hidden at once because deleteLater acts only when control is back in the event loop;
        // until then the old strip could show beside the new one.
        old->hide();
        old->deleteLater();
    }
    const KRActivityInfoPtr outing = m_copyedActivityInfo;
    if (!outing || outing->trackInfos.isEmpty())
        return;
    auto *strip = new platform::ScrollView(content);
    strip->setShowsHorizontalScrollIndicator(false);
    strip->setShowsVerticalScrollIndicator(false);
    strip->setAlwaysBounceVertical(false);
    // Runs along as the left edge of the next tag, with a gap of 2 before and after each. Tags 66
    // and 40 wide start at 2 and 70, and x ends at 112, which becomes the width of the strip's
    // content. A tag 25 high sits at 2.5 in the strip's 30.
    qreal x = 2;
    for (const KRActivityTrackInfoPtr &track : outing->trackInfos) {
        if (!track)
            continue;
        QPushButton *button = getButtonWithTrackInfo(*track, strip);
        strip->addSubviewInContent(button, QRectF(x, (30 - button->height()) / 2.0, button->width(), button->height()));
        x += button->width() + 2;
    }
    // At 130, or after the title where the mark and the title need more room.
    const int titleRight = 15 + cell->imageView()->image().width() + 15 + cell->textLabel()->sizeHint().width() + 4;
    // With a mark 18 wide, a title of 60 ends at 112, so the strip starts at 130. A title of 90
    // ends at 142 and pushes the strip there.
    const int kStripLeft = std::max(130, titleRight);
    // A cell not laid out yet has the row's size less the disclosure mark.
    const int contentWidth = content->width() > 0 ? content->width() : tableView()->width() - 30;
    const int contentHeight = content->height() > 0 ? content->height() : 50;
    // The strip is as wide as its tags but no wider than the room to the right of the title, and
    // not below 0. In a cell 345 wide with the strip at 130 there is room for 215: tags of 112
    // make it 112 wide, tags of 300 make it 215 wide and the rest is reached by scrolling.
    const int width = int(std::min<qreal>(x, std::max(0, contentWidth - kStripLeft)));
    strip->setContentSize(QSizeF(x, 30));
    strip->setGeometry(kStripLeft, (contentHeight - 30) / 2, width, 30);
    strip->show();
    // Remembers the strip now in use, which is where trackTagButtons looks for its buttons.
    m_activityTrackTagScrollView = strip;
}

QPushButton *PublishActivitySettingActivityInfoTableViewController::getButtonWithTrackInfo(const KRActivityTrackInfo &track,
                                                                                            QWidget *parent)
{
    auto *button = new QPushButton(parent);
    QFont font = button->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Caption));
    button->setFont(font);
    const QColor green = Palette::color(PaletteRole::Brand);
    const QFontMetrics metrics(font);
    // The 10 added to the name's width is the horizontal padding in the style sheet below, 9 on
    // the right and 1 on the left. A name of 40 gives a tag of 50. A name of 90 would need 100, so
    // the tag is held at 66 and the name is cut to 57.
    const int natural = metrics.horizontalAdvance(track.trackName) + 10;
    const int width = std::min(natural, 66);
    button->setFixedSize(width, 25);
    // A long name is cut at its tail within the room left of the delete mark.
    button->setText(natural <= 66 ? track.trackName : metrics.elidedText(track.trackName, Qt::ElideRight, width - 9));
    button->setToolTip(track.trackName);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 10px;"
                                         " padding: 0 9px 0 1px; background: transparent; }")
                              .arg(green.name()));
    auto *mark = new QLabel(button);
    mark->setPixmap(QPixmap::fromImage(Icons::image(IconId::OutingTrackTagDelete, 5)));
    // Lies within the right padding: in a tag 66 wide it covers 57 to 62. A top of 10 centres a
    // mark 5 high in a tag 25 high.
    mark->setGeometry(width - 9, 10, 5, 5);
    // The label lies over the button and would otherwise take the click. Now the click reaches the
    // button, and a tap anywhere on the tag removes the track.
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->setProperty("tag", track.trackID);
    // The id is copied for the click, since the track passed in by reference may be gone from the
    // outing by then.
    const qint64 trackId = track.trackID;
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    // The reload this starts takes the strip away later (deleteLater), not under the tap.
    connect(button, &QPushButton::clicked, this, [self, trackId] {
        if (self)
            self->tapRemoveTrackButton(trackId);
    });
    return button;
}

void PublishActivitySettingActivityInfoTableViewController::baseInfoViewControllerIsFinished(
    ActivityBaseInfoViewController *, bool finished, const std::optional<QString> &parametersChangedString)
{
    // The editor's own report is not enough: the basic fields of the outing are checked as well.
    // If finished is false the check is skipped and the row counts as incomplete.
    m_rows[Logic::BasicRow].hasWriteFinished = finished && Logic::makeSureActivityBasicMessageHasWrite(*copyedActivityInfo());
    reloadCellAtIndex(Logic::BasicRow);
    // Kept until an edit has been published, when sendChangedSuccessSocektMsg sends it. Each
    // return from the editor replaces the earlier text, and no value means there is nothing to
    // announce.
    m_changedBaseInfoMsg = parametersChangedString;
}

void PublishActivitySettingActivityInfoTableViewController::activityTypSelectedView(ActivityTypSelectedView *,
                                                                                   const QStringList &names)
{
    const KRActivityInfoPtr outing = copyedActivityInfo();
    // The names are joined with a comma, which is what tapRow splits on when the sheet opens
    // again.
    m_rows[Logic::TypeRow].cellSubTitle = names.join(QLatin1Char(','));
    m_rows[Logic::TypeRow].hasWriteFinished = !names.isEmpty();
    // Without a choice the types are unset, not stored as an empty list. Otherwise the names are
    // translated into the codes the outing carries.
    if (names.isEmpty())
        outing->activityTypes.reset();
    else
        outing->activityTypes = Logic::typeCodesOfNames(names);
    reloadCellAtIndex(Logic::TypeRow);
}

void PublishActivitySettingActivityInfoTableViewController::trackDetaildidEndEditContent(const QTextDocumentFragment &content)
{
    // The outing's HTML is not touched here. Until publishing, the rich text is the current
    // description, and tapPublishButton turns it into HTML.
    m_trackDeatilcontent = content;
    // The check works on a document, so the fragment is put into a temporary one. The part is
    // complete only if the document is worth saving and its text is not the example.
    QTextDocument document;
    QTextCursor(&document).insertFragment(content);
    m_rows[Logic::DescriptionRow].hasWriteFinished =
        AttributedStringHtml::shouldSaveForActivity(&document) && !isSameAsExample(content.toPlainText(), true);
    reloadCellAtIndex(Logic::DescriptionRow);
}

// ---- cover, footer

void PublishActivitySettingActivityInfoTableViewController::setupTableHeaderView()
{
    // Builds the whole cover area anew each time the outing is exchanged. The picture outlives
    // this because it is kept in m_coverImage, not in the label.
    auto *header = new QWidget;
    header->setFixedHeight(200);
    auto *layout = new QVBoxLayout(header);
    layout->setAlignment(Qt::AlignCenter);
    m_headerImageView = new QLabel(header);
    m_headerImageView->setAlignment(Qt::AlignCenter);
    m_headerImageView->setScaledContents(false);
    // A QLabel has no clicked signal, so a tap on the shown picture is caught in eventFilter.
    m_headerImageView->installEventFilter(this);
    m_cameraButton = new QPushButton(header);
    m_cameraButton->setFixedSize(60, 60);
    m_cameraButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::OutingCoverCamera, 30))));
    m_cameraButton->setIconSize(QSize(30, 30));
    m_cameraButton->setStyleSheet(QStringLiteral("border: none; border-radius: 30px; background: white;"));
    m_cameraLabel = new QLabel(text("上传活动封面"), header);
    m_cameraLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(OutingsStyle::publishCameraCaption())));
    m_cameraLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_headerImageView);
    layout->addWidget(m_cameraButton, 0, Qt::AlignHCenter);
    layout->addWidget(m_cameraLabel);
    connect(m_cameraButton, &QPushButton::clicked, this, [this] { tapTheCameraButton(); });
    // Not part of the layout, so that showing it does not move the other widgets; loadCoverPicture
    // places it by hand.
    m_coverSpinner = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, header);
    m_coverSpinner->hide();
    tableView()->setTableHeaderView(header);
    // The picture already known is shown first, then loadCoverPicture looks for the outing's own
    // cover. In the other order the old picture would cover one just taken from the cache.
    resetTableHeaderViewShowImage(!m_coverImage.isNull(), m_coverImage);
    loadCoverPicture();
}

void PublishActivitySettingActivityInfoTableViewController::loadCoverPicture()
{
    const KRActivityInfoPtr outing = m_copyedActivityInfo;
    if (!outing || outing->coverPicUrl().isEmpty() || !m_headerImageView)
        return;
    const QString address = outing->urlOfCoverPicWithSpecification(0);
    KRImageLoader &loader = KRImageLoader::sharedLoader();
    // Drops a load still running for this label, so its late answer cannot replace the cover asked
    // for now.
    loader.cancel(m_headerImageView);
    // A cached cover is shown straight away, without a request or a spinner. coverPicked puts an
    // uploaded picture into this cache under the same address.
    const QImage cached = loader.cachedImage(address);
    if (!cached.isNull()) {
        resetTableHeaderViewShowImage(true, cached);
        return;
    }
    // The cover of an outing being edited: shown once it has arrived.
    const QImage before = m_coverImage;
    resetTableHeaderViewShowImage(true, before);
    if (m_coverSpinner) {
        // Centres the spinner in the area, whose fixed height is the 200 used here. A spinner of
        // 20 by 20 in a table 375 wide goes to 177, 90.
        m_coverSpinner->move((tableView()->width() - m_coverSpinner->width()) / 2, (200 - m_coverSpinner->height()) / 2);
        m_coverSpinner->show();
        m_coverSpinner->startAnimating();
    }
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    auto stopSpinner = [self] {
        if (self && self->m_coverSpinner) {
            self->m_coverSpinner->stopAnimating();
            self->m_coverSpinner->hide();
        }
    };
    // The request uses fromEncoded so that percent signs already in the address are not encoded a
    // second time.
    loader.loadImage(
        m_headerImageView, QNetworkRequest(QUrl::fromEncoded(address.toUtf8(), QUrl::TolerantMode)),
        [self, stopSpinner](const QImage &image) {
            stopSpinner();
            if (self)
                self->resetTableHeaderViewShowImage(true, image);
        },
        [self, stopSpinner, before] {
            stopSpinner();
            if (self)
                self->resetTableHeaderViewShowImage(!before.isNull(), before);
        });
}

bool PublishActivitySettingActivityInfoTableViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts only while there is a picture, since otherwise the camera button is the way to pick
    // one. The handled release is consumed, and other events go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_headerImageView && !m_coverImage.isNull()) {
        tapTheCameraButton();
        return true;
    }
    return UIBaseTableViewController::eventFilter(watched, event);
}

void PublishActivitySettingActivityInfoTableViewController::resetTableHeaderViewShowImage(bool show, const QImage &image)
{
    // Stored even when the cover area does not exist yet, so that setupTableHeaderView can show it
    // later. Hiding also forgets the picture, so m_coverImage is null whenever none is shown.
    m_coverImage = show ? image : QImage();
    if (!m_headerImageView)
        return;
    m_headerImageView->setVisible(show);
    // Scaled to 190 so it fits the area of 200, with the width following in proportion: a picture
    // of 640 by 380 becomes 320 by 190.
    m_headerImageView->setPixmap(show ? QPixmap::fromImage(image.scaledToHeight(190, Qt::SmoothTransformation)) : QPixmap());
    // The camera button and its caption appear exactly when the picture does not.
    m_cameraLabel->setVisible(!show);
    m_cameraButton->setVisible(!show);
}

// Builds the footer for the present style. It runs again whenever the style or the outing changes,
// so each button has to take its state from members or stored defaults, not from the button it
// replaces.
void PublishActivitySettingActivityInfoTableViewController::setupTableFooterView()
{
    if (!isViewLoaded())
        return;
    auto *footer = new QWidget;
    footer->setFixedHeight(150);
    auto *layout = new QVBoxLayout(footer);
    layout->setContentsMargins(10, 10, 10, 10);
    m_publishButton = new QPushButton(text(" 发布"), footer);
    m_publishButton->setFixedHeight(50);
    m_publishButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 2px; }"
                                                  "QPushButton:disabled { background: %2; }").arg(Palette::css(PaletteRole::BrandAccent)).arg(Palette::css(PaletteRole::FillGrey)));
    connect(m_publishButton, &QPushButton::clicked, this, [this] { tapPublishButton(); });
    layout->addWidget(m_publishButton);
    if (m_activitySettingStyle == EditStyle) {
        m_cancelPublishButton = new QPushButton(text("取消活动"), footer);
        m_cancelPublishButton->setFixedSize(80, 40);
        m_cancelPublishButton->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(Palette::css(OutingsStyle::cancelPublish())));
        connect(m_cancelPublishButton, &QPushButton::clicked, this, [this] { tapCancelPublishButton(); });
        layout->addWidget(m_cancelPublishButton, 0, Qt::AlignHCenter);
    } else {
        m_isSharedButton = new QPushButton(text("同步分享到动态"), footer);
        m_isSharedButton->setCheckable(true);
        // Checked unless the user has switched it off: a key that was never stored counts as on,
        // and only a stored false leaves the toggle off.
        m_isSharedButton->setChecked([] { const QVariant v = platform::UserDefaults::standardUserDefaults().objectForKey(kActivitySelectedKey); return !v.isValid() || v.toBool(); }());
        m_isSharedButton->setStyleSheet(QStringLiteral("QPushButton { color: %2; font-size: %1; border: none;"
                                                       " text-align: left; padding-left: 10px; }").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::ToggleTitle)));
        m_isSharedButton->setFixedSize(130, 25);
        // The same marks as the rows: on when selected, off when not.
        QIcon marks;
        marks.addPixmap(QPixmap::fromImage(Icons::image(IconId::RadioOff, 16)), QIcon::Normal, QIcon::Off);
        marks.addPixmap(QPixmap::fromImage(Icons::image(IconId::RadioOn, 16)), QIcon::Normal, QIcon::On);
        m_isSharedButton->setIcon(marks);
        m_isSharedButton->setIconSize(QSize(16, 16));
        connect(m_isSharedButton, &QPushButton::clicked, this, [this] { tapIsSharedButton(); });
        layout->addWidget(m_isSharedButton, 0, Qt::AlignLeft);
    }
    layout->addStretch();
    tableView()->setTableFooterView(footer);
    // A new button starts out enabled. This applies the known verdict on the rows and any publish
    // in progress to it.
    setCanPublish(m_canPublish);
}

void PublishActivitySettingActivityInfoTableViewController::tapIsSharedButton()
{
    if (!m_isSharedButton)
        return;
    // Saved on every tap, so a rebuilt footer and the next new outing start with the same choice.
    // Whether this outing is shared is read from the button itself after publishing.
    platform::UserDefaults::standardUserDefaults().setBool(m_isSharedButton->isChecked(), kActivitySelectedKey);
}

void PublishActivitySettingActivityInfoTableViewController::tapTheCameraButton()
{
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    auto picked = [self](const QStringList &files) {
        if (self)
            self->coverPicked(files);
    };
    // A picker set on the form takes the place of the media screens. Both deliver their files to
    // coverPicked.
    if (m_coverPicker) {
        m_coverPicker(this, picked);
        return;
    }
    MediaRoutes::ImagePickRequest request;
    // One picture is enough, as coverPicked reads only the first file.
    request.countLimit = 1;
    request.imageShorterSideLimit = 640;
    request.imageCompressionQuality = 0.5;
    MediaRoutes::shared().pickImages(this, request, picked);
}

// Shows the picked picture at once and uploads it behind that. The outing's cover address changes
// only when the upload gives a file id; a failure or a cancel puts the earlier picture back. An
// empty list means nothing was picked and changes nothing.
void PublishActivitySettingActivityInfoTableViewController::coverPicked(const QStringList &files)
{
    if (files.isEmpty())
        return;
    QFile file(files.first());
    // A file that cannot be opened gives empty bytes, and these decode to a null image. Unreadable
    // files and files that are no pictures thus end in the same message below.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const QImage before = m_coverImage;
    const QImage picture = QImage::fromData(bytes);
    if (picture.isNull()) {
        ViewProgress::showMessage(view(), text("上传图片失败"));
        return;
    }
    // The picked picture replaces whatever the area was loading.
    if (m_headerImageView)
        KRImageLoader::sharedLoader().cancel(m_headerImageView);
    if (m_coverSpinner) {
        m_coverSpinner->stopAnimating();
        m_coverSpinner->hide();
    }
    resetTableHeaderViewShowImage(true, picture);
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    auto done = [self, before, picture](qint64 fileId) {
        if (!self)
            return;
        // A file id of 0 stands for a failed upload. The outing still has its earlier cover
        // address, so only the shown picture has to be put back.
        if (fileId == 0) {
            self->resetTableHeaderViewShowImage(!before.isNull(), before);
            ViewProgress::showMessage(self->view(), text("上传图片失败"));
            return;
        }
        const KRActivityInfoPtr outing = self->copyedActivityInfo();
        outing->setCoverPicUrl(NSParameterHelper::urlForFileID(fileId, 0));
        // A rebuilt cover area shows the uploaded picture without fetching it back.
        KRImageLoader::sharedLoader().storeInCache(outing->urlOfCoverPicWithSpecification(0), picture);
        self->makeSureCanPublish();
    };
    // With an uploader set on the form, a task is created just so the progress view has something
    // to follow. It is finished before the result is handled, which ends the progress display in
    // both outcomes.
    if (m_coverUploader) {
        const LongTaskPtr task = LongTask::create(QString(), TaskCancel::None);
        m_coverUpload = task;
        TaskProgressView::showInView(view(), task);
        m_coverUploader(bytes, [task, done](qint64 fileId) {
            task->finish();
            done(fileId);
        });
        return;
    }
    // The outing keeps its cover until the new id is set: a cancelled upload puts it back.
    m_coverUpload = FileDataUploadTask::start(bytes, 0, QString(), QString(), TaskCancel::ByUser, done);
    // Used only to tell this upload from a later one. If another picture has been picked since,
    // m_coverUpload is a different task, and cancelling the old one must not put back an older
    // picture over the new one.
    LongTask *upload = m_coverUpload.get();
    connect(upload, &LongTask::stateChanged, this, [self, upload, before](const TaskState &state) {
        if (self && state.kind == TaskState::Kind::Cancelled && self->m_coverUpload.get() == upload)
            self->resetTableHeaderViewShowImage(!before.isNull(), before);
    });
    if (TaskProgressView *progress = TaskProgressView::showInView(view(), m_coverUpload))
        progress->setShowsFailure(false); // the form's message tells it
}

// ---- publishing

void PublishActivitySettingActivityInfoTableViewController::tapPublishButton()
{
    // Guards against a second start. dismissVC also calls this method directly, so a disabled
    // button alone would not be enough.
    if (m_publishing)
        return;
    m_publishing = true;
    // The verdict is unchanged, but with m_publishing now true this call disables the button.
    setCanPublish(m_canPublish);
    ViewProgress::startLoading(view());
    // Without rich text the outing's description is already HTML, or empty, and goes out as it is.
    if (m_trackDeatilcontent.isEmpty()) {
        publishActivity();
        return;
    }
    auto *document = new QTextDocument(this);
    QTextCursor(document).insertFragment(m_trackDeatilcontent);
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    AttributedStringHtml::convertRichTextToHtmlOnOperationQueue(
        document, {}, {}, [self, document](const QString &html, const QList<QXRichModelImagePtr> &, bool allStored) {
            document->deleteLater();
            if (!self)
                return;
            if (!allStored) {
                // A description with a missing picture is not sent: the leader tries again.
                ViewProgress::stopLoading(self->view());
                self->m_publishing = false;
                self->setCanPublish(self->m_canPublish);
                ViewProgress::showMessage(self->view(), text("图片上传失败，请重新发布"));
                return;
            }
            // The uploaded pictures are in the HTML now: a retry sends it without uploading again.
            self->copyedActivityInfo()->detailsDescription = html;
            self->m_trackDeatilcontent = QTextDocumentFragment();
            self->publishActivity();
        });
}

// Sends the working copy, with the style telling whether it is a new outing or a change. It
// expects tapPublishButton to have set m_publishing and started the loading display, both of which
// publishActivityResult ends.
void PublishActivitySettingActivityInfoTableViewController::publishActivity()
{
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    Logic::sendPublish(HttpClientEngine::shareClientEngine(), *copyedActivityInfo(),
                       m_activitySettingStyle == CreateStyle, [self](const Logic::PublishResult &result) {
                           if (self)
                               self->publishActivityResult(result);
                       });
}

void PublishActivitySettingActivityInfoTableViewController::publishActivityResult(const Logic::PublishResult &result)
{
    ViewProgress::stopLoading(view());
    // Must come before the setCanPublish call in the failure branch, which would otherwise keep
    // the button disabled and make a retry impossible.
    m_publishing = false;
    const KRActivityInfoPtr outing = copyedActivityInfo();
    if (!result.success) {
        setCanPublish(m_canPublish);
        if (!result.message.isEmpty())
            ViewProgress::showMessage(view(), result.message);
        return;
    }
    const bool create = m_activitySettingStyle == CreateStyle;
    if (create) {
        outing->issueTime = QDateTime::currentDateTimeUtc();
        TeamBusinessHandler::sharedInstance().updateMyTeamData();
        // The stored draft goes only after the server has accepted the outing made from it, so a
        // failed publish does not lose it.
        if (m_isDraft)
            ActivityModelSelectViewController::removeDraft();
        // From now on dismissVC closes the form without offering to save a draft.
        m_hasPubilshed = true;
        // The new id has to be in the outing before it is shared, stored and announced below,
        // since all of these use this object. An id of 0 in the answer is not copied.
        if (result.outingId != 0)
            outing->activityID = result.outingId;
        if (m_isSharedButton && m_isSharedButton->isChecked())
            sharedToDynamic();
    } else {
        ViewProgress::showMessage(view(), text("修改成功"));
        // Has to run before m_changedBaseInfoMsg is reset below, because the notice is made from
        // that text.
        sendChangedSuccessSocektMsg();
        // What was edited has gone out: leaving asks nothing and sends nothing again.
        m_hasEdited = false;
        m_changedBaseInfoMsg.reset();
    }
    // Stays disabled after a success: the form is on its way out.
    if (m_publishButton)
        m_publishButton->setEnabled(false);
    // Stored before the notification goes out, so a listener that reads the database finds the new
    // data.
    KRActivityDataBaseManager::manager()->saveActivityInfoToDatabase(outing);
    postCreatOrEditeActivityNotification();
    if (create) {
        afterCreate(result.insuranceMode);
        return;
    }
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    // The wait of one second leaves the success message on screen before the form goes. The form
    // can be closed in that time, hence the check.
    Helper::actionAfterTime(1.0, [self] {
        if (!self)
            return;
        if (self->m_notGoActivityList)
            self->closeForm();
        else
            self->popToMyActivityListVC();
    });
}

// Goes to the user's own outings on the published page. If that screen is already in the
// navigation stack, it is reused and the screens above it, this form included, are popped.
// Otherwise a new one is pushed.
void PublishActivitySettingActivityInfoTableViewController::popToMyActivityListVC()
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation) {
        closeForm();
        return;
    }
    for (platform::ViewController *screen : navigation->viewControllers()) {
        auto *myOutings = qobject_cast<MyActivityListViewController *>(screen);
        if (!myOutings)
            continue;
        myOutings->setSeletedIndex(MyActivityListViewController::kPublishedPage);
        // The screen may have been showing another page. Running its change handler makes it
        // switch as if the user had tapped the control.
        if (SegmentedTabControl *control = myOutings->segmentControl())
            myOutings->segmentedControlChangedValue(control);
        navigation->popToViewController(myOutings, true);
        return;
    }
    // Its back button skips this form.
    auto *myOutings = new MyActivityListViewController;
    myOutings->setSeletedIndex(MyActivityListViewController::kPublishedPage);
    myOutings->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(myOutings, true);
}

void PublishActivitySettingActivityInfoTableViewController::afterCreate(bool insuranceMode)
{
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    // The insurance question is skipped when the result reports insurance mode or when no
    // insurance screen is installed. The form then goes on to sharing after one second.
    if (insuranceMode || !OutingsRoutes::shared().openLeaderInsurance.isInstalled()) {
        ViewProgress::showMessage(view(), text("发布成功"));
        Helper::actionAfterTime(1.0, [self] {
            if (self)
                self->showSharedVC();
        });
        return;
    }
    UIAlertViewUtility::showAlert(text("免费保险大放送"), text("活动发布成功啦！\n您可以免费领取我们平台赠送的保险，是否立即申请？"),
                                  text("取消"), text("确定"), [self](int index) {
                                      if (!self)
                                          return;
                                      // Index 1 is the confirming button. Any other answer goes to
                                      // the share screen, just as if the question had not been
                                      // asked.
                                      if (index != 1) {
                                          Helper::actionAfterTime(1.0, [self] {
                                              if (self)
                                                  self->showSharedVC();
                                          });
                                          return;
                                      }
                                      const KRActivityInfoPtr outing = self->copyedActivityInfo();
                                      // The first callback records the application in the outing,
                                      // the second opens the share screen. Both test the form
                                      // again, as the user may spend a long time in the insurance
                                      // screens.
                                      OutingsRoutes::shared().openLeaderInsurance(
                                          self, outing,
                                          [self](int insuranceState) {
                                              if (self)
                                                  self->applyInsuranceSuccessWith(insuranceState);
                                          },
                                          [self] {
                                              if (self)
                                                  self->showSharedVC();
                                          });
                                  });
}

void PublishActivitySettingActivityInfoTableViewController::applyInsuranceSuccessWith(int)
{
    // Whatever the insurance screens report, the outing waits for the platform's review; its
    // member limit and dates stay as they are from now on.
    const KRActivityInfoPtr outing = copyedActivityInfo();
    outing->insuranceStatue = KRActivityInsuranceReviewing;
    // The changed state is stored first and announced after, in the same order as after a publish.
    KRActivityDataBaseManager::manager()->saveActivityInfoToDatabase(outing);
    postCreatOrEditeActivityNotification();
}

void PublishActivitySettingActivityInfoTableViewController::showSharedVC()
{
    auto *share = new ActivityShareViewController;
    share->setIsNewCreateActivity(true);
    share->setActivityInfo(copyedActivityInfo());
    share->setNotGoActivityList(m_notGoActivityList);
    if (navigationController())
        navigationController()->pushViewController(share, true);
    else
        delete share;
}

void PublishActivitySettingActivityInfoTableViewController::sharedToDynamic()
{
    const KRActivityInfoPtr outing = copyedActivityInfo();
    if (!outing)
        return;
    const DynamicInfoPtr post = DynamicInfo::initWithOutingActivity(*outing);
    // The outing's card, as the share screen's post carries it, until the server's copy is read.
    post->extInfo = std::make_shared<DynamicExtInfo>();
    // Shares the form's outing instead of copying it, so the post's card and the form refer to the
    // same object.
    post->extInfo->typeInfo = std::static_pointer_cast<KRActivityBaseInfo>(outing);
    // The outing is made whatever becomes of its post, and the form does not wait for it; the
    // queue tells of a post it cannot store and publishes it all the same.
    QXDynamicIssueManager::shareDynamicIssueManager().issueNewDynamicAtUsersPlace(post);
}

void PublishActivitySettingActivityInfoTableViewController::sendChangedSuccessSocektMsg()
{
    // Nothing is sent if the basic info editor was not used or reported no text. Changes to other
    // rows alone therefore produce no notice.
    if (!m_changedBaseInfoMsg || m_changedBaseInfoMsg->isEmpty())
        return;
    const QByteArray payload = Logic::changeNoticePayload(copyedActivityInfo()->activityID, *m_changedBaseInfoMsg);
    // The notice's answer carries nothing the form uses.
    if (m_socketSender)
        m_socketSender(payload, Logic::kChangeNoticeCommand, {});
    else
        KorvaneIMSocketHandle::defaultHandler().sendData(payload, Logic::kChangeNoticeCommand);
}

// Creating posts the plain message with the outing as its object. Edit style posts a note with the
// id and a shared pointer, so a listener can keep the outing. Cancelling and removal run in edit
// style and use this second kind too.
void PublishActivitySettingActivityInfoTableViewController::postCreatOrEditeActivityNotification()
{
    const KRActivityInfoPtr outing = copyedActivityInfo();
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    if (m_activitySettingStyle == CreateStyle) {
        center.post(kCreatNewKRActivityInfoMessage, outing.get());
        return;
    }
    center.post(OutingEditedNote{outing ? outing->activityID : 0, outing}, outing.get());
}

void PublishActivitySettingActivityInfoTableViewController::tapCancelPublishButton()
{
    const KRActivityInfoPtr outing = copyedActivityInfo();
    if (m_activitySettingStyle != EditStyle || !outing)
        return;
    // Checked before the question, so the user is not asked to confirm something the outing's
    // state does not allow.
    if (!Logic::canCancelInState(outing->activityState)) {
        ViewProgress::showMessage(view(), text("只有召集中、报备中或者已开始的活动可以取消"));
        return;
    }
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    // The outing is captured with the question, so the id that is sent belongs to the outing the
    // question was asked about, even if the form's copy is exchanged meanwhile.
    UIAlertViewUtility::showYesOrNoWithMsg(text("您是否确定取消活动"), [self, outing](int index) {
        if (!self || index != 1)
            return;
        // Disabled while the request runs, so the cancel command is not sent twice. showErroCode
        // enables it again for every answer.
        if (self->m_cancelPublishButton)
            self->m_cancelPublishButton->setEnabled(false);
        ViewProgress::startLoading(self->view());
        auto reply = [self](qint32 code, const QString &message) {
            // The answer updates widgets, so it is moved to the main thread first, and the form is
            // tested there, just before it is used.
            platform::Dispatch::runOnMain([self, code, message] {
                if (self)
                    self->showErroCode(code, message);
            });
        };
        const QByteArray payload = Logic::cancelPayload(outing->activityID);
        if (self->m_socketSender)
            self->m_socketSender(payload, Logic::kCancelCommand, reply);
        else
            KorvaneIMSocketHandle::defaultHandler().sendData(
                payload, Logic::kCancelCommand,
                [reply](qint32 code, const QString &message, const QByteArray &) { reply(code, message); });
    });
}

// Receives the answer to the cancel command, success included. Code 0 marks the outing as
// cancelled and closes the form after a second; any other code shows the message and leaves the
// form open, unless it is kRemovedOutingCode.
void PublishActivitySettingActivityInfoTableViewController::showErroCode(qint32 code, const QString &message)
{
    ViewProgress::stopLoading(view());
    if (m_cancelPublishButton)
        m_cancelPublishButton->setEnabled(true);
    const KRActivityInfoPtr outing = copyedActivityInfo();
    if (code == 0) {
        // Shown on the key window and not on the form's view, so it does not disappear with the
        // form.
        ViewProgress::showMessageOnKeyWindow(text("取消成功"));
        outing->activityState = KRActivityStateCancelled;
        KRActivityDataBaseManager::manager()->saveActivityInfoToDatabase(outing);
        // After the store has it: what the listeners read is the cancelled outing.
        postCreatOrEditeActivityNotification();
        QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
        Helper::actionAfterTime(1.0, [self] {
            if (self)
                self->closeForm();
        });
        return;
    }
    ViewProgress::showMessage(view(), message);
    // For this code the local record is deleted as well, listeners are told, and the form closes
    // without the usual wait, as there is nothing left to edit.
    if (code == Logic::kRemovedOutingCode) {
        KRActivityDataBaseManager::manager()->removeActivityWith(outing->activityID);
        postCreatOrEditeActivityNotification();
        closeForm();
    }
}

// ---- templates, draft, leaving

bool PublishActivitySettingActivityInfoTableViewController::showGuideView()
{
    if (m_activitySettingStyle != CreateStyle)
        return false;
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const qint64 shown = defaults.integerForKey(kGuideCountKey);
    // The count goes up when the hint is shown, whatever the answer. Stored 0 shows it and becomes
    // 1, stored 1 shows it and becomes 2, and stored 2 returns false.
    if (shown > 1)
        return false;
    defaults.setInteger(shown + 1, kGuideCountKey);
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    UIAlertViewUtility::showAlert(text("提醒"), text("您可以使用模板快速发活动，是否现在去使用？"), text("稍后"), text("确定"),
                                  [self](int index) {
                                      if (self && index == 1)
                                          self->tapRightButton();
                                  });
    // Means that the hint was put up, not that it was accepted. checkCreateQualification then
    // leaves out the draft overlay.
    return true;
}

void PublishActivitySettingActivityInfoTableViewController::showSelectActivityView()
{
    // Only a form that starts empty offers the draft; what was entered is never replaced unasked.
    if (m_activitySettingStyle != CreateStyle || selectActivityView() || m_isDraft || makeSureActivityNotEmpty()
        || !isViewLoaded() || !ActivityModelSelectViewController::readDraft())
        return;
    auto *overlay = new SelectActivityView;
    overlay->setSelectDelegate(this);
    overlay->showInview(view());
    // Remembered so that a later call finds the open overlay and does not put a second one on top.
    m_selectActivityView = overlay;
}

void PublishActivitySettingActivityInfoTableViewController::viewDidTapCancelButton(SelectActivityView *view, QPushButton *)
{
    view->dissmisView();
}

void PublishActivitySettingActivityInfoTableViewController::viewDidTapImportButton(SelectActivityView *view, QPushButton *,
                                                                                   const KRActivityBaseInfoPtr &selectedActivity)
{
    // Without a selection the overlay stays open, so the user can choose and tap again.
    if (!selectedActivity) {
        ViewProgress::showMessage(this->view(), text("请先选择一个模板"));
        return;
    }
    view->dissmisView();
    // The same as a choice in the template screen: a published outing is reloaded first.
    activityModelSelectViewControllerSelectedActivity(nullptr, selectedActivity);
}

void PublishActivitySettingActivityInfoTableViewController::tapRightButton()
{
    // Reached from the bar button and from the template hint. The chosen outing comes back through
    // the delegate. Without a navigation controller nobody would take over the new screen, so it
    // is deleted.
    auto *chooser = new ActivityModelSelectViewController;
    chooser->setDelegate(this);
    if (navigationController())
        navigationController()->pushViewController(chooser, true);
    else
        delete chooser;
}

void PublishActivitySettingActivityInfoTableViewController::activityModelSelectViewControllerSelectedActivity(
    ActivityModelSelectViewController *, const KRActivityBaseInfoPtr &item)
{
    if (!item)
        return;
    // A full record is imported at once, so the form is filled while the server is still being
    // asked.
    if (auto full = std::dynamic_pointer_cast<KRActivityInfo>(item))
        importActivity(full);
    // Id 0 has no record on the server, so the import above was the last step.
    if (item->activityID == 0)
        return;
    ViewProgress::startLoading(view());
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    KRActivityBusinessHandle::loadActivityInfoByid(item->activityID, item->source,
                                                   [self, item](qint32 code, const KRActivityInfoPtr &outing, bool success) {
                                                       // Stored before the form is tested: the loaded
                                                       // outing is useful to the database even if the form
                                                       // has been closed.
                                                       if (outing && success)
                                                           KRActivityDataBaseManager::manager()->saveActivityInfoToDatabase(outing);
                                                       if (!self)
                                                           return;
                                                       ViewProgress::stopLoading(self->view());
                                                       // A later choice (or a logout) replaced this one.
                                                       if (code == KRActivityBusinessHandle::kCancelledCode)
                                                           return;
                                                       if (outing && success) {
                                                           self->importActivity(outing);
                                                       } else {
                                                           // If loading fails, the fields of the chosen item
                                                           // are copied into a new full record, and the form is
                                                           // filled with what the item itself carries.
                                                           auto detail = std::make_shared<KRActivityInfo>();
                                                           detail->copyPropertiesFromSourceObject(*item);
                                                           self->importActivity(detail);
                                                       }
                                                   });
}

void PublishActivitySettingActivityInfoTableViewController::importActivity(const KRActivityInfoPtr &item)
{
    if (!item)
        return;
    // The form receives a new outing made from the item, so later input does not change the item
    // in the template list.
    KRActivityInfoPtr outing = Logic::importedActivity(*item);
    if (item->activityID == 0) {
        // Lets publishActivityResult remove the stored draft after a success, and keeps
        // showSelectActivityView from offering it again.
        m_isDraft = true;
        // A draft brings back the rich text it was saved with, pictures not yet uploaded
        // included; the template and a draft without one keep their HTML description.
        const QTextDocumentFragment rich = ActivityModelSelectViewController::richDescriptionOf(item);
        // Assigned even when it is empty, so rich text from before the import does not stay behind
        // and replace the imported description.
        m_trackDeatilcontent = rich;
        // descriptionComplete looks at the HTML first, so the HTML has to be empty for the rich
        // text to count.
        if (!rich.isEmpty())
            outing->detailsDescription.clear();
    }
    // Comes last because it rebuilds the rows, and the mark of the description row depends on the
    // rich text and the HTML set above.
    setCopyedActivityInfo(outing);
}

bool PublishActivitySettingActivityInfoTableViewController::archiveDraft()
{
    // The result tells whether a draft was written. Without an outing there is nothing to save,
    // and dismissVC reports false as a failed save.
    const KRActivityInfoPtr outing = copyedActivityInfo();
    if (!outing)
        return false;
    // The rich description goes in whole, with its pictures: they are not uploaded yet.
    return ActivityModelSelectViewController::writeDraft(*outing, m_trackDeatilcontent);
}

// Leaves without asking anything. It is used once the question has been answered or is not needed;
// dismissVC is the way out that asks.
void PublishActivitySettingActivityInfoTableViewController::closeForm()
{
    GlobalConfig::dismissView(*this);
}

bool PublishActivitySettingActivityInfoTableViewController::navigationControllerShouldPopBack()
{
    // Returning false stops the navigation controller from popping by itself. dismissVC closes the
    // form, if need be after the user has answered.
    dismissVC();
    return false;
}

// Decides what leaving means. An edit form without changes closes, and one with changes asks
// whether to publish them. A new outing offers to save a draft, unless it is already published or
// still empty.
void PublishActivitySettingActivityInfoTableViewController::dismissVC()
{
    QPointer<PublishActivitySettingActivityInfoTableViewController> self(this);
    if (m_activitySettingStyle == EditStyle) {
        if (!m_hasEdited) {
            closeForm();
            return;
        }
        UIAlertViewUtility::showYesOrNoWithMsg(text("编辑后的活动内容发布后才能生效，是否立即发布？"), [self](int index) {
            if (!self)
                return;
            // Declining closes the form and drops the changes, which so far exist only in the
            // working copy.
            if (index != 1) {
                self->closeForm();
                return;
            }
            // The leader asked to publish: the rows are not checked here, the server answers for
            // what it accepts.
            self->tapPublishButton();
        });
        return;
    }
    if (m_hasPubilshed || !makeSureActivityNotEmpty()) {
        closeForm();
        return;
    }
    UIAlertViewUtility::showYesOrNoWithMsg(text("是否保存当前编辑的内容为草稿"), [self](int index) {
        if (!self)
            return;
        // The draft is written only for index 1. A failed save is reported on the key window,
        // because the form closes in any case and would take the message with it.
        if (index == 1 && !self->archiveDraft()) {
            ViewProgress::showMessageOnKeyWindow(text("草稿保存失败"));
        }
        self->closeForm();
    });
}
