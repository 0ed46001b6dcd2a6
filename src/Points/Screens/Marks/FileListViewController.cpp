/*
 * Pages through the marks of a track, with a bottom bar that shows the previous, current and next
 * mark and the distance to both neighbours. The mark list is read afresh from m_trackData, and the
 * browser's current index picks the shown entry, so that index has to be brought back into range
 * when the list shrinks. Page changes end in changeTheBottomSmallImage, which redraws the bar and
 * the navigation items. Doodling and deleting go to the recording manager or the track store
 * first; the list in memory follows only after success. Encoding a doodled photo runs off the main
 * thread and returns to it before a mark is changed.
 */
#include "Points/Screens/Marks/FileListViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Buttons/KRWebImageButton.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Icons/Icons.h"
#include "Media/Services/Picker/PhotoAlbum.h"
#include "Controls/Menus/ActionSheetItem.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Points/Services/Marks/MarkPointNotes.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Screens/Marks/MarkPointEditorViewController.h"
#include "Points/Services/Marks/MarkPointMedia.h"
#include "Points/Screens/Marks/MarkPointViewController.h"
#include "Media/MediaRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Points/Screens/PointsStyle.h"

#include <tuple>
#include <QBuffer>
#include <QEvent>
#include <QGeoCoordinate>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>

