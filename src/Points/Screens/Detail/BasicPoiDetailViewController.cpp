/*
 * Shows one interest point as a table under a bar of its own, with an attachment header on top
 * when the point has files to show. The row models hold fill blocks that read m_pointData each
 * time they run, so after the point is swapped a table reload is enough to show the new values.
 * Header, bar colour and table position change together through viewsAdjustWithHasAttachment,
 * which layout passes, attachment changes and header notices all reach. The reverse geocoder is
 * created in viewDidLoad and its answer is written back into the point. Taps lead on to the
 * browser, players, map, alarm editor or share sheet.
 */
#include "Points/Screens/Detail/BasicPoiDetailViewController.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Files/KorvaFileDto.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Screens/Attachments/InterestAttachmentBrowserViewController.h"
#include "Points/Screens/Attachments/PointMediaPlayback.h"
#include "Points/Logic/Detail/PointDetailTexts.h"
#include "Points/Screens/Detail/PointShareSheet.h"
#include "Points/Screens/Map/MapViewController.h"
#include "Media/MediaRoutes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Core/Files/LocalFileManager.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QTransform>

#include <cmath>

namespace {

// Both tags are used as object names, by which descriptionCellWithIndexPath finds the label and
// the button again in a reused cell.
constexpr int kDescriptionLabelTag = 101010;
// Distance from the top of the view to the first row when there is no header;
// viewsAdjustWithHasAttachment turns it into a content inset.
constexpr double CusNavigationBarHeight = 64;
constexpr int kDescriptionButtonTag = 102020;
const QString kDescriptionCell = QStringLiteral("descriptionCell");

using platform::keytext::text;

// Makes a row model with an empty title, to be filled later by the configBlock the caller sets. An
// empty image name leaves the row without an icon, as the description row needs.
AKTableViewCellDataPtr fieldRow(const QString &imageName)
{
    auto row = AKTableViewCellData::cellDataWithTitle(QString(), QString(), 0, 0);
    row->selectionStyle = 0;
    if (!imageName.isEmpty())
        row->image = Icons::imageForName(imageName, 24);
    return row;
}

} // namespace

BasicPoiDetailViewController::BasicPoiDetailViewController(unsigned kind, QObject *parent)
    : KorvaViewController(parent), m_type(kind)
{
}

BasicPoiDetailViewController::~BasicPoiDetailViewController()
{
    // The observers and the geocoder both know this object by plain pointer, so both are cut off
    // here, before the members go. A geocoding answer that arrives during teardown then finds no
    // delegate.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_geocodesearch)
        m_geocodesearch->setDelegate(nullptr);
}

void BasicPoiDetailViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    // Gives the bar its first look only; viewsAdjustWithHasAttachment sets it again once the
    // header is decided.
    const bool hasAttachment = numberOfFileInfo() > 0;
    // The bar is created before the table and would lie beneath it, which is why
    // viewDidLayoutSubviews raises it after each layout.
    m_cusNavigationBar = new CusNavigationBar(QString(), QStringLiteral("share_img"),
                                              m_pointData ? m_pointData->name() : QString(), hasAttachment, view());
    m_geocodesearch = std::make_unique<KRGeoCodeSearch>();
    m_geocodesearch->setDelegate(this);

    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setGeometry(view()->rect());
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    m_tableView->setTableFooterView(new QWidget);
    // Room for the 55-point bar the screens put at the bottom.
    m_tableView->setContentInset(QMarginsF(0, 0, 0, 55));
    m_tableView->setSeparatorInset(QMargins());
    m_tableView->show();

    // The rows come first and the header second. Both need the table to exist, and setupHeaderView
    // takes the header's size from the table's width.
    setupTableViewCellData();
    setupHeaderView();
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);

    // The blocks hold a guarded pointer, so a notice delivered after the screen is gone does
    // nothing.
    QPointer<BasicPoiDetailViewController> self(this);
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    center.observe<RefreshInterestPointHeaderNote>(this, [self](const RefreshInterestPointHeaderNote &note) {
        if (self)
            self->setupHeaderViewAfterBackImageGet(note.result);
    });
    center.observe<AttachmentDidChangeNote>(this, [self](const AttachmentDidChangeNote &note) {
        if (self)
            self->attachmentDidDeleteAction(note.point.get());
    });
}

void BasicPoiDetailViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    // The view has its final size only now: the header follows the table's width, and the
    // table its layout.
    if (m_tableView) {
        // Read before the adjustment, so a layout pass keeps the present choice of header or no
        // header and only recomputes the frames.
        const bool shown = m_tableView->tableHeaderView() != nullptr;
        viewsAdjustWithHasAttachment(shown);
        if (m_attachmentTopView) {
            const int width = m_tableView->width();
            if (m_attachmentTopView->width() != width) {
                // The header keeps a ratio of five to four: a table 375 wide gets a header 300
                // high. It is handed to the table again after resizing, but only if it was shown,
                // so that a hidden header does not come back through a layout pass.
                m_attachmentTopView->resize(width, width * 4 / 5);
                if (shown)
                    m_tableView->setTableHeaderView(m_attachmentTopView);
            }
        }
    }
    layoutBottomBars();
    if (m_cusNavigationBar)
        m_cusNavigationBar->raise();
}

// Gives this screen only while it stands in a navigation stack, otherwise null, so callers must
// check the result before pushing from it.
platform::ViewController *BasicPoiDetailViewController::pushTarget()
{
    return navigationController() ? this : nullptr;
}

// ---- rows

void BasicPoiDetailViewController::setupTableViewCellData()
{
    // The row list and the two remembered models are dropped together, so neither can point to a
    // row that is no longer in the table. Without a point the table is reloaded empty.
    m_cellDataArray.clear();
    m_addressCellData.reset();
    m_descriptionCellData.reset();
    if (!m_pointData) {
        if (m_tableView)
            m_tableView->reloadData();
        return;
    }
    QPointer<BasicPoiDetailViewController> self(this);
    QList<Row> section;

    // The order of the rows is fixed: title 0, time 1, address 2, description 3, telephone 4.
    // heightForRowAtIndexPath, cellForRowAtIndexPath and didSelectRowAtIndexPath go by these
    // numbers, so a row inserted in between means changing all three.
    auto title = std::make_shared<InterestPointTitleCellData>();
    title->configBlock = [self](InterestPointTitleCellData &data) {
        if (!self || !self->m_pointData)
            return;
        data.icon = Icons::imageForName(QStringLiteral("interestPoint-%1").arg(self->m_pointData->pointType()), 36);
        data.title = self->m_pointData->name();
    };
    title->didClickLinkBlock = [self](InterestPointTitleCellData &, const QString &link) {
        if (self)
            self->openTitleLink(link);
    };
    section.append(Row{nullptr, title});

    AKTableViewCellDataPtr time = fieldRow(QStringLiteral("interest_poi_time"));
    time->configBlock = [self](AKTableViewCellData &data) {
        if (self && self->m_pointData)
            data.titleText = text("采集于%@").replace(QStringLiteral("%@"),
                                                    DateUtility::timeDateFormatter(self->m_pointData->recordTime(), 19));
    };
    section.append(Row{time, nullptr});

    // Kept as a member so that the geocoding answer can find this row by its model and reload it
    // alone.
    m_addressCellData = fieldRow(QStringLiteral("interest_poi_address_nor"));
    m_addressCellData->configBlock = [self](AKTableViewCellData &data) {
        if (self && self->m_pointData)
            data.titleText = PointDetailTexts::addressRowText(*self->m_pointData,
                                                              int(SettingManager::defaultManager().jingweduFormat()));
    };
    section.append(Row{m_addressCellData, nullptr});

    m_descriptionCellData = fieldRow(QString());
    m_descriptionCellData->configBlock = [self](AKTableViewCellData &data) {
        if (self && self->m_pointData)
            data.titleText = self->m_pointData->descriptionStr();
    };
    section.append(Row{m_descriptionCellData, nullptr});

    AKTableViewCellDataPtr phone = fieldRow(QStringLiteral("interest_poi_phone"));
    phone->configBlock = [self](AKTableViewCellData &data) {
        if (self && self->m_pointData)
            data.titleText = self->m_pointData->phoneNum();
    };
    section.append(Row{phone, nullptr});

    m_cellDataArray.append(section);
    if (m_tableView)
        m_tableView->reloadData();
}

int BasicPoiDetailViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    // QList::value gives an empty list for a section that does not exist, so the count is 0 there
    // instead of an access out of range.
    return int(m_cellDataArray.value(section).size());
}

platform::TableViewCell *BasicPoiDetailViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                             const platform::IndexPath &indexPath)
{
    const Row row = m_cellDataArray.value(indexPath.section).value(indexPath.row);
    if (row.title) {
        InterestPointTitleTableViewCell *cell = InterestPointTitleTableViewCell::cellWithTableView(tableView);
        cell->setCellData(row.title);
        return cell;
    }
    // The description row also has a model in row.data, so this test must come before the general
    // one, or the row would lose its folding label and button.
    if (indexPath.section == 0 && indexPath.row == 3)
        return descriptionCellWithIndexPath(tableView, indexPath);
    if (row.data)
        return row.data->cellForDataInTableView(tableView);
    return new platform::TableViewCell(platform::TableViewCell::Style::Default, QString());
}

double BasicPoiDetailViewController::descriptionHeight() const
{
    if (!m_descriptionCellData)
        return 0;
    return AKTableViewCellData::heightForCellData(*m_descriptionCellData);
}

// Must agree with what the cells draw. Rows without content get height 0 instead of being left
// out, which keeps the row numbers fixed when the address, description or telephone is empty.
double BasicPoiDetailViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    const Row row = m_cellDataArray.value(indexPath.section).value(indexPath.row);
    if (row.title) {
        // The height is asked before the cell is made: measure the filled model.
        if (row.title->configBlock)
            row.title->configBlock(*row.title);
        row.title->updateFrame(view()->width());
        return row.title->cellHeight();
    }
    if (indexPath.section == 0 && row.data) {
        // Fill the text first, so the height is that of the text shown.
        row.data->updateCellData();
        switch (indexPath.row) {
        case 2:
            return row.data->titleText.isEmpty() ? 0 : AKTableViewCellData::heightForCellData(*row.data);
        case 3: {
            if (row.data->titleText.isEmpty())
                return 0;
            // The 10 points are the space around the label, 5 of them above it. Folded, a text 200
            // high gives min(210, 80) = 80, which holds the 70-point label; unfolded the row takes
            // 210. A text 40 high gives 50 either way.
            const double h = descriptionHeight() + 10;
            return m_desIsOpen ? h : qMin(h, kFoldedRowHeight);
        }
        // Asks the point itself and not the row's text, so an empty number or a missing point
        // hides the row.
        case 4:
            return m_pointData && !m_pointData->phoneNum().isEmpty() ? 50 : 0;
        default:
            break;
        }
    }
    return 50;
}

// Builds the folding cell on first use and refills it on each later one. The label, the button and
// the remembered m_openBtn are set anew every time, because a reused cell still carries the state
// of its last display.
platform::TableViewCell *BasicPoiDetailViewController::descriptionCellWithIndexPath(platform::TableView *tableView,
                                                                                    const platform::IndexPath &)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kDescriptionCell);
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kDescriptionCell);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        auto *label = new QLabel(cell->contentView());
        label->setObjectName(QString::number(kDescriptionLabelTag));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // QString::arg replaces the lowest number first, so the font size goes to %1 and the
        // colour to %2, although the colour is written first.
        label->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(PaletteRole::SecondaryText)));
        auto *button = new QToolButton(cell->contentView());
        button->setObjectName(QString::number(kDescriptionButtonTag));
        button->setAutoRaise(true);
        button->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
        QPointer<BasicPoiDetailViewController> self(this);
        connect(button, &QToolButton::clicked, this, [self] {
            if (self)
                self->descriptionOpenClick();
        });
    }
    auto *label = cell->contentView()->findChild<QLabel *>(QString::number(kDescriptionLabelTag));
    auto *button = cell->contentView()->findChild<QToolButton *>(QString::number(kDescriptionButtonTag));
    m_openBtn = button;
    // Fills the model's text before descriptionHeight measures it; the other way round, the label
    // would get the height of the previous text.
    m_descriptionCellData->updateCellData();
    const double h = descriptionHeight();
    const int width = view()->width() - 30;
    // The same folding rule as in heightForRowAtIndexPath, 10 points lower because the row adds
    // that space itself. Change the two together, or the text is cut off or leaves a gap.
    const double labelHeight = m_desIsOpen ? h : qMin(h, kFoldedLabelHeight);
    label->setGeometry(15, 5, width, int(std::ceil(labelHeight)));
    label->setText(m_descriptionCellData->titleText);
    const QImage image = Icons::image(IconId::Description, 24);
    button->setIcon(QIcon(QPixmap::fromImage(image.transformed(QTransform().rotate(m_openRotation)))));
    button->setIconSize(QSize(15, 15));
    button->setVisible(h > 60);
    // QRect::right and bottom name the last pixel inside, so 1 is added to reach the edge. In a
    // view 375 wide the label spans 15 to 360 and the button 353 to 368, half over the label's
    // edge; with a 70-point label it stands from 60 to 75.
    button->setGeometry(label->geometry().right() + 1 - 7, label->geometry().bottom() + 1 - 15, 15, 15);
    button->raise();
    return cell;
}

