/*
 * Runs the form that creates a track album or edits an existing one. The edited values collect in
 * m_parameters, which is also what is sent; the rows are refreshed from it, from m_privacy and
 * from the picked image. Done first uploads a newly picked cover, if there is one, puts its file
 * id among the parameters and then sends the update; without a new cover it sends at once. The
 * reply goes to the delegate and perhaps the feed for a new album, or out as a notification for an
 * edited one, and then the form closes. A failure or a stopped upload leaves the form open with
 * Done enabled again.
 */
#include "Tracks/Screens/CloudViews/CreateAlbumViewController.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Text/StringValidators.h"
#include "Controls/Forms/ImageSettingCell.h"
#include "Controls/Forms/SettingCell.h"
#include "Controls/Forms/SettingView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Controls/Views/LineViews.h"
#include "Core/Network/FileDataUploadTask.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/KRError.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Setting/SettingManager.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Media/MediaRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Screens/CloudViews/TrackAlbumDetailViewController.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextBoundaryFinder>


namespace {

// Compared with the url of a failed request in responseWithErrorType, so it has to match the path
// the album update reports.
const QString kUpdatePath = QStringLiteral("updateTrackAlbum");
const QString kAlbumSelectedKey = QStringLiteral("albumSelected");

using platform::keytext::text;

// The rows are 0 cover, 1 name, 2 description and 3 the public switch. kPublicRow is also the
// number of entries in m_rows, as the switch row is kept apart in m_publicRow.
constexpr int kRowCount = 4;
constexpr int kPublicRow = 3;

} // namespace

CreateAlbumViewController::CreateAlbumViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    m_parameters = NSParameterHelper::baseParameter();
}

CreateAlbumViewController::~CreateAlbumViewController() = default;

// Made on first use, with this form as its delegate.
AlbumAssistObject *CreateAlbumViewController::albumAssistObject()
{
    if (!m_albumAssistObject)
        m_albumAssistObject = std::make_unique<AlbumAssistObject>(this);
    return m_albumAssistObject.get();
}

// Loading views and messages go on the navigation controller's view when there is one. Starting
// and stopping must reach the same view, so both ask here.
QWidget *CreateAlbumViewController::messageView()
{
    return navigationController() ? navigationController()->view() : view();
}

void CreateAlbumViewController::setTrackAlbumData(const TrackAlbumDataPtr &album)
{
    if (!album)
        return;
    // A copy, so that the form doesn't write to the caller's album.
    m_trackAlbumData = std::make_shared<TrackAlbumData>(*album);
    // Any nonzero privacy becomes 1, so the rest of the form deals with 0 for public and 1 for
    // private only.
    m_privacy = m_trackAlbumData->privacy != 0 ? 1 : 0;
    m_parameters.insert(QStringLiteral("albumId"), m_trackAlbumData->albumId);
    m_parameters.insert(QStringLiteral("name"), m_trackAlbumData->name);
    m_parameters.insert(QStringLiteral("cover"), m_trackAlbumData->cover);
    m_parameters.insert(QStringLiteral("desc"), m_trackAlbumData->desc);
    m_parameters.insert(QStringLiteral("privacy"), m_privacy);
    // The row exists only once initDatas has run; before that, refreshRows picks the value up.
    // Neither the table nor the done button is refreshed here.
    if (m_publicRow)
        m_publicRow->accessoryValue = m_privacy == 0;
}

void CreateAlbumViewController::accessoryValueChanged(CommonSettingCell *, bool on)
{
    setPublic(on);
}