namespace {

using platform::keytext::text;

// The parent owns the label, so callers must not delete it.
QLabel *smallLabel(QWidget *parent, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setAlignment(alignment);
    label->setStyleSheet(QStringLiteral("color: white; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Caption)));
    return label;
}

} // namespace

FileListViewController::FileListViewController(QObject *parent)
    : FileInfoBrowserViewController(parent)
{
    // The controller is its own delegate: the count, the page contents and the texts come from the
    // methods below.
    setDelegate(this);
}

FileListViewController::~FileListViewController()
{
    // Drops registrations made for this object, so that a later post cannot call into a destroyed
    // controller.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void FileListViewController::setDefaultPoint(const std::shared_ptr<TrackPointData> &point)
{
    // Keeps a copy, so later changes to the caller's mark do not alter the name viewWillAppear
    // searches for. Passing null clears an earlier choice.
    m_defaultPoint = point ? point->copy() : nullptr;
}

TrackPointDataList FileListViewController::marks() const
{
    // A missing track reads as an empty list, which spares the callers a check of their own. The
    // list is a copy, but its entries are the track's own shared marks.
    return m_trackData ? m_trackData->placeMarks() : TrackPointDataList();
}

std::shared_ptr<TrackPointData> FileListViewController::shownPoint() const
{
    const TrackPointDataList all = marks();
    // With an empty list the test is 0 < 0, so the result is null even at index 0. Callers have to
    // check for null before they use the mark.
    return currentIndex() < quint64(all.size()) ? all.at(qsizetype(currentIndex())) : nullptr;
}

bool FileListViewController::isLocalTrack() const
{
    return !m_isCloudTrack;
}

bool FileListViewController::isFromTableListView() const
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return false;
    const QList<platform::ViewController *> stack = navigation->viewControllers();
    // The stack holds non-const pointers, hence the const_cast; indexOf only compares addresses.
    const qsizetype at = stack.indexOf(const_cast<FileListViewController *>(this));
    // at is -1 when this controller is not on the stack and 0 when it is the root, and in both
    // cases there is nothing beneath it to look at. With a stack of list and browser, at is 1 and
    // entry 0 is tested.
    return at > 0 && qobject_cast<MarkPointViewController *>(stack.at(at - 1));
}

quint64 FileListViewController::numberOfFileInfo()
{
    return quint64(marks().size());
}

KorvaFileInfoPtr FileListViewController::fileInfoAtIndex(quint64 index)
{
    const TrackPointDataList all = marks();
    if (index >= quint64(all.size()))
        return nullptr;
    const TrackPointDataPtr mark = all.at(qsizetype(index));
    // A mark without an attachment gives null, the same answer as an index past the end, yet it
    // still counts in numberOfFileInfo(). Null therefore does not mean that the pages have run
    // out.
    return mark && mark->fileInfo() ? KorvaFileInfo::fromArchive(*mark->fileInfo()) : nullptr;
}

std::optional<QString> FileListViewController::textForFileInfo(const KorvaFileInfoPtr &, quint64 index)
{
    const TrackPointDataList all = marks();
    if (index >= quint64(all.size()) || !all.at(qsizetype(index)))
        return std::nullopt;
    return all.at(qsizetype(index))->name();
}

std::optional<QString> FileListViewController::titleForFileInfo(const KorvaFileInfoPtr &, quint64)
{
    // The title is the track's name whatever the page, which is why the index is ignored.
    if (m_trackData && m_trackData->trackInfo())
        return m_trackData->trackInfo()->trackName();
    return std::nullopt;
}

platform::BarButtonItem *FileListViewController::moreItem()
{
    // Built on first use and then kept, because changeTheBottomSmallImage sets the bar items anew
    // on each page change and should reuse one object. The QPointer makes the handler do nothing
    // once the controller is gone.
    if (!m_moreItem) {
        QPointer<FileListViewController> self(this);
        m_moreItem = new platform::BarButtonItem(Icons::image(IconId::More, 28, PaletteRole::OnBrand),
                                                 platform::BarButtonItem::Style::Plain,
                                                 [self](platform::BarButtonItem *) {
                                                     if (self)
                                                         self->selectMore();
                                                 },
                                                 this);
    }
    return m_moreItem;
}

// Lazily built and kept like moreItem(), but placed in the bar only while a photo mark is shown.
platform::BarButtonItem *FileListViewController::shareItem()
{
    if (!m_shareItem) {
        QPointer<FileListViewController> self(this);
        m_shareItem = new platform::BarButtonItem(Icons::image(IconId::Share, 28),
                                                  platform::BarButtonItem::Style::Plain,
                                                  [self](platform::BarButtonItem *) {
                                                      if (self)
                                                          self->shareButtonDidPressed();
                                                  },
                                                  this);
    }
    return m_shareItem;
}

void FileListViewController::viewDidLoad()
{
    FileInfoBrowserViewController::viewDidLoad();
    m_bottomView = new BottomView(QRect(0, view()->height() - kBottomHeight, view()->width(), kBottomHeight), view());
    m_bottomView->setDelegate(this);
    // buttonClickWith receives only the button, so these tags are what tells backwards from
    // forwards in selectTheLastOrNextFile.
    m_bottomView->leftButton()->setProperty("tag", kPreviousTag);
    m_bottomView->rightButton()->setProperty("tag", kNextTag);
    m_bottomView->centerButton()->setStyleSheet(QStringLiteral("border: 2px solid %1;").arg(Palette::css(PointsStyle::fileListCentreRim())));
    m_bottomView->centerButton()->setProperty("borderWidth", 2.0);
    m_bottomView->centerButton()->setProperty("borderColor", PointsStyle::fileListCentreRim());
    // The current thumbnail's green edge, just outside the picture.
    m_currentBorder = new QWidget(m_bottomView);
    m_currentBorder->setObjectName(QStringLiteral("currentBorder"));
    m_currentBorder->setStyleSheet(QStringLiteral("#currentBorder { border: 2px solid %1; background: transparent; }").arg(Palette::css(PointsStyle::fileListCentreRim())));
    // Makes Qt paint the style sheet's border and background for this bare widget.
    m_currentBorder->setAttribute(Qt::WA_StyledBackground);
    // layoutBottomBar raises this frame above the centre button and it covers the whole of it, so
    // without this attribute it would take the clicks meant for the button.
    m_currentBorder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_previousLabel = smallLabel(m_bottomView, Qt::AlignCenter);
    m_currentLabel = smallLabel(m_bottomView, Qt::AlignCenter);
    m_nextLabel = smallLabel(m_bottomView, Qt::AlignCenter);
    m_nameLabel = smallLabel(m_bottomView, Qt::AlignLeft | Qt::AlignVCenter);
    // setStyleSheet replaces the whole sheet from smallLabel, so colour and background have to be
    // repeated to change only the font size.
    m_nameLabel->setStyleSheet(QStringLiteral("color: white; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Body)));
    m_bottomView->setTitleLab(m_nameLabel);
    // Hidden until changeTheBottomSmallImage has found out that a previous mark exists.
    m_bottomView->leftButton()->hide();
    m_previousLabel->hide();
    auto *back = new QPushButton(m_bottomView);
    back->setFlat(true);
    back->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::Back, 28))));
    back->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(back, &QPushButton::clicked, this, &FileListViewController::goBack);
    m_navigationButton = back;
    const KorvaTrackInfoPtr info = m_trackData ? m_trackData->trackInfo() : nullptr;
    // The button shows for a track being recorded, or for a non-cloud track with a store ID. It
    // stays hidden without track info, and for a cloud track that is not recording. The condition
    // is evaluated only here, so the track and the cloud flag must be set before the view loads.
    m_navigationButton->setVisible(info && ((!m_isCloudTrack && !info->storeID().isEmpty()) || info->isRecording()));
    m_bottomView->show();
    layoutBottomBar();
    // Gives the screen its title before the first page has been shown.
    if (m_trackData && m_trackData->trackInfo())
        setTitle(m_trackData->trackInfo()->trackName());
    // The bar items come with the first page.
    navigationItem()->setRightBarButtonItems({});

