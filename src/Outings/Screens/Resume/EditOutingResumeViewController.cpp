/*
 * Edits one outing resume entry, either a new one or a copy of a listed one, in a table of four
 * text rows and a certificate photo. Tapping a row opens an editor, and its result passes through
 * a setter that writes both the entry and the row's model, so the two stay equal. A picked photo
 * is uploaded at once and the entry takes the returned file id, so confirming has to wait for a
 * running upload. Confirming sends the entry as JSON; an add that may have reached the server
 * earlier is first looked up in the user's own list. A stored entry goes to the completion block,
 * and the screen closes after a delay.
 */
#include "Outings/Screens/Resume/EditOutingResumeViewController.h"

#include "Controls/Editors/SettingTextViewController.h"
#include "Controls/Editors/SettingTitleViewController.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Pickers/DatePickerView.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Core/Files/KorvaFileDto.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Media/MediaRoutes.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Navigation/NavigationRoutes.h"
#include "Outings/Screens/Certification/LeaderCertifyTableViewCell.h"
#include "Outings/Screens/Certification/UploadCertificatePhotoCell.h"
#include "Outings/Services/Leader/ResumeAdds.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// Gives 0 when nobody is logged in, so callers need no null check of their own.
qint64 loggedInUid()
{
    const auto me = AccountManager::loggedInUserInfo();
    return me ? me->uid : 0;
}
using platform::keytext::text;

// The delete button sits at y 30 and is 44 high, so it ends at 74 and leaves 21 free below it.
constexpr double kResumeEntryFooterHeight = 95;
constexpr double kResumeEntryPhotoHeaderHeight = 50;
constexpr double kResumeEntryFieldHeaderHeight = 10;
constexpr double kResumeEntryDateDuration = 0.25;

// Converted to local time before the day is cut out: a time held in another zone could otherwise
// show the neighbouring day.
QString resumeEntryDayText(const QDateTime &time) { return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")); }

// "certificate_photo.jpg": a certificate with its seal, drawn at two pixels a point.
QImage certificatePlaceholder()
{
    // Drawn on the first call and kept: later calls return the same image, which QImage shares
    // without copying the pixels, so asking for it with each cell is cheap.
    static const QImage image = [] {
        // With a ratio of 2 these 350 by 210 pixels make 175 by 105 points, and the drawing below
        // counts in points. The frame runs from 30 to 145 across and from 12 to 93 down, which
        // leaves equal margins on opposite sides.
        QImage drawn(350, 210, QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(2);
        drawn.fill(Qt::transparent);
        QPainter p(&drawn);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = Palette::color(PaletteRole::IconInkLight);
        p.setPen(QPen(ink, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(30, 12, 115, 81), 4, 4);
        p.setPen(QPen(ink, 1.5));
        // Three text lines at y 32, 46 and 60. The last one stops at x 100 instead of 130, short
        // of the seal, which begins at x 110 and y 62.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(45, 32 + i * 14), QPointF(i == 2 ? 100 : 130, 32 + i * 14));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QRectF(110, 62, 22, 22));
        return drawn;
    }();
    return image;
}
} // namespace

EditOutingResumeViewController::EditOutingResumeViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
    setHidesBottomBarWhenPushed(true);
}

// A null entry opens an empty form for an add. The mode is settled here because viewDidLoad
// already reads it for the title and the delete button.
EditOutingResumeViewController *EditOutingResumeViewController::initWithOutingResume(const OutingResumePtr &resume)
{
    auto *editor = new EditOutingResumeViewController;
    if (resume) {
        // A copy: the list's entry stays as it is until the save went through.
        editor->m_resume = resume->copy();
        editor->m_isShowDeleteBtn = true;
        if (resume->certificate != 0)
            editor->m_photoInfo = KorvaFileInfo::initWithFileId(resume->certificate, 0);
    }
    return editor;
}

EditOutingResumeViewController::~EditOutingResumeViewController()
{
    // The upload's answer would find its QPointer null anyway; cancelling keeps the transfer from
    // running on without a taker.
    if (m_uploadPhotoOperation)
        m_uploadPhotoOperation->cancel();
    // Picked files not taken into the cache by an upload are the editor's to delete.
    for (const QString &file : std::as_const(m_pickedFiles))
        QFile::remove(file);
}

// Creates the entry on first use, so the result is not null. Code that reads m_resume directly
// relies on an earlier call; setupData makes one as the view loads.
const OutingResumePtr &EditOutingResumeViewController::resume()
{
    if (!m_resume)
        m_resume = std::make_shared<OutingResume>();
    return m_resume;
}

void EditOutingResumeViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(m_isShowDeleteBtn ? text("编辑户外履历") : text("添加户外履历"));
    insetBelowTranslucentNavigationBar();
    // Blocks handed to other objects may run after this screen is destroyed. The QPointer becomes
    // null then and the call is dropped; the other blocks in this class follow the same pattern.
    QPointer<EditOutingResumeViewController> self(this);
    navigationItem()->setRightBarButtonItem(
        new platform::BarButtonItem(text("确定"), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (self)
                self->confirmBtnClick();
        }));
    // The row models have to exist before the table is set up, since the row count, cells and
    // heights are all read from them.
    setupData();
    setupTableView();
}