void CreateAlbumViewController::viewDidLoad()
{
    setStyle(platform::TableView::Style::Grouped);
    UIBaseTableViewController::viewDidLoad();
    if (isCreating())
        m_privacy = 0;
    setTitle(isCreating() ? text("create_album") : text("edit_album"));
    auto *footer = new QWidget;
    footer->resize(view()->width(), 88);
    m_footerView = new ButtonFootView(footer);
    m_footerView->setGeometry(0, 0, footer->width(), 50);
    m_footerView->button()->setText(text("done"));
    QPointer<CreateAlbumViewController> self(this);
    connect(m_footerView->button(), &QPushButton::clicked, this, [self] {
        if (self)
            self->doneButtonClick();
    });
    // When editing, m_isShareButton stays null, which is why its users test it first.
    if (isCreating()) {
        // Offers to announce the new album in the user's feed; the choice is remembered.
        auto *share = new KRButton(footer);
        share->setTitle(text("同步分享到动态"), KRButton::Normal);
        share->setTitle(text("同步分享到动态"), KRButton::Selected);
        share->setImage(Icons::image(IconId::RadioOff, 18), KRButton::Normal);
        share->setImage(Icons::image(IconId::RadioOn, 18), KRButton::Selected);
        share->setTitleColor(Palette::color(PaletteRole::ToggleTitle), KRButton::Normal);
        share->setTitleColor(Palette::color(PaletteRole::ToggleTitle), KRButton::Selected);
        share->setTitleFont(KitStyle::font(FontRole::Body));
        share->setTitleEdgeInsets({0, 10, 0, -10});
        share->resize(130, 25);
        share->setSelected(isShareSelectedByDefault());
        connect(share, &QAbstractButton::clicked, this, [self] {
            if (self)
                self->tapIsSharedButton();
        });
        m_isShareButton = share;
        placeShareButton();
    }
    tableView()->setTableFooterView(footer);
    insetBelowTranslucentNavigationBar();
    // The name may already be filled in when an album is edited, so the button's first state is
    // worked out here. After that the order matters: initDatas makes the row objects, refreshRows
    // fills them and reloadData shows them.
    updateCheck();
    initDatas();
    refreshRows();
    tableView()->reloadData();
}

// Reads the row descriptions from the bundled JSON list: the first three entries become m_rows and
// the fourth the switch row. If the file can't be read, value() yields empty maps, so all four row
// objects still exist and the code that uses them finds the expected count.
void CreateAlbumViewController::initDatas()
{
    QVariantList rows;
    QFile file(QStringLiteral(":/plist/CreateAlbum.json"));
    if (file.open(QIODevice::ReadOnly))
        rows = QJsonDocument::fromJson(file.readAll()).toVariant().toList();
    m_rows.clear();
    for (int row = 0; row < kPublicRow; ++row) {
        auto item = std::make_shared<NSSettingObject>(rows.value(row).toMap());
        // The title in the file is a localization key; it is replaced by its translation.
        item->setTitle(text(item->title().toUtf8().constData()));
        m_rows.append(std::move(item));
    }
    m_publicRow = std::make_shared<NSCommonSettingObject>(rows.value(kPublicRow).toMap());
    m_publicRow->setTitle(text(m_publicRow->title().toUtf8().constData()));
    m_publicRow->accessoryType = 2;
}

void CreateAlbumViewController::refreshRows()
{
    // Does nothing until initDatas has built the rows.
    if (m_rows.size() != kPublicRow || !m_publicRow)
        return;
    // A picked image goes into the row as an image. Otherwise the row gets text: the id of the
    // album's present cover, or nothing.
    if (!m_pickedImage.isNull())
        m_rows[0]->content = m_pickedImage;
    else
        m_rows[0]->content = contentAtIndex(0);
    for (int row = 1; row < kPublicRow; ++row)
        m_rows[row]->content = contentAtIndex(row);
    m_publicRow->accessoryValue = m_privacy == 0;
}

NSSettingObjectPtr CreateAlbumViewController::settingRow(int row) const
{
    // Null for the switch row as well, which isn't part of m_rows: settingRow(3) finds only
    // indexes 0 to 2.
    return row >= 0 && row < m_rows.size() ? m_rows[row] : nullptr;
}

void CreateAlbumViewController::reloadTable()
{
    if (!isViewLoaded())
        return;
    // The cells show what the row objects hold, so these are brought up to date before the table
    // asks for its cells.
    refreshRows();
    tableView()->reloadData();
}

void CreateAlbumViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    // The footer and its button follow the table's width.
    if (m_footerView && m_footerView->parentWidget() && m_footerView->parentWidget()->width() != tableView()->width()) {
        QWidget *footer = m_footerView->parentWidget();
        footer->resize(tableView()->width(), 88);
        // Done only when the width has changed, so an ordinary layout pass doesn't set the footer
        // again.
        m_footerView->setGeometry(0, 0, footer->width(), 50);
        tableView()->setTableFooterView(footer);
    }
    placeShareButton();
}

void CreateAlbumViewController::placeShareButton()
{
    if (!m_isShareButton || !m_footerView)
        return;
    // At the done button's left edge, 3 points below it: the footer lays its button out on a
    // resize, which a footer not shown yet has still pending.
    if (m_footerView->testAttribute(Qt::WA_PendingResizeEvent)) {
        // Delivers the waiting resize now, so that the button's geometry can be read. The
        // attribute is cleared afterwards, or Qt would deliver the same resize again when the view
        // is shown.
        QResizeEvent resize(m_footerView->size(), QSize());
        QCoreApplication::sendEvent(m_footerView, &resize);
        m_footerView->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    // The button's geometry is relative to m_footerView, while the share button is a child of the
    // widget around it, hence the translation. A button at y 5 and 44 high has bottom() 48, which
    // puts the share button at y 52.
    const QRect done = m_footerView->button()->geometry().translated(m_footerView->pos());
    m_isShareButton->move(done.x(), done.bottom() + 1 + 3);
}

QPushButton *CreateAlbumViewController::doneButton() const
{
    return m_footerView ? m_footerView->button() : nullptr;
}

bool CreateAlbumViewController::isValidForSave() const
{
    // The name alone decides; cover and description may be missing.
    return StringValidators::isValidString(m_parameters.value(QStringLiteral("name")));
}

void CreateAlbumViewController::updateCheck()
{
    // Before viewDidLoad there is no button and this does nothing.
    if (QPushButton *done = doneButton())
        done->setEnabled(isValidForSave());
}

// Text for a row as it is displayed, which is not always the stored value: a new album without a
// name gives the length hint, and a picked cover gives a note that one is chosen.
QString CreateAlbumViewController::contentAtIndex(int row) const
{
    switch (row) {
    case 0:
        if (!m_pickedImage.isNull())
            return text("已选择");
        // A cover id of 0 or less counts as no cover.
        if (!isCreating() && m_trackAlbumData && m_trackAlbumData->cover > 0)
            return QString::number(m_trackAlbumData->cover);
        return {};
    case 1: {
        const QString name = m_parameters.value(QStringLiteral("name")).toString();
        if (StringValidators::isValidString(name))
            return name;
        return isCreating() ? text("1~30个字") : QString();
    }
    case 2: {
        const QString desc = m_parameters.value(QStringLiteral("desc")).toString();
        return StringValidators::isValidString(desc) ? desc : QString();
    }
    default:
        return {};
    }
}

// ---- editing

void CreateAlbumViewController::setPickedCoverFile(const QString &path)
{
    QFile file(path);
    // A file that can't be opened or decoded leaves the earlier choice as it was.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return;
    // Both forms are kept: the decoded image is for the row, and the untouched bytes are what gets
    // uploaded and compared when the upload ends.
    m_pickedImage = image;
    m_uploadImgData = bytes;
    reloadTable();
}

QString CreateAlbumViewController::cutName(const QString &value)
{
    if (value.size() <= kNameMaxLength)
        return value;
    // At most 30 UTF-16 units, ending at a character boundary: no half emoji or lone accent.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, value);
    // With 29 letters and an emoji of two units the size is 31. Position 30 falls inside the
    // emoji, so the finder steps back to 29 and the emoji is dropped whole.
    finder.setPosition(kNameMaxLength);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    // left() returns the entire string for a negative length, so the position is kept at 0 or
    // above.
    return value.left(qMax<qsizetype>(0, finder.position()));
}

void CreateAlbumViewController::saveName(const QString &value)
{
    const QString name = cutName(value);
    // Stored before the two calls below, since the row and the done button both read the name from
    // m_parameters. An empty name is stored too and turns the button off.
    m_parameters.insert(QStringLiteral("name"), name);
    reloadTable();
    updateCheck();
}

void CreateAlbumViewController::saveDescription(const QString &value)
{
    // No updateCheck here, as the description has no part in isValidForSave. The length isn't cut
    // either; the limit is given to the editor that supplies the text.
    m_parameters.insert(QStringLiteral("desc"), value);
    reloadTable();
}

// Public is stored as privacy 0 and private as 1, the reverse of the switch. Both m_privacy and
// the parameter change, so that whichever is read later agrees.
void CreateAlbumViewController::setPublic(bool on)
{
    if (!on)
        m_privacy = 1;
    else if (m_privacy == 1)
        m_privacy = 0;
    m_parameters.insert(QStringLiteral("privacy"), m_privacy);
}

// The type of the editor selects the overload: the title editor returns the name, the text editor
// the description. The index path isn't needed for that.
void CreateAlbumViewController::didSaveWithText(SettingTitleViewController *, const QString &value,
                                                const std::optional<platform::IndexPath> &)
{
    saveName(value);
}

void CreateAlbumViewController::didSaveWithText(SettingTextViewController *, const QString &value,
                                                const std::optional<platform::IndexPath> &)
{
    saveDescription(value);
}

// ---- saving

KRButton *CreateAlbumViewController::isShareButton() const
{
    return m_isShareButton;
}

bool CreateAlbumViewController::isShareSelectedByDefault()
{
    const QVariant stored = platform::UserDefaults::standardUserDefaults().objectForKey(kAlbumSelectedKey);
    // Selected until the user has chosen otherwise: a missing value counts as yes, and only a
    // stored false turns it off.
    return !stored.isValid() || stored.isNull() || stored.toBool();
}

void CreateAlbumViewController::tapIsSharedButton()
{
    if (!m_isShareButton)
        return;
    m_isShareButton->setSelected(!m_isShareButton->isSelected());
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    // Stored at the tap, so the choice holds even if the album is never saved.
    defaults.setBool(m_isShareButton->isSelected(), kAlbumSelectedKey);
    defaults.synchronize();
}

void CreateAlbumViewController::postAlbumToFeed() const
{
    // The album is rebuilt from m_parameters, so the new albumId has to be in there before this is
    // called. Without a positive id nothing is posted.
    const TrackAlbumDataPtr album = TrackAlbumData::initWithDictionary(m_parameters);
    if (!album || album->albumId <= 0)
        return;
    // The album is made whatever becomes of its post; the queue tells of a post it cannot store.
    // The place is looked up after the form has closed; the post waits for it, not the screen.
    QXDynamicIssueManager::shareDynamicIssueManager().issueNewDynamicAtUsersPlace(DynamicInfo::initWithAlbumInfo(*album));
}

void CreateAlbumViewController::doneButtonClick()
{
    if (!isValidForSave())
        return;
    // Stays off while the request runs, so a second click can't send the album twice. The paths
    // that end the attempt turn it on again through updateCheck.
    if (QPushButton *done = doneButton())
        done->setEnabled(false);
    // If the user never touched the switch, setPublic hasn't put the privacy of a new album among
    // the parameters yet.
    m_parameters.insert(QStringLiteral("privacy"), m_privacy);
    // Bytes are present only for a cover that hasn't been uploaded yet. The save then continues
    // from uploadImageFinished.
    if (!m_uploadImgData.isEmpty()) {
        uploadImage();
        return;
    }
    ViewProgress::startLoadingWithText(messageView(), text("waitting"));
    sendUpdate();
}

void CreateAlbumViewController::sendUpdate()
{
    albumAssistObject()->updateTrackAlbumWithAlbumInfo(m_parameters);
}

void CreateAlbumViewController::uploadImage()
{
    QPointer<CreateAlbumViewController> self(this);
    // A copy for the callback: picking another cover during the upload replaces m_uploadImgData,
    // and the comparison below needs the bytes that were sent.
    const QByteArray bytes = m_uploadImgData;
    // Nothing is saved until the cover's id is sent: the user may stop the upload and keep the form.
    m_coverUpload = FileDataUploadTask::start(bytes, 0, text("waitting"), QString(), TaskCancel::ByUser,
                                              [self, bytes](qint64 fileId) {
                                                  if (!self)
                                                      return;
                                                  // The image sent is the one cached: a cover picked again meanwhile is not it.
                                                  self->uploadImageFinished(fileId, fileId != 0 && bytes == self->m_uploadImgData);
                                              });
    // The plain pointer is only compared inside the handler, never followed. It keeps the
    // cancellation of an earlier upload from enabling the button while a later one runs.
    LongTask *upload = m_coverUpload.get();
    connect(upload, &LongTask::stateChanged, this, [self, upload](const TaskState &state) {
        if (self && state.kind == TaskState::Kind::Cancelled && self->m_coverUpload.get() == upload)
            self->updateCheck();
    });
    if (TaskProgressView *progress = TaskProgressView::showInView(messageView(), m_coverUpload))
        progress->setShowsFailure(false); // the form says it its own way
}

void CreateAlbumViewController::uploadImageFinished(qint64 fileId, bool success)
{
    if (!success) {
        // Saving now would close the form and lose the cover the user picked: the form
        // stays, with the image, for another "done".
        updateCheck();
        ViewProgress::showMessageWithStatus(messageView(), text("封面上传失败，请重试"), MessageStatus::Error);
        return;
    }
    // The id has to be among the parameters before sendUpdate sends them.
    m_parameters.insert(QStringLiteral("cover"), fileId);
    // Copies of the uploaded cover for showing it at once; without them it is fetched.
    std::ignore = LocalFileManager::saveImageData(m_uploadImgData, fileId, 0);
    std::ignore = LocalFileManager::saveImageData(m_uploadImgData, fileId, 92);
    // Emptied only after both copies are written from it. If the save itself fails, the next
    // "done" sends the stored id without uploading again; m_pickedImage stays, so the row keeps
    // its picture.
    m_uploadImgData.clear();
    ViewProgress::startLoadingWithText(messageView(), text("waitting"));
    sendUpdate();
}

void CreateAlbumViewController::updateTrackAlbumFinishedAlbumId(AlbumAssistObject &, qint64 albumId)
{
    ViewProgress::stopLoadingAnimated(messageView(), false);
    updateCheck();
    // Stored before the delegate and the feed post read the parameters, as a new album gets its id
    // only from this reply.
    m_parameters.insert(QStringLiteral("albumId"), albumId);
    if (isCreating()) {
        // The cast gives null for a missing delegate or one without this interface, and the call
        // is skipped.
        if (auto *delegate = dynamic_cast<CreateAlbumViewControllerDelegate *>(m_delegate.data()))
            delegate->createAlbumViewControllerDidUpdateAlbumWithParameters(this, m_parameters);
        if (m_isShareButton && m_isShareButton->isSelected())
            postAlbumToFeed();
    } else {
        // Carries the saved values themselves, so listeners can update what they show without
        // asking the server.
        platform::NotificationCenter::defaultCenter().post(AlbumUpdateNote{
            albumId, m_parameters.value(QStringLiteral("name")).toString(), m_parameters.value(QStringLiteral("cover")).toLongLong(),
            m_parameters.value(QStringLiteral("desc")).toString(), qint32(m_privacy)});
    }
    // Closing comes last, because the steps above still use the form's members and its navigation
    // controller.
    if (navigationController())
        navigationController()->popViewController(true);
}

void CreateAlbumViewController::responseWithErrorType(AlbumAssistObject &, qint32 errorType, const QString &errMsg, quint64,
                                                      const QString &url)
{
    // Errors of other requests are ignored, so they don't end the loading view of a save that is
    // still running.
    if (url != kUpdatePath)
        return;
    ViewProgress::stopLoadingAnimated(messageView(), false);
    updateCheck();
    // A message sent with the error is preferred. The general network text is only for a network
    // error that came without one; other errors without a message just give the form back.
    if (!errMsg.isEmpty())
        ViewProgress::showMessage(messageView(), errMsg, 2.0);
    else if (errorType == KRError::kNetworkErrorCode)
        ViewProgress::showMessageWithStatus(messageView(), text("网络不太给力哦"), MessageStatus::Error);
}

// ---- table

int CreateAlbumViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return kRowCount;
}