    auto *press = new platform::LongPressGestureRecognizer(view());
    QPointer<FileListViewController> self(this);
    press->setAction([self](platform::GestureRecognizer &gesture) {
        // A long press passes through several states; acting on Began alone gives one call per
        // press.
        if (self && gesture.state() == platform::GestureRecognizer::State::Began)
            self->handleLongPress();
    });
}

void FileListViewController::layoutBottomBar()
{
    // Layout may be asked for before viewDidLoad has built the bar. The labels and the frame are
    // made in that same method, so this one check stands for them too.
    if (!m_bottomView)
        return;
    const int W = view()->width();
    m_bottomView->setGeometry(0, view()->height() - kBottomHeight, W, kBottomHeight);
    const double side = W / 6.0;
    // The bar places its thumbnails for the width it was made with; follow the view's.
    const double top = (kBottomHeight - side) / 2;
    // Each thumbnail is centred over its third of the width. For W = 360 the side is 60 and the
    // left edges are 30, 150 and 270, which puts the centres at 60, 180 and 300, the middles of
    // the three 120-wide label columns below.
    m_bottomView->leftButton()->setFrame(QRectF(W / 12.0, top, side, side));
    m_bottomView->centerButton()->setFrame(QRectF(5 * W / 12.0, top, side, side));
    m_bottomView->rightButton()->setFrame(QRectF(9 * W / 12.0, top, side, side));
    // Growing the rectangle by 2 on each side makes room for the 2px border. For W = 360 the
    // picture spans 150 to 210 and the frame 148 to 212, so the line does not cover the picture.
    m_currentBorder->setGeometry(QRectF(5 * W / 12.0, top, side, side).adjusted(-2, -2, 2, 2).toRect());
    m_currentBorder->raise();
    if (QWidget *backdrop = m_bottomView->backdrop())
        backdrop->setGeometry(m_bottomView->rect());
    // The thumbnails end at top + side, which equals (kBottomHeight + side) / 2; the labels start
    // 2 below that.
    const double labelTop = (kBottomHeight + side) / 2 + 2;
    m_previousLabel->setGeometry(0, int(labelTop), W / 3, 16);
    m_currentLabel->setGeometry(W / 3, int(labelTop), W / 3, 16);
    m_nextLabel->setGeometry(2 * W / 3, int(labelTop), W / 3, 16);
    m_nameLabel->setGeometry(10, 2, W - 60, 18);
    m_navigationButton->setGeometry(W - 44, 0, 44, 24);
    // Keeps the bar above its sibling views, which would otherwise be able to cover it.
    m_bottomView->raise();
}

void FileListViewController::viewDidLayoutSubviews()
{
    // Read before the base class lays out, because the check below needs the index from before the
    // width changed.
    const quint64 keep = currentIndex();
    FileInfoBrowserViewController::viewDidLayoutSubviews();
    // A new width moves the pages under the offset: stay on the same mark.
    if (keep < numberOfFileInfo() && pagingCurrentItem() != qint64(keep))
        gotoItemAtIndex(keep);
    // The bar is hidden in full screen, and setFullScreenMode lays it out again on the way back,
    // so skipping it here loses nothing.
    if (!fullScreenMode())
        layoutBottomBar();
}

void FileListViewController::viewWillAppear(bool animated)
{
    FileInfoBrowserViewController::viewWillAppear(animated);
    const TrackPointDataList all = marks();
    // The mark is found by name, so of two marks with the same name the first one opens. The wish
    // is cleared even when nothing matched; otherwise coming back from another screen would jump
    // away from the page the user had reached.
    if (m_defaultPoint) {
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all.at(i) && all.at(i)->name() == m_defaultPoint->name()) {
                setCurrentIndex(quint64(i));
                break;
            }
        }
        m_defaultPoint.reset();
    }
    // Marks may have gone while another screen was in front: with 3 left and an index of 4, the
    // index becomes 2. The empty case is kept out because -1 cast to quint64 would be a huge
    // index.
    if (!all.isEmpty() && currentIndex() >= quint64(all.size()))
        setCurrentIndex(quint64(all.size() - 1));
    // The pages are reloaded before the jump, so that the jump lands among pages of the present
    // list.
    reloadPages();
    gotoItemAtIndex(currentIndex());
}

void FileListViewController::viewDidAppear(bool animated)
{
    FileInfoBrowserViewController::viewDidAppear(animated);
    // Without marks there is no page to show, for instance after the last one was deleted on a
    // screen above this one.
    if (marks().isEmpty() && navigationController())
        navigationController()->popViewController(false);
}