void EditOutingResumeViewController::setupData()
{
    const OutingResumePtr &entry = resume();
    QPointer<EditOutingResumeViewController> self(this);
    // Makes a row model whose tap calls the given member function. didSelectRowAtIndexPath runs
    // that block, so a row's action is chosen here and not by a switch over row numbers.
    auto field = [&](const char *title, const char *placeholder, void (EditOutingResumeViewController::*action)()) {
        auto model = std::make_shared<LeaderCertifyCellModel>();
        model->title = text(title);
        model->placeholder = text(placeholder);
        model->isShowArrow = true;
        model->selectedBlock = [self, action](platform::TableView *, const platform::IndexPath &) {
            if (self)
                (self.data()->*action)();
        };
        return model;
    };
    // Emptied first, so that running this again would not double the rows.
    m_cellModels.clear();
    auto name = field("活动名称*", "输入活动名称", &EditOutingResumeViewController::editName);
    name->subTitle = entry->name;
    auto date = field("参加时间", "请选择", &EditOutingResumeViewController::pickDate);
    // The time is optional: an entry without one leaves the subtitle empty beside the placeholder.
    date->subTitle = entry->time ? resumeEntryDayText(*entry->time) : QString();
    auto place = field("所在地", "请选择", &EditOutingResumeViewController::pickPlace);
    place->subTitle = entry->address;
    auto description = field("活动简介", "输入活动简介", &EditOutingResumeViewController::editContent);
    // This row carries its text in detailText, so the prompt is put there as if it were content,
    // and the placeholder is emptied so that the prompt is not given twice. setContent applies the
    // same rule when the text changes.
    description->detailText = entry->content.isEmpty() ? text("输入活动简介") : entry->content;
    description->placeholder.clear();
    // The order must match the Row values: the setters find their models by NameRow, DateRow,
    // PlaceRow and DescriptionRow, and another order would write a text into the wrong row.
    m_cellModels << name << date << place << description;
    // Runs after the texts are filled in and before the table asks for cellHeight; refreshRow
    // keeps the same order after an edit.
    for (const LeaderCertifyCellModelPtr &model : std::as_const(m_cellModels))
        model->updateFrames();
}