// Reached from the button and from a tap on the row. It changes only the state; the reload then
// asks for the new height and redraws the cell with the turned icon.
void BasicPoiDetailViewController::descriptionOpenClick()
{
    // Half a turn from where the button stands now.
    m_openRotation = std::fmod(m_openRotation + 180, 360);
    m_desIsOpen = !m_desIsOpen;
    if (m_tableView)
        m_tableView->reloadData();
}

void BasicPoiDetailViewController::didSelectRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    if (indexPath.section == 0 && indexPath.row == 3)
        descriptionOpenClick();
}

void BasicPoiDetailViewController::openTitleLink(const QString &link)
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation || link.isEmpty())
        return;
    navigation->pushViewController(QWebViewController::initWithUrl(link, PointDetailTexts::opensWithCredentials(link)), true);
}

// ---- attachments

quint64 BasicPoiDetailViewController::numberOfFileInfo() const
{
    // Counts the same files that getPointDataAllFileInfo lists: three pictures, a video and a
    // voice make 5.
    if (!m_pointData)
        return 0;
    return quint64(m_pointData->pictures().size()) + (m_pointData->vedioFileInfo() ? 1 : 0)
           + (m_pointData->voiceFileInfo() ? 1 : 0);
}

// The order is video, pictures, voice, and the browser's indexes refer to it. With a video, three
// pictures and a voice, the video is 0, the pictures are 1 to 3 and the voice is 4.
QList<KorvaFileInfoPtr> BasicPoiDetailViewController::getPointDataAllFileInfo() const
{
    QList<KorvaFileInfoPtr> files;
    if (!m_pointData)
        return files;
    if (m_pointData->vedioFileInfo())
        files.append(m_pointData->vedioFileInfo());
    files.append(m_pointData->pictures());
    if (m_pointData->voiceFileInfo())
        files.append(m_pointData->voiceFileInfo());
    return files;
}

// Decides whether the table has a header. A header view already marked hidden stays off; otherwise
// the view is made if needed, filled from the point and put in place when there are attachments.
// Each way out also calls viewsAdjustWithHasAttachment, so that bar and table match the choice.
void BasicPoiDetailViewController::setupHeaderView()
{
    if (!m_tableView)
        return;
    if (m_attachmentTopView && m_attachmentTopView->hiddenSelfOrNot()) {
        m_tableView->setTableHeaderView(nullptr);
        viewsAdjustWithHasAttachment(false);
        return;
    }
    if (!m_attachmentTopView) {
        const int width = m_tableView->width();
        m_attachmentTopView = new InterestAttachmentView(QRect(0, 0, width, width * 4 / 5));
        m_attachmentTopView->setDelegate(this);
    }
    if (InterestAttachmentView::getAttachmentCountWith(m_pointData.get()) == 0) {
        viewsAdjustWithHasAttachment(false);
        m_tableView->setTableHeaderView(nullptr);
        return;
    }
    m_attachmentTopView->viewSetupWithPointData(m_pointData);
    m_tableView->setTableHeaderView(nullptr);
    // The flag is read again because filling the view comes after the first check, and only a view
    // that is not hidden may become the header.
    if (!m_attachmentTopView->hiddenSelfOrNot()) {
        m_tableView->setTableHeaderView(m_attachmentTopView);
        viewsAdjustWithHasAttachment(true);
    } else {
        viewsAdjustWithHasAttachment(false);
    }
}

