/*
 * Shows the form that creates or edits a track album, with rows for cover, name, description and
 * visibility. m_parameters is the working copy: it starts from the base parameters, the editors
 * and the switch write into it, and it is what gets sent. On "done" a newly picked cover is
 * uploaded first and its file id put into the map; only then is the album itself sent. Success
 * reaches the delegate when creating, or goes out as a notification when editing, and the form is
 * then popped. Failure leaves the form open with its contents.
 */
#include "Tracks/CloudViews/CreateAlbumViewController.h"

#include "Controls/Extensions/StringValidators.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Views/KRImageView.h"
#include "Controls/Views/LineViews.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/KRError.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Switch.h"
#include "Tools/File/LocalFileManager.h"
#include "Tracks/CloudViews/TrackAlbumDetailViewController.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTextBoundaryFinder>

namespace {

const QString kUpdatePath = QStringLiteral("updateTrackAlbum");

QString text(const char *key)
{
    return KRLocalizedString(QString::fromUtf8(key));
}

// Indexed by row; the row numbers in contentAtIndex(), the cell code and the selection code depend
// on this order.
const char *const kRowTitles[] = {"封面", "名称", "描述", "公开"};

} // namespace

CreateAlbumViewController::CreateAlbumViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    m_parameters = NSParameterHelper::baseParameter();
}

CreateAlbumViewController::~CreateAlbumViewController() = default;

// Created on first use and kept, with this controller as the delegate that receives the replies.
AlbumAssistObject *CreateAlbumViewController::albumAssistObject()
{
    if (!m_albumAssistObject)
        m_albumAssistObject = std::make_unique<AlbumAssistObject>(this);
    return m_albumAssistObject.get();
}

// Progress and messages go over the navigation controller's view where there is one, so they are
// not tied to the form's own view, which is popped after a save.
QWidget *CreateAlbumViewController::messageView()
{
    return navigationController() ? navigationController()->view() : view();
}

// Works on a copy, so edits do not show in the caller's album before they are saved. Any nonzero
// privacy becomes 1. The table is not reloaded here, so call this before the view loads.
void CreateAlbumViewController::setTrackAlbumData(const TrackAlbumDataPtr &album)
{
    if (!album)
        return;
    m_trackAlbumData = std::make_shared<TrackAlbumData>(*album);
    m_privacy = m_trackAlbumData->privacy != 0 ? 1 : 0;
    m_parameters.insert(QStringLiteral("albumId"), m_trackAlbumData->albumId);
    m_parameters.insert(QStringLiteral("name"), m_trackAlbumData->name);
    m_parameters.insert(QStringLiteral("cover"), m_trackAlbumData->cover);
    m_parameters.insert(QStringLiteral("desc"), m_trackAlbumData->desc);
    m_parameters.insert(QStringLiteral("privacy"), m_privacy);
}

void CreateAlbumViewController::viewDidLoad()
{
    setStyle(platform::TableView::Style::Grouped);
    UIBaseTableViewController::viewDidLoad();
    // A new album starts public: 0 is the value the switch shows as on.
    if (isCreating())
        m_privacy = 0;
    setTitle(isCreating() ? text("创建专辑") : text("编辑专辑"));
    auto *footer = new QWidget;
    footer->resize(view()->width(), 88);
    m_footerView = new ButtonFootView(footer);
    m_footerView->setGeometry(0, 0, footer->width(), 50);
    m_footerView->button()->setText(text("完成"));
    QPointer<CreateAlbumViewController> self(this);
    connect(m_footerView->button(), &QPushButton::clicked, this, [self] {
        if (self)
            self->doneButtonClick();
    });
    tableView()->setTableFooterView(footer);
    insetBelowTranslucentNavigationBar();
    updateCheck();
    tableView()->reloadData();
}

void CreateAlbumViewController::viewDidLayoutSubviews()
{
    // The width comparison keeps the footer from being set again on each layout pass.
    UIBaseTableViewController::viewDidLayoutSubviews();
    // The footer and its button follow the table's width.
    if (m_footerView && m_footerView->parentWidget() && m_footerView->parentWidget()->width() != tableView()->width()) {
        QWidget *footer = m_footerView->parentWidget();
        footer->resize(tableView()->width(), 88);
        m_footerView->setGeometry(0, 0, footer->width(), 50);
        tableView()->setTableFooterView(footer);
    }
}

QPushButton *CreateAlbumViewController::doneButton() const
{
    return m_footerView ? m_footerView->button() : nullptr;
}

// The name is the only field required; cover and description may be missing.
bool CreateAlbumViewController::isValidForSave() const
{
    return StringValidators::isValidString(m_parameters.value(QStringLiteral("name")));
}

void CreateAlbumViewController::updateCheck()
{
    if (QPushButton *done = doneButton())
        done->setEnabled(isValidForSave());
}