void EditOutingResumeViewController::setupTableView()
{
    platform::TableView *table = tableView();
    table->setBackgroundColor(Palette::color(PaletteRole::Paper));
    // A new entry has nothing to delete. It gets an empty footer, and m_footer and m_deleteButton
    // stay null, which the layout and setRequesting check for.
    if (!m_isShowDeleteBtn) {
        table->setTableFooterView(new QWidget);
        return;
    }
    auto *footer = new QWidget;
    footer->resize(std::max(1, table->width()), int(kResumeEntryFooterHeight));
    auto *button = new QPushButton(text("删除履历"), footer);
    button->setFont(KitStyle::font(FontRole::Title));
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 3px; }"
                                         " QPushButton:disabled { color: %2; }")
                              .arg(Palette::css(PaletteRole::DangerMuted), Palette::css(PaletteRole::PlaceholderLight)));
    connect(button, &QPushButton::clicked, this, [this] { deleteBtnClick(); });
    m_deleteButton = button;
    m_footer = footer;
    table->setTableFooterView(footer);
    // Called directly to place the button now instead of at the next layout pass. It needs
    // m_footer and m_deleteButton, so both are assigned before.
    viewDidLayoutSubviews();
}

void EditOutingResumeViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    if (!m_footer)
        return;
    const int width = std::max(1, tableView()->width());
    // Keeps 15 points free on either side: a table 320 wide gives a button of 290. The lower bound
    // of 0 covers a table not yet laid out.
    m_deleteButton->setGeometry(15, 30, std::max(0, width - 30), 44);
    // The footer is handed to the table again only when its width changed. Should that call start
    // another layout pass, the widths are equal by then and the pass ends here.
    if (m_footer->width() != width) {
        m_footer->resize(width, int(kResumeEntryFooterHeight));
        tableView()->setTableFooterView(m_footer);
    }
}

// The common end of the setters. It marks the form as changed, which makes leaving ask first;
// setupData fills the models without it, so merely opening an entry does not count as an edit.
void EditOutingResumeViewController::refreshRow(Row row)
{
    m_cellModels.at(row)->updateFrames();
    m_isShowExitTips = true;
    tableView()->reloadData();
}

void EditOutingResumeViewController::setName(const QString &name)
{
    resume()->name = name;
    m_cellModels.at(NameRow)->subTitle = name;
    m_cellModels.at(NameRow)->subTitle2.clear();
    refreshRow(NameRow);
}

void EditOutingResumeViewController::setDate(const QDateTime &date)
{
    // Kept in whole seconds, as the records keep every date.
    resume()->time = QDateTime::fromSecsSinceEpoch(date.toSecsSinceEpoch());
    m_cellModels.at(DateRow)->subTitle = resumeEntryDayText(*resume()->time);
    refreshRow(DateRow);
}

void EditOutingResumeViewController::setPlace(const QString &place)
{
    resume()->address = place;
    m_cellModels.at(PlaceRow)->subTitle = place;
    refreshRow(PlaceRow);
}

void EditOutingResumeViewController::setContent(const QString &content)
{
    resume()->content = content;
    // The prompt goes into the row alone. The entry keeps the empty string, which confirmBtnClick
    // looks for when it sends a removed description.
    m_cellModels.at(DescriptionRow)->detailText = content.isEmpty() ? text("输入活动简介") : content;
    refreshRow(DescriptionRow);
}

void EditOutingResumeViewController::editName()
{
    auto *editor = new SettingTitleViewController;
    editor->setTitle(m_cellModels.at(NameRow)->title);
    editor->setText(resume()->name);
    // The name is the one required field. confirmBtnClick still checks it, because a new entry
    // starts without a name and this editor may not have been opened.
    editor->setTextCanEmpty(false);
    editor->setTextMaxLength(kNameMaxLength);
    QPointer<EditOutingResumeViewController> self(this);
    editor->setTextFinishBlock([self](SettingTitleViewController *, const QString &text) {
        if (self)
            self->setName(text);
    });
    // Without a navigation controller nothing takes the editor over, so it is deleted here.
    if (navigationController())
        navigationController()->pushViewController(editor, true);
    else
        delete editor;
}