void FileListViewController::gotoItemAtIndex(quint64 index)
{
    FileInfoBrowserViewController::gotoItemAtIndex(index);
    // The bar is drawn for the index the base class ended up with, which need not be the one asked
    // for.
    changeTheBottomSmallImage(currentIndex());
}

void FileListViewController::currentItemDidChange()
{
    FileInfoBrowserViewController::currentItemDidChange();
    // Covers page changes that the browser makes itself, without a call to gotoItemAtIndex here.
    changeTheBottomSmallImage(currentIndex());
}

void FileListViewController::setFullScreenMode(bool fullScreen)
{
    FileInfoBrowserViewController::setFullScreenMode(fullScreen);
    // The mode can be set before the bar exists; the base class still records it above.
    if (!m_bottomView)
        return;
    m_bottomView->setVisible(!fullScreen);
    m_nameLabel->setVisible(!fullScreen);
    if (!fullScreen)
        layoutBottomBar();
}

// Tries the picture sources in order and stops at the first that works: a fixed icon for text,
// sound and video, then for a photo the local file, the cached thumbnail by ID, and last a load by
// the button itself.
void FileListViewController::configButton(KRWebImageButton *button, const TrackPointDataPtr &mark)
{
    if (!button)
        return;
    auto showImage = [button](const QImage &image) {
        // The three buttons are reused for one mark after another, and an earlier one may have
        // left a file ID through the last branch for photos. Setting 0 first detaches the button
        // from that ID.
        button->setFileId(0);
        button->setImage(image, KRButton::Normal);
        button->imageView()->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    };
    const std::optional<MarkAttachment> file = mark ? MarkAttachment::fromFileInfo(mark->fileInfo()) : std::nullopt;
    if (!file) {
        showImage(Icons::image(IconId::TextNote, 60));
        return;
    }
    // A file name or a positive ID is enough to call the attachment known. With neither, types 0,
    // 1 and 2 all fall back to the text note icon.
    const bool known = !file->fileName().isEmpty() || file->fileId > 0;
    switch (file->fileType) {
    case 1:
        showImage(known ? Icons::image(IconId::Sound, 60) : Icons::image(IconId::TextNote, 60));
        return;
    case 2:
        showImage(known ? Icons::image(IconId::VideoCamera, 60, PaletteRole::OnBrand) : Icons::image(IconId::TextNote, 60));
        return;
    case 0: {
        if (!known) {
            showImage(Icons::image(IconId::TextNote, 60));
            return;
        }
        const QString local = file->localExistFilePath();
        // A copy on this device wins even if the mark also has a file ID, so no load is started
        // for it.
        if (!file->fileName().isEmpty() && !local.isEmpty()) {
            QImage thumbnail = LocalFileManager::thumbnailImageForFileAtPath(local);
            // A photo made here may have no thumbnail yet: a small copy of it serves.
            if (thumbnail.isNull()) {
                QImageReader reader(local);
                reader.setAutoTransform(true);
                // size() is the size before the rotation that setAutoTransform applies. The target
                // is a square, so a turned photo scales just as well: 4000 x 3000 becomes 213 x
                // 160 and 3000 x 4000 becomes 160 x 213. The shorter side fills 160 and the button
                // crops the rest.
                const QSize size = reader.size();
                // When the size cannot be told without decoding, the picture is read unscaled.
                if (size.isValid())
                    reader.setScaledSize(size.scaled(160, 160, Qt::KeepAspectRatioByExpanding));
                thumbnail = reader.read();
            }
            if (!thumbnail.isNull()) {
                showImage(thumbnail);
                return;
            }
        }
        // Also reached when a local file exists but could not be decoded. An ID of 0 or less skips
        // the lookup.
        const QImage cached = file->fileId > 0 ? LocalFileManager::thumbnailImageOfID(file->fileId) : QImage();
        if (!cached.isNull()) {
            showImage(cached);
            return;
        }
        // The placeholder is set before the ID, so the button has something to show while the
        // picture is being fetched.
        button->setPlaceholderImage(Icons::image(IconId::PhotoNote, 60));
        button->setFileId(file->fileId, 21, 0);
        return;
    }
    default:
        // An unknown type clears both ID and image, so the picture of the mark shown before does
        // not stay on the reused button.
        button->setFileId(0);
        button->setImage(QImage(), KRButton::Normal);
        return;
    }
}