// Text for the right side of a row. For row 0 it also decides the height, since
// heightForRowAtIndexPath() takes an empty answer to mean that there is no cover.
QString CreateAlbumViewController::contentAtIndex(int row) const
{
    switch (row) {
    case 0:
        if (!m_pickedImage.isNull())
            return text("已选择");
        if (!isCreating() && m_trackAlbumData && m_trackAlbumData->cover > 0)
            return QString::number(m_trackAlbumData->cover);
        return {};
    case 1: {
        const QString name = m_parameters.value(QStringLiteral("name")).toString();
        if (StringValidators::isValidString(name))
            return name;
        // The hint on the length appears only for a new album; it is display text and is not
        // written to m_parameters.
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
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return;
    m_pickedImage = image;
    m_uploadImgData = bytes;
    if (isViewLoaded())
        tableView()->reloadData();
}

QString CreateAlbumViewController::cutName(const QString &value)
{
    if (value.size() <= kNameMaxLength)
        return value;
    // At most 30 UTF-16 units, ending at a character boundary: no half emoji or lone accent.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, value);
    // With 29 letters and an emoji of two units the value has 31 units; position 30 falls inside
    // the emoji, the finder steps back to 29 and the emoji is dropped whole.
    finder.setPosition(kNameMaxLength);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    return value.left(qMax<qsizetype>(0, finder.position()));
}

void CreateAlbumViewController::saveName(const QString &value)
{
    const QString name = cutName(value);
    m_parameters.insert(QStringLiteral("name"), name);
    if (isViewLoaded())
        tableView()->reloadData();
    // The editor allows an empty name, so the button has to be judged again after each change.
    updateCheck();
}

// Stored as it comes: the length limit is set on the text editor when it is opened, not here.
void CreateAlbumViewController::saveDescription(const QString &value)
{
    m_parameters.insert(QStringLiteral("desc"), value);
    if (isViewLoaded())
        tableView()->reloadData();
}

// Privacy runs opposite to the switch: on is 0, off is 1.
void CreateAlbumViewController::setPublic(bool on)
{
    if (!on)
        m_privacy = 1;
    else if (m_privacy == 1)
        m_privacy = 0;
    m_parameters.insert(QStringLiteral("privacy"), m_privacy);
}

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

void CreateAlbumViewController::doneButtonClick()
{
    if (!isValidForSave())
        return;
    ViewProgress::startLoadingWithText(messageView(), text("请稍候..."));
    // Disabled while the request runs, against a second tap; each way the save can end calls
    // updateCheck() to enable it again.
    if (QPushButton *done = doneButton())
        done->setEnabled(false);
    // Written here as well because a switch that was not touched has put nothing into the map for
    // a new album.
    m_parameters.insert(QStringLiteral("privacy"), m_privacy);
    if (!m_uploadImgData.isEmpty())
        uploadImage();
    else
        sendUpdate();
}

void CreateAlbumViewController::sendUpdate()
{
    albumAssistObject()->updateTrackAlbumWithAlbumInfo(m_parameters);
}

void CreateAlbumViewController::uploadImage()
{
    QPointer<CreateAlbumViewController> self(this);
    const QByteArray bytes = m_uploadImgData;
    // The reply is moved to the main thread before the controller is looked at, and the form may
    // be gone by then. The bytes are captured so that they can be compared with the current
    // choice.
    HttpClientEngine::shareClientEngine().uploadFileData(bytes, 0, 0, [self, bytes](qint64 fileId) {
        platform::Dispatch::runOnMain([self, bytes, fileId] {
            // A file id of 0 counts as failure. So does a cover changed during the upload: the
            // newer picture stays pending and goes up with the next "done".
            if (!self)
                return;
            // The image sent is the one cached: a cover picked again meanwhile is not it.
            self->uploadImageFinished(fileId, fileId != 0 && bytes == self->m_uploadImgData);
        });
    }, {});
}

void CreateAlbumViewController::uploadImageFinished(qint64 fileId, bool success)
{
    if (!success) {
        // Saving now would close the form and lose the cover the user picked: the form
        // stays, with the image, for another "done".
        ViewProgress::stopLoadingAnimated(messageView(), false);
        updateCheck();
        ViewProgress::showMessageWithStatus(messageView(), text("封面上传失败，请重试"), 3);
        return;
    }
    // From here on the map holds the new cover's id, which the update request sends.
    m_parameters.insert(QStringLiteral("cover"), fileId);
    // Both copies must be stored before the bytes are cleared below.
    LocalFileManager::saveImageData(m_uploadImgData, fileId, 0);
    LocalFileManager::saveImageData(m_uploadImgData, fileId, 92);
    // If the update then fails, another "done" finds no pending bytes and sends the album without
    // uploading the cover again.
    m_uploadImgData.clear();
    sendUpdate();
}

void CreateAlbumViewController::updateTrackAlbumFinishedAlbumId(AlbumAssistObject &, qint64 albumId)
{
    ViewProgress::stopLoadingAnimated(messageView(), false);
    updateCheck();
    // The id from the reply goes into the map before it is passed on, as the lists use it to find
    // the album to update.
    m_parameters.insert(QStringLiteral("albumId"), albumId);
    if (isCreating()) {
        if (auto *delegate = dynamic_cast<CreateAlbumViewControllerDelegate *>(m_delegate.data()))
            delegate->createAlbumViewControllerDidUpdateAlbumWithParameters(this, m_parameters);
    } else {
        // Album lists listen for this and copy the changed fields into the entry they hold.
        platform::NotificationCenter::defaultCenter().post(kAlbumUpdateNotification, nullptr, m_parameters);
    }
    // Popping comes last, after the delegate or the observers have been given the parameters.
    if (navigationController())
        navigationController()->popViewController(true);
}

void CreateAlbumViewController::responseWithErrorType(AlbumAssistObject &, qint32 errorType, const QString &errMsg, quint64,
                                                      const QString &url)
{
    // Replies to other requests are not this form's concern and must not end its progress display.
    if (url != kUpdatePath)
        return;
    ViewProgress::stopLoadingAnimated(messageView(), false);
    updateCheck();
    // The server's own text goes before the general network message.
    if (!errMsg.isEmpty())
        ViewProgress::showMessage(messageView(), errMsg, 2.0);
    else if (errorType == KRError::kNetworkErrorCode)
        ViewProgress::showMessageWithStatus(messageView(), text("网络不太给力哦"), 3);
}

// ---- table

int CreateAlbumViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return 4;
}

platform::TableViewCell *CreateAlbumViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                          const platform::IndexPath &indexPath)
{
    // One identifier per row, so a reused cell returns to the row it was built for. That is why
    // title, switch and accessory are set just once, at creation.
    const QString identifier = QStringLiteral("cellIdentifier%1").arg(indexPath.row);
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, identifier);
        cell->textLabel()->setText(text(kRowTitles[qBound(0, indexPath.row, 3)]));
        if (indexPath.row == 3) {
            auto *toggle = new platform::Switch;
            QPointer<CreateAlbumViewController> self(this);
            connect(toggle, &platform::Switch::valueChanged, this, [self](bool on) {
                if (self)
                    self->setPublic(on);
            });
            cell->setAccessoryView(toggle);
            cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        } else {
            cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        }
    }
    if (indexPath.row == 3) {
        // The state is set on each pass, since m_privacy may have changed since the cell was
        // built.
        if (auto *toggle = cell->findChild<platform::Switch *>())
            toggle->setOn(m_privacy == 0);
        return cell;
    }
    if (indexPath.row == 0 && !m_pickedImage.isNull()) {
        cell->detailTextLabel()->setText(QString());
        // Scaled until the shorter side is 60, then cut from the top left: a 120x80 picture
        // becomes 90x60 and loses the 30 pixels on the right.
        cell->detailTextLabel()->setPixmap(QPixmap::fromImage(
            m_pickedImage.scaled(60, 60, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation).copy(0, 0, 60, 60)));
        return cell;
    }
    cell->detailTextLabel()->setText(contentAtIndex(indexPath.row));
    return cell;
}

double CreateAlbumViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    // Taller when there is something to show for the cover, be it a picked image or the id of an
    // existing one.
    if (indexPath.row == 0)
        return contentAtIndex(0).isEmpty() ? 44 : 80;
    return 44;
}

void CreateAlbumViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    platform::NavigationController *navigation = navigationController();
    switch (indexPath.row) {
    case 0: {
        const QString path = QFileDialog::getOpenFileName(view(), text("封面"), QString(),
                                                          QStringLiteral("Images (*.jpg *.jpeg *.png)"));
        // The dialog returns an empty path when cancelled, and the earlier cover then stays.
        if (!path.isEmpty())
            setPickedCoverFile(path);
        break;
    }
    case 1: {
        if (!navigation)
            return;
        auto *editor = new SettingTitleViewController;
        editor->setTitle(text(kRowTitles[1]));
        const QString name = m_parameters.value(QStringLiteral("name")).toString();
        editor->setText(StringValidators::isValidString(name) ? name : QString());
        editor->setIndexPath(indexPath);
        // An empty name may be saved in the editor; saveName() then disables "done" instead.
        editor->setTextCanEmpty(true);
        editor->setDelegate(this);
        navigation->pushViewController(editor, true);
        break;
    }
    case 2: {
        if (!navigation)
            return;
        auto *editor = new SettingTextViewController;
        editor->setTitle(text(kRowTitles[2]));
        editor->setMaxCount(kDescMaxLength);
        editor->setText(contentAtIndex(2));
        editor->setIndexPath(indexPath);
        editor->setDelegate(this);
        navigation->pushViewController(editor, true);
        break;
    }
    // The visibility row does nothing when selected: its switch handles the change.
    default:
        break;
    }
}