void EditOutingResumeViewController::pickDate()
{
    // While a picker is still held, another tap on the row does not stack a second one on top.
    if (m_datePicker)
        return;
    auto *picker = new DatePickerView(QRectF(view()->rect()), view());
    picker->datePicker()->setDatePickerMode(platform::DatePicker::Mode::Date);
    // Starts at today, whatever date the entry has.
    picker->datePicker()->setDate(platform::Clock::now());
    QPointer<EditOutingResumeViewController> self(this);
    picker->setPickedDateBlock([self](DatePickerView *, const QDateTime &date) {
        if (self)
            self->setDate(date);
    });
    m_datePicker = picker;
    picker->showAnimated(true, kResumeEntryDateDuration);
}

void EditOutingResumeViewController::pickPlace()
{
    QPointer<EditOutingResumeViewController> self(this);
    // Of the four values the picker returns, the entry keeps just the city name.
    NavigationRoutes::shared().pickOutingStartCity(this, [self](qint64, qint64, const QString &, const QString &cityName) {
        if (self)
            self->setPlace(cityName);
    });
}

void EditOutingResumeViewController::editContent()
{
    auto *editor = new SettingTextViewController;
    editor->setTitle(m_cellModels.at(DescriptionRow)->title);
    editor->setText(resume()->content);
    editor->setMaxCount(kContentMaxLength);
    // A description may be removed again: an empty text puts the placeholder back.
    editor->setCanEmpty(true);
    QPointer<EditOutingResumeViewController> self(this);
    editor->setTextFinishBlock([self](SettingTextViewController *, const QString &text) {
        if (self)
            self->setContent(text);
    });
    if (navigationController())
        navigationController()->pushViewController(editor, true);
    else
        delete editor;
}

// A tap on the photo means one of two things. After a failed upload, with the local file still
// known, it sends that same file again; otherwise it opens the picker, also when a photo is
// already there and is to be replaced.
void EditOutingResumeViewController::selectPhoto()
{
    // A failed upload is tried again on a tap of its picture.
    if (m_uploadFailed && m_photoInfo && !m_photoInfo->filePath().isEmpty()) {
        uploadImageWithFileInfo(m_photoInfo);
        return;
    }
    MediaRoutes::ImagePickRequest request;
    request.countLimit = 1;
    request.allowEditing = true;
    request.saveCapturedImageToPhotoLibrary = SettingManager::defaultManager().enableAutoSaveImage();
    QPointer<EditOutingResumeViewController> self(this);
    MediaRoutes::shared().pickImages(this, request, [self](const QStringList &files) {
        // The receiver of the picked files has to delete them. With the screen gone no destructor
        // will do it later, so they are removed on the spot.
        if (!self) {
            for (const QString &file : files)
                QFile::remove(file);
            return;
        }
        if (!files.isEmpty())
            self->choosePhotoAtPath(files.first());
        // Starts at 1 because the first file now belongs to m_pickedFiles. With a limit of one
        // picture the loop normally has nothing to do.
        for (qsizetype i = 1; i < files.size(); ++i)
            QFile::remove(files.at(i));
    });
}

void EditOutingResumeViewController::choosePhotoAtPath(const QString &path)
{
    if (path.isEmpty())
        return;
    // The list only grows: when a picture is replaced, its file stays on disk until the destructor
    // removes it. For a file that has since moved to the cache, that removal finds nothing at the
    // old path.
    m_pickedFiles.append(path);
    m_photoInfo = KorvaFileInfo::initWithFileAtPath(path, 0);
    m_isShowExitTips = true;
    uploadImageWithFileInfo(m_photoInfo);
}

void EditOutingResumeViewController::removePhoto()
{
    m_photoInfo.reset();
    resume()->certificate = 0;
    resume()->certificateData.reset();
    m_uploadFailed = false;
    // Also drops the held operation, so a late answer no longer matches and cannot put the removed
    // certificate back into the entry.
    cancelUpload();
    m_isShowExitTips = true;
    tableView()->reloadData();
}

void EditOutingResumeViewController::cancelUpload()
{
    if (m_uploadPhotoOperation)
        m_uploadPhotoOperation->cancel();
    // Cancelling alone is not enough: the upload's answer compares itself with this pointer, and
    // an empty one marks it as unwanted.
    m_uploadPhotoOperation.reset();
}