QWidget *BasicPoiDetailViewController::footerView()
{
    if (!m_footerView) {
        m_footerView = new QWidget;
        m_footerView->resize(m_tableView ? m_tableView->width() : view()->width(), 100);
    }
    return m_footerView;
}

// Takes the footer off, then sets it again at the table's current width. The widget itself is made
// once by footerView and used again.
void BasicPoiDetailViewController::setupFooterView()
{
    if (!m_tableView)
        return;
    QWidget *footer = footerView();
    footer->resize(m_tableView->width(), 100);
    m_tableView->setTableFooterView(nullptr);
    m_tableView->setTableFooterView(footer);
}

void BasicPoiDetailViewController::reloadData()
{
    setupFooterView();
    setupHeaderView();
    if (m_tableView)
        m_tableView->reloadData();
}

void BasicPoiDetailViewController::viewsAdjustWithHasAttachment(bool hasAttachment)
{
    if (!m_tableView)
        return;
    const QRect bounds = view()->rect();
    // Without a header the table gives up the top band of 27 points; with one it fills the whole
    // view and the header runs up behind the bar.
    QRect frame = hasAttachment ? bounds : QRect(0, int(kTopBand), bounds.width(), bounds.height() - int(kTopBand));
    if (m_cusNavigationBar)
        m_cusNavigationBar->setBackgroundColorWithHasAttachment(hasAttachment);
    if (m_type == Cloud)
        frame.translate(0, -20);
    m_tableView->setGeometry(frame);
    // Without a header the first row starts below the solid bar, not under it.
    const double top = hasAttachment ? 0 : CusNavigationBarHeight - frame.y();
    // Only the top is replaced; the bottom inset set in viewDidLoad must survive.
    QMarginsF inset = m_tableView->contentInset();
    inset.setTop(top);
    m_tableView->setContentInset(inset);
}

// Shows or drops the header as the notice reports. The hidden mark outlives this call, so after a
// false result setupHeaderView keeps the header off until a true one arrives.
void BasicPoiDetailViewController::setupHeaderViewAfterBackImageGet(bool result)
{
    if (!m_tableView || !m_attachmentTopView)
        return;
    if (result) {
        m_attachmentTopView->setHiddenSelfOrNot(false);
        m_tableView->setTableHeaderView(m_attachmentTopView);
        viewsAdjustWithHasAttachment(true);
    } else {
        m_attachmentTopView->setHiddenSelfOrNot(true);
        m_tableView->setTableHeaderView(nullptr);
        viewsAdjustWithHasAttachment(false);
    }
    m_tableView->reloadData();
}

void BasicPoiDetailViewController::attachmentDidDeleteAction(InterestPointData *point)
{
    if (point) {
        // Turns the bare pointer back into a shared owner. If no shared pointer owns the object,
        // lock gives null and the present point stays.
        if (InterestPointDataPtr shared = point->weak_from_this().lock())
            m_pointData = shared;
    }
    reloadData();
    // With the last attachment gone the header must go too, whatever reloadData set up before.
    if (m_pointData && !m_pointData->hasAttachments() && m_tableView) {
        viewsAdjustWithHasAttachment(false);
        m_tableView->setTableHeaderView(nullptr);
    }
}

void BasicPoiDetailViewController::interestAttachmentViewClick()
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation || !m_pointData)
        return;
    auto *browser = new InterestAttachmentBrowserViewController;
    // Index 0 is the video if the point has one, else the first picture, else the voice.
    browser->setCurrentIndex(0);
    browser->setIsLocalInterest(m_type == Local);
    browser->setFileInfoArrray(getPointDataAllFileInfo());
    browser->setPointData(m_pointData);
    navigation->pushViewController(browser, true);
}