void FileListViewController::changeTheBottomSmallImage(quint64 index)
{
    const TrackPointDataList all = marks();
    // Calls also arrive before the bar is built or with no marks left; the bar then stays as it
    // is.
    if (!m_bottomView || index >= quint64(all.size()))
        return;
    const qsizetype i = qsizetype(index);
    const TrackPointDataPtr mark = all.at(i);
    // The position counts from 1 for the user: index 0 of 5 marks reads "1/5".
    m_currentLabel->setText(QStringLiteral("%1/%2").arg(i + 1).arg(all.size()));
    // Only a mark with an attachment puts its name in the bar; for others the label is emptied, so
    // that the last name does not linger.
    m_nameLabel->setText(mark && mark->fileInfo() ? mark->name() : QString());
    configButton(m_bottomView->centerButton(), mark);
    auto distance = [](const TrackPointDataPtr &a, const TrackPointDataPtr &b) {
        // distanceTo measures in metres over the earth's surface from mark to mark. It does not
        // follow the track and leaves altitude out.
        return float(QGeoCoordinate(a->latitude(), a->longitude()).distanceTo(QGeoCoordinate(b->latitude(), b->longitude())));
    };
    const bool hasPrevious = i > 0;
    m_bottomView->leftButton()->setVisible(hasPrevious);
    m_previousLabel->setVisible(hasPrevious);
    if (hasPrevious) {
        // The localized text carries the placeholder %@, which QString::arg does not fill, so it
        // is replaced by hand.
        m_previousLabel->setText(text("上一个 %@").replace(QStringLiteral("%@"), StringUtility::formatedStringFromDistance(distance(mark, all.at(i - 1)))));
        configButton(m_bottomView->leftButton(), all.at(i - 1));
    }
    // With 5 marks, index 3 has a next one because 4 < 5, and index 4 has none because 5 < 5
    // fails.
    const bool hasNext = i + 1 < all.size();
    m_bottomView->rightButton()->setVisible(hasNext);
    m_nextLabel->setVisible(hasNext);
    if (hasNext) {
        m_nextLabel->setText(text("下一个 %@").replace(QStringLiteral("%@"), StringUtility::formatedStringFromDistance(distance(mark, all.at(i + 1)))));
        configButton(m_bottomView->rightButton(), all.at(i + 1));
    }
    const std::optional<MarkAttachment> file = mark ? MarkAttachment::fromFileInfo(mark->fileInfo()) : std::nullopt;
    // Sharing works on a photo, so the item is offered for type 0 only. It depends on the type
    // alone; shareButtonDidPressed checks for itself that there is a local picture.
    if (file && file->fileType == 0)
        navigationItem()->setRightBarButtonItems({moreItem(), shareItem()});
    else
        navigationItem()->setRightBarButtonItems({moreItem()});
}

// An empty path covers each reason for having nothing to work on: no mark, no attachment, another
// file type or no local copy. The menu, doodling, saving, sharing and the long press rely on that
// single test.
QString FileListViewController::currentLocalPhotoPath() const
{
    const TrackPointDataPtr mark = shownPoint();
    const std::optional<MarkAttachment> file = mark ? MarkAttachment::fromFileInfo(mark->fileInfo()) : std::nullopt;
    return file && file->fileType == 0 ? file->localExistFilePath() : QString();
}

// The titles double as keys: moreSheetChose compares them with the same text() calls, so a wording
// changed here has to change there too. A local track with a local photo gets all five entries,
// while a cloud track without one gets the list view at most.
QStringList FileListViewController::moreSheetTitles() const
{
    const bool photoHere = !currentLocalPhotoPath().isEmpty();
    QStringList titles;
    if (isLocalTrack())
        titles << text("编辑");
    if (isLocalTrack() && photoHere)
        titles << text("对照片进行涂鸦");
    if (photoHere)
        titles << text("保存到相册");
    if (!m_disableListView)
        titles << text("列表查看");
    if (isLocalTrack())
        titles << text("删除");
    return titles;
}

void FileListViewController::selectMore()
{
    const QStringList titles = moreSheetTitles();
    QList<ActionSheetItem> items;
    for (const QString &title : titles)
        items << (title == text("删除") ? ActionSheetItem(title, Palette::color(PaletteRole::DangerSoft), true) : ActionSheetItem(title));
    auto *sheet = new LYTActionSheet(QString(), text("取消"), items);
    QPointer<FileListViewController> self(this);
    // titles is captured by value, so the index is looked up in the list the sheet was built from,
    // even if the page has changed since. An index outside that list is ignored.
    sheet->showInView(view(), [self, titles](qint64 index) {
        if (self && index >= 0 && index < titles.size())
            self->moreSheetChose(titles.at(index));
    });
}

void FileListViewController::moreSheetChose(const QString &title)
{
    if (title == text("编辑"))
        editCurrentMark();
    else if (title == text("对照片进行涂鸦"))
        doodleCurrentPhoto();
    else if (title == text("保存到相册"))
        saveCurrentPhotoToAlbum();
    else if (title == text("列表查看"))
        gotoListView();
    else if (title == text("删除"))
        deleteItemTapped();
}