void EditOutingResumeViewController::uploadImageWithFileInfo(const KorvaFileInfoPtr &fileInfo)
{
    if (!fileInfo || fileInfo->filePath().isEmpty())
        return;
    // At most one upload is current. The earlier one has to go before the new one starts, or its
    // id could end up in the entry.
    cancelUpload();
    m_uploadFailed = false;
    const QString path = fileInfo->filePath();
    QPointer<EditOutingResumeViewController> self(this);
    // The answer block is built before uploadFile returns the operation, so it gets a box that is
    // filled right afterwards. The box holds a weak pointer, so the block does not keep its own
    // operation alive. An answer has to come after the box is filled, as an empty box counts as an
    // unwanted upload.
    auto running = std::make_shared<std::weak_ptr<HQHTTPRequestOperation>>();
    HttpOperationPtr operation = HttpClientEngine::shareClientEngine().uploadFile(
        path, 0, 0,
        [self, running, fileInfo, path](qint64 fileId) {
            if (!self)
                return;
            // Only the upload still wanted answers; a cancelled or replaced one says nothing.
            const HttpOperationPtr mine = running->lock();
            if (!mine || mine != self->m_uploadPhotoOperation || mine->isCancelled())
                return;
            self->m_uploadPhotoOperation.reset();
            if (fileId <= 0) {
                // m_photoInfo stays in place, so the picture remains in the cell and selectPhoto
                // can send the same file again. An id of 0 or below counts as a failure.
                self->m_uploadFailed = true;
                self->resume()->certificate = 0;
                ViewProgress::showMessage(self->view(), text("证书图片上传失败，点击图片重试"));
                self->tableView()->reloadData();
                return;
            }
            // The list draws the picture from its record: id and size of the new one.
            const QSize size = QImageReader(path).size();
            // The picked file moves to the cache of its id, where the row keeps finding it.
            fileInfo->setWithFileIDAndMoveFileToManagedPath(fileId);
            self->resume()->certificate = fileId;
            // The size was read before the move, since the file is no longer at its old path
            // afterwards. QImageReader gives -1 by -1 for a picture it cannot read, which becomes
            // 0 by 0 here.
            self->resume()->certificateData = KorvaFileDto::initWithDict(
                {{QStringLiteral("fileId"), fileId}, {QStringLiteral("fileType"), 0},
                 {QStringLiteral("width"), std::max(0, size.width())}, {QStringLiteral("height"), std::max(0, size.height())}});
            self->tableView()->reloadData();
        },
        {});
    *running = operation;
    m_uploadPhotoOperation = operation;
    tableView()->reloadData();
}

// Once m_saved is set, the buttons stay disabled even when requesting is false. This stops a
// second save or a delete during the delay before the screen closes.
void EditOutingResumeViewController::setRequesting(bool requesting)
{
    m_requesting = requesting;
    if (platform::BarButtonItem *confirm = navigationItem()->rightBarButtonItem())
        confirm->setEnabled(!requesting && !m_saved);
    if (m_deleteButton)
        m_deleteButton->setEnabled(!requesting && !m_saved);
}

void EditOutingResumeViewController::confirmBtnClick()
{
    if (m_requesting || m_saved)
        return;
    const OutingResumePtr &entry = resume();
    if (entry->name.isEmpty()) {
        ViewProgress::showMessage(view(), text("请输入活动名称"));
        return;
    }
    // Sending now would carry the certificate id from before this upload: 0 for a first photo, or
    // the id of the replaced one.
    if (isUploading()) {
        ViewProgress::showMessage(view(), text("请先等待图片上传完成"));
        return;
    }
    QVariantMap data = entry->getDictionary();
    // A removed description is sent empty: left out, the server would keep the one it has.
    if (entry->resumeId != 0 && entry->content.isEmpty())
        data.insert(QStringLiteral("content"), QStringLiteral(""));
    // The whole entry travels as one JSON string in the data parameter, beside the base
    // parameters.
    const QByteArray json = QJsonDocument::fromVariant(data).toJson(QJsonDocument::Indented);
    if (json.isEmpty()) {
        ViewProgress::showMessage(view(), text("添加失败"));
        return;
    }
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("data"), QString::fromUtf8(json));
    ViewProgress::startLoading(view());
    setRequesting(true);
    // An edit has an id and is sent directly, as is a new entry with no open note of an earlier
    // add. Only a new entry that may already have arrived is looked up first. Either way the
    // loading view and the requesting state remain on until an answer ends them.
    if (entry->resumeId == 0 && ResumeAdds::mayHaveArrived(*entry, loggedInUid()))
        findAddedEntry(parameters);
    else
        sendAdd(parameters);
}