platform::TableViewCell *CreateAlbumViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                          const platform::IndexPath &indexPath)
{
    using Style = platform::TableViewCell::Style;
    // Keeps the row within the four known ones: -1 becomes 0 and 9 becomes 3.
    const int row = qBound(0, indexPath.row, kRowCount - 1);
    // One identifier per row, because the rows use different cell classes and a recycled cell must
    // fit its row.
    const QString identifier = QStringLiteral("cellIdentifier%1").arg(row);
    platform::TableViewCell *reused = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (row == kPublicRow) {
        auto *cell = qobject_cast<CommonSettingCell *>(reused);
        // The cast also gives null when nothing could be reused, so one test covers both cases.
        if (!cell)
            cell = new CommonSettingCell(Style::Subtitle, identifier);
        cell->setDelegate(this);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        cell->setSettingObject(m_publicRow);
        return cell;
    }
    const NSSettingObjectPtr item = settingRow(row);
    if (row == 0) {
        auto *cell = qobject_cast<ImageSettingCell *>(reused);
        if (!cell)
            cell = new ImageSettingCell(Style::Subtitle, identifier);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        cell->setSettingObject(item);
        return cell;
    }
    auto *cell = qobject_cast<SettingCell *>(reused);
    if (!cell)
        cell = new SettingCell(Style::Subtitle, identifier, item ? item->settingType : 1);
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->setSettingObject(item);
    return cell;
}

double CreateAlbumViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    // The cover row is 80 high with a picked image or an existing cover id, and 44 when empty.
    if (indexPath.row == 0)
        return m_pickedImage.isNull() && contentAtIndex(0).isEmpty() ? 44 : 80;
    // The switch row has no entry in m_rows and falls through to 44.
    if (const NSSettingObjectPtr item = settingRow(indexPath.row))
        return item->cellHeight();
    return 44;
}

void CreateAlbumViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    platform::NavigationController *navigation = navigationController();
    switch (indexPath.row) {
    case 0: {
        QPointer<CreateAlbumViewController> self(this);
        MediaRoutes::ImagePickRequest request;
        request.countLimit = 1;
        // Whether a photo taken from the picker is also kept in the library follows the user's
        // general setting.
        request.saveCapturedImageToPhotoLibrary = SettingManager::defaultManager().enableAutoSaveImage();
        MediaRoutes::shared().pickImages(this, request, [self](const QStringList &paths) {
            // The file is read into memory in this call, so it can be removed right after. The
            // removal runs even if the form has gone, or the files would be left behind.
            if (!paths.isEmpty() && self)
                self->setPickedCoverFile(paths.first());
            for (const QString &path : paths)
                QFile::remove(path); // the picker's temporary files
        });
        break;
    }
    case 1: {
        if (!navigation)
            return;
        auto *editor = new SettingTitleViewController;
        editor->setTitle(settingRow(1) ? settingRow(1)->title() : QString());
        // Read from the parameters and not from contentAtIndex(1), which would put the length hint
        // into the editor of a new album as if it were the name.
        const QString name = m_parameters.value(QStringLiteral("name")).toString();
        editor->setText(StringValidators::isValidString(name) ? name : QString());
        editor->setIndexPath(indexPath);
        // An empty name may be returned; saveName stores it and the done button goes off until
        // there is a valid one.
        editor->setTextCanEmpty(true);
        editor->setDelegate(this);
        navigation->pushViewController(editor, true);
        break;
    }
    case 2: {
        if (!navigation)
            return;
        auto *editor = new SettingTextViewController;
        editor->setTitle(settingRow(2) ? settingRow(2)->title() : QString());
        editor->setMaxCount(kDescMaxLength);
        // contentAtIndex can be used here, since the description row has no hint text and gives an
        // empty string when nothing is stored.
        editor->setText(contentAtIndex(2));
        editor->setIndexPath(indexPath);
        editor->setDelegate(this);
        navigation->pushViewController(editor, true);
        break;
    }
    // A tap on the switch row opens nothing; the switch reports through accessoryValueChanged.
    default:
        break;
    }
}