// Voice and video go to their players, after a check that there is something to play; anything
// else opens in the browser. The position is looked up in the full file list and not taken from
// the index argument, because the browser gets that full list.
void BasicPoiDetailViewController::interestPointAttachmentPreviewDidSelectAttachment(InterestPointAttachmentPreview *,
                                                                                     const KorvaFileInfoPtr &file, int)
{
    if (!file)
        return;
    if (file->fileType() == LocalFileManager::Voice) {
        const QString path = file->localExistFilePath();
        if (path.isEmpty() || PointMediaPlayback::getAudioDurationAtPath(path) <= 0)
            ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("语音无法播放")));
        else
            MediaRoutes::shared().openVoicePlayback(this, path);
        return;
    }
    if (file->fileType() == LocalFileManager::Video) {
        const QUrl url = file->localOrCloudVideoURL();
        if (url.isEmpty()) {
            ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("视频无法播放")));
            return;
        }
        // Only a KorvaFileDto can name a first picture; for other kinds of file the cast gives
        // null and 0 is passed.
        const auto *dto = dynamic_cast<const KorvaFileDto *>(file.get());
        MediaRoutes::shared().presentVideoPlayer(this, url, QImage(), dto ? dto->firstPicId() : 0);
        return;
    }
    platform::NavigationController *navigation = navigationController();
    const QList<KorvaFileInfoPtr> files = getPointDataAllFileInfo();
    const qsizetype at = files.indexOf(file);
    if (!navigation || at < 0)
        return;
    auto *browser = new InterestAttachmentBrowserViewController;
    browser->setIsLocalInterest(m_type == Local);
    browser->setFileInfoArrray(files);
    browser->setPointData(m_pointData);
    browser->setCurrentIndex(quint64(at));
    navigation->pushViewController(browser, true);
}

// ---- address

void BasicPoiDetailViewController::startReverseGeocoding()
{
    // Before viewDidLoad there is no geocoder, so an early call ends here without a request.
    if (!m_pointData || !m_geocodesearch)
        return;
    KRReverseGeoCodeOption option;
    const QGeoCoordinate c = m_pointData->coordinate();
    option.reverseGeoPoint = platform::LocationCoordinate2D{c.latitude(), c.longitude()};
    m_geocodesearch->reverseGeoCode(option);
}

void BasicPoiDetailViewController::onGetReverseGeoCodeResult(KRGeoCodeSearch *, const KRReverseGeoCodeResultPtr &result,
                                                             const std::optional<KRError> &error)
{
    if (error || !result || !m_pointData)
        return;
    QString address;
    const KRAddressComponentPtr detail = result->addressDetail;
    // Built from its parts only when street and number are both there; otherwise the service's own
    // address line is used. isNull is true for a string never set, so an empty but set one still
    // counts as present.
    if (detail && !detail->streetName.isNull() && !detail->streetNumberString.isNull())
        address = detail->city + detail->district + detail->streetName + detail->streetNumberString;
    else
        address = result->address;
    m_pointData->setLocationInfo(address); // in memory only
    for (int row = 0; row < m_cellDataArray.value(0).size(); ++row) {
        // Searched by model and not by number, so that just the address row is redrawn. Its height
        // is asked again as well, since the row may have been at height 0 while the address was
        // empty.
        if (m_cellDataArray.at(0).at(row).data == m_addressCellData && m_tableView) {
            m_tableView->reloadRowsAtIndexPaths({platform::IndexPath{0, row}});
            break;
        }
    }
}

void BasicPoiDetailViewController::mapItemTapped()
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation || !pointData())
        return;
    auto *map = new MapViewController;
    map->setTitle(pointData()->name());
    map->setPointData(pointData());
    navigation->pushViewController(map, true);
}

void BasicPoiDetailViewController::destinationItemTapped()
{
    if (const InterestPointDataPtr point = pointData()) {
        const QGeoCoordinate c = point->coordinate();
        MapViewController::navigator()(platform::LocationCoordinate2D{c.latitude(), c.longitude()});
    }
}

void BasicPoiDetailViewController::pushLocationAlarm()
{
    const InterestPointDataPtr point = pointData();
    if (!navigationController() || !point)
        return;
    const QGeoCoordinate c = point->coordinate();
    // The address passed on is the one the point holds now, including one that reverse geocoding
    // has filled in.
    ToolboxRoutes::shared().openLocationAlarmEditor(this, {c.latitude(), c.longitude()}, point->name(), point->locationInfo());
}

void BasicPoiDetailViewController::shareInterestPoint()
{
    PointShareSheet::present(this, pointData());
}