void EditOutingResumeViewController::findAddedEntry(const QVariantMap &parameters)
{
    // An earlier add went unanswered: the server may hold the entry. The user's own list
    // decides before it is added again.
    QVariantMap query = NSParameterHelper::basicParameterWithAuthInfo(true);
    const auto me = AccountManager::loggedInUserInfo();
    query.insert(QStringLiteral("customerId"), me ? me->uid : 0);
    QPointer<EditOutingResumeViewController> self(this);
    OutingsHttpHelper::outingAuthenticateGuideDetail(
        query, [self, parameters](qint32 code, const QString &message, const GuideAuthenticationSpaceDtoPtr &space) {
            if (!self)
                return;
            if (code != 0 || !space) {
                // Adding blind might make a second entry; the next tap looks again. A look that
                // another read replaced says nothing.
                ViewProgress::stopLoading(self->view());
                // Released before the message, so that a further tap on confirm can start the look
                // again.
                self->setRequesting(false);
                if (code != OutingsHttpHelper::kCancelled)
                    ViewProgress::showMessage(self->view(), message.isEmpty() ? text("添加失败") : message);
                return;
            }
            // A missing list counts as an empty one, so the entry is then sent as new.
            for (const OutingResumePtr &listed : space->resumes.value_or(QList<OutingResumePtr>())) {
                if (listed && ResumeAdds::isSameEntry(*self->m_resume, *listed)) {
                    // The earlier add did arrive. Its note is settled, and the listed entry, which
                    // has the server's id, is treated like the answer to a fresh add.
                    ResumeAdds::answered(*self->m_resume, loggedInUid());
                    ViewProgress::stopLoading(self->view());
                    self->addSaved(listed);
                    return;
                }
            }
            // The list does not hold the entry, so it is sent with the parameters prepared before
            // the look. Loading is still shown and the buttons are still disabled.
            self->sendAdd(parameters);
        });
}

// Sends adds and edits alike; an id of 0 marks an add. Only adds are noted in ResumeAdds, since
// repeating an edit cannot create a second entry.
void EditOutingResumeViewController::sendAdd(const QVariantMap &parameters)
{
    const bool adding = resume()->resumeId == 0;
    // The note of the add outlives this editor: a lost answer is looked for by the next one.
    const OutingResumePtr sentEntry = resume()->copy();
    // Taken at sending time, so the answer settles the note under the same user even if the login
    // changes meanwhile.
    const qint64 uid = loggedInUid();
    // The note has to exist before the request leaves. If it cannot be made, nothing is sent,
    // because a lost answer could then not be recognised by the next try.
    if (adding && !ResumeAdds::sent(*sentEntry, uid)) {
        ViewProgress::stopLoading(view());
        setRequesting(false);
        ViewProgress::showMessage(view(), text("添加失败"));
        return;
    }
    QPointer<EditOutingResumeViewController> self(this);
    // An add's note is settled by a clear answer: code 0 with an entry, or a refusal by the
    // server. After a transport failure, or code 0 without an entry, it stays open, and the next
    // confirm of the same entry goes through findAddedEntry.
    OutingsHttpHelper::outingOutingResumeAdd(parameters, [self, adding, sentEntry, uid](qint32 code, const QString &message,
                                                                                       const OutingResumePtr &saved) {
        // No answer, or an answer without the entry: the server may hold a new one all the same.
        if (adding && !(code == OutingsHttpHelper::kTransportFailure || (code == 0 && !saved)))
            ResumeAdds::answered(*sentEntry, uid);
        // Checked after the note was dealt with, which must happen even when the editor has been
        // closed.
        if (!self)
            return;
        ViewProgress::stopLoading(self->view());
        self->setRequesting(false);
        // Without the stored entry there is nothing to hand back: the editor stays as it is.
        if (code != 0 || !saved) {
            // With code 0 but no entry, the answer's own message is passed over for the fixed
            // failure text, as it belongs to a reply that reported success.
            ViewProgress::showMessage(self->view(), message.isEmpty() || code == 0 ? text("添加失败") : message);
            return;
        }
        self->addSaved(saved);
    });
}