// Guards editing and deleting, and shows its own message, so callers simply return on false. A
// track that is both navigated and shown on the map gets only the navigation message, and missing
// track info fails silently. Doodling does not pass through here; storeDoodledMark refreshes the
// map instead.
bool FileListViewController::canEditTrack()
{
    const KorvaTrackInfoPtr info = m_trackData ? m_trackData->trackInfo() : nullptr;
    if (!info)
        return false;
    if (isNavigating(*info)) {
        ViewProgress::showMessage(view(), text("请先取消轨迹导航再进行其他操作"));
        return false;
    }
    if (info->mapState() == TrackMapState::Shown) {
        ViewProgress::showMessage(view(), text("此轨迹已经加载地图，取消加载才能进行其他操作"));
        return false;
    }
    return true;
}

void FileListViewController::editCurrentMark()
{
    const TrackPointDataPtr mark = shownPoint();
    // The mark is tested first, so no message about the track appears when there is nothing to
    // edit. A true result from canEditTrack() also proves that m_trackData and its track info
    // exist, which the owner line needs.
    if (!mark || !canEditTrack() || !navigationController())
        return;
    auto *editor = new MarkPointEditorViewController;
    editor->setFlagStr(MarkPointEditorViewController::editFlag());
    editor->setTrackData(m_trackData);
    const KorvaTrackInfoPtr owner = mark->trackInfo() ? mark->trackInfo() : m_trackData->trackInfo();
    // A track with a store ID and a start position supplies the first point itself. Otherwise the
    // first point of the recording serves, and if there is none either, the editor is not given
    // one.
    std::optional<QGeoCoordinate> first;
    if (owner && !owner->storeID().isEmpty() && owner->startPos())
        first = owner->startPos()->coordinate();
    else if (const std::optional<platform::Location> recorded = TrackRecordingManager::sharedManager().firstRecordedPoint())
        first = QGeoCoordinate(recorded->coordinate().latitude, recorded->coordinate().longitude);
    if (first)
        editor->setFirstPoint(*first);
    editor->setPointInfo(mark);
    pushViewController(editor);
}

void FileListViewController::doodleCurrentPhoto()
{
    const QString path = currentLocalPhotoPath();
    const QImage photo = path.isEmpty() ? QImage() : QImage(path);
    // A missing or undecodable file gives a null image, and the editor is not opened.
    if (photo.isNull() || !navigationController())
        return;
    MediaRoutes::PhotoEditorRequest request;
    request.image = photo;
    request.overlay = MediaRoutes::PhotoEditorRequest::Overlay::Doodle;
    QPointer<FileListViewController> self(this);
    // The answer comes back later from the editor, when this controller may be gone; the QPointer
    // then drops it.
    request.completion = [self](const QImage &edited) {
        if (self)
            self->applyDoodle(edited);
    };
    MediaRoutes::shared().openPhotoEditor(this, request);
}

void FileListViewController::applyDoodle(const QImage &image)
{
    // Index and mark are both noted now, because the user can page on while the file is written.
    // storeDoodledMark compares the two with the list as it is by then.
    const quint64 index = currentIndex();
    const TrackPointDataList all = marks();
    if (index >= quint64(all.size()) || image.isNull())
        return;
    const TrackPointDataPtr original = all.at(qsizetype(index));
    // A weak reference does not keep the controller's token alive. The background job only carries
    // it along; it is tested back on the main thread.
    std::weak_ptr<int> alive = m_alive;
    QPointer<FileListViewController> self(this);
    // Encoding and writing the picture is slow; the mark list is changed on the main thread.
    platform::Dispatch::async(platform::QueuePriority::Default, [self, alive, image, index, original] {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // A failed encoding leaves path empty, so no file is written and no mark is touched.
        const bool encoded = image.save(&buffer, "JPEG", kDoodleQuality);
        const QString path = encoded ? LocalFileManager::saveLocalGeneratedData(jpeg, 0) : QString();
        platform::Dispatch::asyncOnMain([self, alive, index, original, path] {
            // If the controller has gone, no mark will ever name the new file, so it is removed
            // here. Testing and using self in one main-thread call leaves no gap in which the
            // controller could be destroyed by other main-thread work.
            if (!alive.lock() || !self) {
                std::ignore = MarkPointMedia::removeUnnamed(path);
                return;
            }
            if (!path.isEmpty())
                self->storeDoodledMark(index, original, path);
        });
    });
}