// The shared end of an add, an edit and an entry found again. The given entry must not be null;
// both callers check that.
void EditOutingResumeViewController::addSaved(const OutingResumePtr &saved)
{
    // If the answer names the certificate but brings no file record, the one built after the
    // upload is lent to it, provided the ids agree. This has to happen before m_resume is
    // replaced, which would drop that record.
    if (!saved->certificateData && saved->certificate != 0 && m_resume->certificateData
        && m_resume->certificateData->fileID() == saved->certificate)
        saved->certificateData = m_resume->certificateData;
    m_resume = saved;
    // Set before setRequesting, which reads it to keep the buttons disabled.
    m_saved = true;
    setRequesting(false);
    ViewProgress::showMessage(view(), text("添加成功"));
    if (m_completeResumeBlock)
        m_completeResumeBlock(this, saved);
    QPointer<EditOutingResumeViewController> later(this);
    // The success message is shown in this screen's own view, so closing at once would take it
    // away unread.
    platform::Dispatch::after(
        kCloseDelaySeconds,
        [later] {
            if (later)
                later->leave();
        },
        this);
}

void EditOutingResumeViewController::deleteBtnClick()
{
    if (m_requesting || m_saved)
        return;
    auto *alert = new platform::AlertController(text("确定要删除履历吗？"), QString(), platform::AlertController::Style::Alert);
    alert->addAction({text("取消"), platform::AlertAction::Style::Cancel, {}});
    QPointer<EditOutingResumeViewController> self(this);
    alert->addAction({text("确定"), platform::AlertAction::Style::Default, [self](const platform::AlertAction &) {
                          if (self)
                              self->deleteResume();
                      }});
    presentViewController(alert, true);
}

void EditOutingResumeViewController::deleteResume()
{
    // Checked again because the question stood open since the tap, and a save may have started or
    // finished in between.
    if (m_requesting || m_saved)
        return;
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("outingResumeId"), resume()->resumeId);
    ViewProgress::startLoading(view());
    setRequesting(true);
    QPointer<EditOutingResumeViewController> self(this);
    OutingsHttpHelper::outingOutingResumeDelete(parameters, [self](qint32 code, const QString &message) {
        if (!self)
            return;
        ViewProgress::stopLoading(self->view());
        // Comes before the code is looked at, so that after a failure the user can try again.
        self->setRequesting(false);
        if (code != 0) {
            ViewProgress::showMessage(self->view(), message.isEmpty() ? text("删除失败") : message);
            return;
        }
        ViewProgress::showMessage(self->view(), text("删除成功"));
        // The block receives the deleted entry before the screen is left, while the editor still
        // holds it.
        if (self->m_deleteResumeBlock)
            self->m_deleteResumeBlock(self, self->resume());
        self->leave();
    });
}

// Returning true lets the navigation go back. With unsaved changes it returns false and asks;
// agreeing calls leave, whose m_leaving flag lets the pop through without a second question.
bool EditOutingResumeViewController::navigationControllerShouldPopBack()
{
    if (m_leaving || !m_isShowExitTips || m_saved)
        return true;
    auto *alert = new platform::AlertController(text("确定要退出吗?"), text("您编辑的内容尚未提交"), platform::AlertController::Style::Alert);
    alert->addAction({text("取消"), platform::AlertAction::Style::Cancel, {}});
    QPointer<EditOutingResumeViewController> self(this);
    alert->addAction({text("确定"), platform::AlertAction::Style::Default, [self](const platform::AlertAction &) {
                          if (self)
                              self->leave();
                      }});
    presentViewController(alert, true);
    return false;
}