// Swaps the photo of one mark in a fixed order: store the changed copy, then update the list in
// memory, then let go of the old file. Each exit before the list is updated removes the new file
// and leaves the original mark alone.
void FileListViewController::storeDoodledMark(quint64 index, const TrackPointDataPtr &original, const QString &newPath)
{
    TrackPointDataList all = marks();
    // The page went away while the picture was written.
    if (index >= quint64(all.size()) || all.at(qsizetype(index)) != original) {
        std::ignore = MarkPointMedia::removeUnnamed(newPath);
        return;
    }
    const std::optional<MarkAttachment> before = MarkAttachment::fromFileInfo(original->fileInfo());
    // Changes are made on a copy. The original stays in the track's list until storing has
    // succeeded, so a failure needs no undo.
    const TrackPointDataPtr changed = original->copy();
    const KorvaFileInfoPtr picture = KorvaFileInfo::initWithFileAtPath(newPath, 0);
    changed->setFileInfo(picture ? std::optional<QVariantMap>(picture->encode()) : std::nullopt);
    const KorvaTrackInfoPtr info = original->trackInfo() ? original->trackInfo() : m_trackData->trackInfo();
    bool stored = false;
    // The marks of a running recording are updated through the recording manager, others through
    // the store. Without track info or a store, stored stays false and the failure branch below
    // runs.
    if (info && info->isRecording()) {
        stored = TrackRecordingManager::sharedManager().updatePlaceMark(changed);
    } else if (const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager(); store && info) {
        // The summary follows the mark; the mark is what the user sees stored.
        stored = store->updatePlaceMark(changed, info);
        if (stored)
            std::ignore = store->saveTrackRecord(info);
    }
    if (!stored) {
        // The mark keeps the photo it has; the doodled copy goes.
        std::ignore = MarkPointMedia::removeUnnamed(newPath);
        ViewControllerProgress::showMessageWithStatus(this, text("保存失败"), MessageStatus::Error);
        return;
    }
    // all is a copy of the track's list, so the new mark takes effect only through setPlaceMarks.
    all[qsizetype(index)] = changed;
    m_trackData->setPlaceMarks(all);
    // The replaced photo was only on this device: it goes once no stored record names it (a
    // draft, another track or an interest point may still).
    if (before && before->fileId == 0 && !before->storedPath.isEmpty() && before->storedPath != newPath)
        std::ignore = MarkPointMedia::removeUnnamed(before->storedPath, before->fileType);
    // A track shown on the map has its overlays rebuilt, so that they do not keep the replaced
    // mark.
    if (info && info->mapState() == TrackMapState::Shown)
        KRMapViewData::reloadAllCommonOverlays();
    // Posted after the list was updated, so observers that read the track find the new photo.
    platform::NotificationCenter::defaultCenter().post(MarkPointDidEditNote{m_trackData}, m_trackData.get());
    // Drawn for the page shown now, which may differ from index if the user paged on meanwhile.
    // The changed mark can still be one of its neighbours in the bar.
    changeTheBottomSmallImage(currentIndex());
    reloadItemAtIndex(currentIndex());
}

void FileListViewController::saveCurrentPhotoToAlbum()
{
    const QString path = currentLocalPhotoPath();
    // The photo is decoded only to find out whether it is readable. The album call below gets the
    // path, not this image.
    if (path.isEmpty() || QImage(path).isNull()) {
        ViewProgress::showMessageWithStatus(view(), text("图片保存失败"), MessageStatus::Error);
        return;
    }
    QPointer<FileListViewController> self(this);
    // The copy keeps the photo's own place and time.
    PhotoAlbum::saveStoredPhotoToPhotoLibrary(path, [self](const QUrl &, const QString &error) {
        // An empty error text means success. On failure the user sees a fixed message, not the
        // error's own text, and if the screen has closed nothing is shown.
        if (self)
            ViewProgress::showMessageWithStatus(self->view(), text(error.isEmpty() ? "图片保存成功" : "图片保存失败"), error.isEmpty() ? MessageStatus::Success : MessageStatus::Error);
    });
}

void FileListViewController::gotoListView()
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // With the list directly beneath, going back reaches it. Pushing another one would make the
    // stack grow with each trip between list and browser.
    if (isFromTableListView()) {
        navigation->popViewController(true);
        return;
    }
    auto *list = new MarkPointViewController;
    list->setTrackData(m_trackData);
    // Hands over the current position, so the list knows which mark was being viewed.
    list->setDisplayIndex(qint64(currentIndex()));
    list->setIsCloudInterface(m_isCloudTrack);
    pushViewController(list);
}

void FileListViewController::deleteItemTapped()
{
    // Asked before the question is shown, so nobody confirms a deletion that would then be
    // refused.
    if (!canEditTrack())
        return;
    auto *alert = new QXAlertView(text("提示"), text("确认要删除这个标注点吗？"), text("取消"), text("确定"));
    QPointer<FileListViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *) {
        if (self)
            self->deleteNow();
    });
    alert->show();
}