void EditOutingResumeViewController::leave()
{
    // Set before the pop, which may come back through navigationControllerShouldPopBack.
    m_leaving = true;
    cancelUpload();
    GlobalConfig::customerPopBack(*this);
}

// Section 0 holds the text rows and section 1 the single photo cell; the table methods below
// branch on this.
int EditOutingResumeViewController::numberOfSectionsInTableView(platform::TableView *) { return 2; }

int EditOutingResumeViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    return section == 0 ? int(m_cellModels.size()) : 1;
}

platform::TableViewCell *EditOutingResumeViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                               const platform::IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        LeaderCertifyTableViewCell *cell = LeaderCertifyTableViewCell::cellWithTableView(tableView);
        if (indexPath.row >= 0 && indexPath.row < m_cellModels.size())
            cell->setCellModel(m_cellModels.at(indexPath.row));
        return cell;
    }
    UploadCertificatePhotoCell *cell = UploadCertificatePhotoCell::cellWithTableView(tableView);
    cell->setTitleText(text("上传证书"));
    cell->setPlaceHolderImage(certificatePlaceholder());
    cell->setNeedShowDeleteBtn(true);
    // The photo, the failure mark and both blocks are set on each call, so whichever cell is
    // handed out shows the current state after a reload.
    cell->setPhotoInfo(m_photoInfo);
    cell->setUploadFailed(m_uploadFailed);
    QPointer<EditOutingResumeViewController> self(this);
    cell->setSelectePhotoBlock([self](UploadCertificatePhotoCell *) {
        if (self)
            self->selectPhoto();
    });
    cell->setDeletePhotoBlock([self](UploadCertificatePhotoCell *) {
        if (self)
            self->removePhoto();
    });
    return cell;
}

double EditOutingResumeViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    // A row outside the models gets height 0 instead of an access past the end of the list.
    if (indexPath.section == 0)
        return indexPath.row >= 0 && indexPath.row < m_cellModels.size() ? m_cellModels.at(indexPath.row)->cellHeight() : 0;
    return UploadCertificatePhotoCell::cellHeight();
}

double EditOutingResumeViewController::heightForHeaderInSection(platform::TableView *, int section)
{
    return section == 0 ? kResumeEntryFieldHeaderHeight : kResumeEntryPhotoHeaderHeight;
}

double EditOutingResumeViewController::heightForFooterInSection(platform::TableView *, int) { return 1; }

QWidget *EditOutingResumeViewController::viewForHeaderInSection(platform::TableView *tableView, int section)
{
    // Section 0 has no header view, just the height given above as a gap over the fields.
    if (section != 1)
        return nullptr;
    auto *header = new QWidget;
    auto *band = new QWidget(header);
    platform::setBackgroundColor(band, Qt::white);
    // Leaves the top 10 points of the header uncovered, so the table's background separates the
    // white band from the text rows.
    band->setGeometry(0, 10, std::max(1, tableView->width()), 43);
    auto *label = new QLabel(text("上传证件"), band);
    label->setFont(KitStyle::font(FontRole::Title));
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(Palette::css(PaletteRole::SecondaryText)));
    label->setGeometry(15, 0, std::max(1, tableView->width() - 30), 43);
    return header;
}

void EditOutingResumeViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= m_cellModels.size())
        return;
    // Copies the shared pointer instead of taking a reference: the model, and with it the running
    // block, stays alive even if the action changes the list.
    const LeaderCertifyCellModelPtr model = m_cellModels.at(indexPath.row);
    if (model->selectedBlock)
        model->selectedBlock(tableView, indexPath);
}