void FileListViewController::deleteNow()
{
    // The mark is looked up when the user confirms, not when the question opens, so it is the page
    // shown at that moment.
    const TrackPointDataPtr mark = shownPoint();
    if (!mark)
        return;
    const KorvaTrackInfoPtr info = mark->trackInfo() ? mark->trackInfo() : m_trackData->trackInfo();
    bool deleted = false;
    if (info && info->isRecording()) {
        deleted = TrackRecordingManager::sharedManager().deletePlaceMark(mark);
    } else if (const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager(); store && info) {
        deleted = store->deletePlaceMark(mark, info);
        if (deleted) {
            // The mark is gone either way; a refused status only leaves the backup unaware of it.
            info->setTrackBackUpMarkStatus(0);
            std::ignore = store->saveTrackRecord(info);
        }
    }
    // Nothing in memory has changed yet, so after a failure the page and the list still agree with
    // what is stored.
    if (!deleted) {
        ViewControllerProgress::showMessageWithStatus(this, text("删除失败"), MessageStatus::Error);
        return;
    }
    // The local shared pointer keeps the mark alive after it leaves the list, since the
    // notification below still carries it.
    m_trackData->removePlaceMarks({mark});
    const qsizetype left = m_trackData->placeMarks().size();
    if (left == 0) {
        goBack();
    } else {
        // Deleting the last of 3 marks leaves 2 with the index at 2, which becomes 1. Deleting an
        // earlier one keeps the index, and the following mark moves into its place.
        if (currentIndex() >= quint64(left))
            setCurrentIndex(quint64(left - 1));
        reloadPages();
        gotoItemAtIndex(currentIndex());
    }
    // deleted can only be true after a branch that tested info, so info is not null here. For a
    // running recording the note carries an empty track ID in place of a store ID.
    platform::NotificationCenter::defaultCenter().post(
        PlaceMarksDeletedNote{{mark}, info->isRecording() ? QString() : info->storeID()});
}

void FileListViewController::shareButtonDidPressed()
{
    const QString path = currentLocalPhotoPath();
    const QImage photo = path.isEmpty() ? QImage() : QImage(path);
    // Ends without a message when there is no readable local picture, as doodling does.
    if (photo.isNull() || !navigationController())
        return;
    MediaRoutes::PhotoEditorRequest request;
    request.image = photo;
    request.overlay = MediaRoutes::PhotoEditorRequest::Overlay::TrackWatermark;
    // The mark of the photo, while the page is one of the track's marks.
    request.trackPoint = shownPoint();
    // The watermarked picture is for sharing, which the editor offers itself (and for the
    // album, when pictures are saved there); the mark keeps its photo.
    request.completion = [](const QImage &) {};
    MediaRoutes::shared().openPhotoEditor(this, request);
}

void FileListViewController::handleLongPress()
{
    // The flag keeps a second sheet from opening while one is up. Without a local photo there
    // would be nothing to save, so no sheet appears.
    if (m_longPressSheetOpen || currentLocalPhotoPath().isEmpty())
        return;
    m_longPressSheetOpen = true;
    auto *sheet = new LYTActionSheet(QString(), text("取消"), QStringList{text("保存到相册")});
    QPointer<FileListViewController> self(this);
    // "取消" reports nothing; the sheet going away clears the flag.
    connect(sheet, &QObject::destroyed, this, [self] {
        if (self)
            self->m_longPressSheetOpen = false;
    });
    sheet->showInView(view(), [self](qint64 index) {
        if (!self)
            return;
        // Cleared at the choice as well, because the sheet object may live on for a while after
        // it.
        self->m_longPressSheetOpen = false;
        if (index == 0)
            self->saveCurrentPhotoToAlbum();
    });
}

void FileListViewController::selectTheLastOrNextFile(int tag)
{
    quint64 index = currentIndex();
    const quint64 count = numberOfFileInfo();
    // Written as index + 1 < count because count is unsigned: with no marks, count - 1 would wrap
    // to a huge number and let the step through. At either end the method returns without
    // redrawing.
    if (tag == kNextTag && index + 1 < count)
        ++index;
    else if (tag == kPreviousTag && index > 0)
        --index;
    else
        return;
    setCurrentIndex(index);
    // The base version is called by name, since the override in this class would redraw the bar
    // itself and the call below would then do it again.
    FileInfoBrowserViewController::gotoItemAtIndex(index);
    changeTheBottomSmallImage(index);
}

void FileListViewController::buttonClickWith(KRWebImageButton *button)
{
    // A button that was never given the property yields 0 from toInt.
    if (button)
        selectTheLastOrNextFile(button->property("tag").toInt());
}

void FileListViewController::goBack()
{
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
