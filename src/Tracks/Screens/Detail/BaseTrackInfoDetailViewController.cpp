/*
 * Builds the rows of a track's information table and serves them to the table as its data source
 * and delegate. reloadTrackData turns the track info into up to three sections: original author,
 * description and statistics. The table callbacks then look rows up by section and row, and a key
 * on the row model selects the summary panel or the description cell instead of a plain text row.
 * The open or closed state of the description is shared by the cell, the row height and the arrow
 * button, so a toggle reloads the table to bring them back in step.
 */
#include "Tracks/Screens/Detail/BaseTrackInfoDetailViewController.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Text/TextSizing.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/Kit/Detail/TrackDetailSubInfoView.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The title goes through localization here, so callers pass the source text; the detail is shown
// as given.
AKTableViewCellDataPtr row(const QString &title, const QString &detail)
{
    auto data = AKTableViewCellData::cellDataWithTitle(KRLocalizedString(title), detail, 1, 0);
    data->selectionStyle = 0;
    return data;
}

// The translated text is itself the format string, so each translation must keep exactly one
// floating-point placeholder such as %.2f.
QString formatPace(double minutesPerKilometre)
{
    return QString::asprintf(KRLocalizedString(QStringLiteral("%.2f分钟/公里")).toUtf8().constData(), minutesPerKilometre);
}

// Used as object names, so that a reused cell can find its label again.
constexpr int kDescriptionLabelTag = 101010;
constexpr int kDescriptionButtonTag = 102020;

} // namespace

BaseTrackInfoDetailViewController::BaseTrackInfoDetailViewController(QObject *parent) : KorvaViewController(parent) {}

// True only when an original author is recorded (a non-zero id) and is not the user who owns this
// record. A track without info gives false.
bool BaseTrackInfoDetailViewController::isNeedDisplayOriginCreater() const
{
    const KorvaTrackInfoPtr info = m_trackData ? m_trackData->trackInfo() : nullptr;
    return info && info->originCreaterId() != 0 && info->originCreaterId() != info->createrId();
}

void BaseTrackInfoDetailViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    auto *table = new platform::TableView(platform::TableView::Style::Grouped, view());
    table->setDataSource(this);
    table->setTableDelegate(this);
    table->setDelegate(this);
    setTableView(table);
}

void BaseTrackInfoDetailViewController::viewDidLayoutSubviews()
{
    if (tableView())
        tableView()->setGeometry(view()->rect());
}

void BaseTrackInfoDetailViewController::reloadTrackData()
{
    // The lists are emptied before the info is checked, so a missing track leaves a table with no
    // sections and not the rows of the previous track.
    m_trackOriginCreaterArr.clear();
    m_trackDescribeArr.clear();
    m_trackAltitudeArr.clear();
    m_cellDataArr.clear();
    const KorvaTrackInfoPtr info = m_trackData ? m_trackData->trackInfo() : nullptr;
    if (!info)
        return;
    if (isNeedDisplayOriginCreater()) {
        // With name "Li" and nickname "Fox" the row reads "Li(Fox)"; without a nickname it is just
        // the name. Passing both values to one arg call keeps a percent sign inside a name from
        // being taken as a placeholder.
        const QString name = info->originCreaterNickname().isEmpty()
                                 ? info->originCreaterName()
                                 : QStringLiteral("%1(%2)").arg(info->originCreaterName(), info->originCreaterNickname());
        m_trackOriginCreaterArr.append(row(QStringLiteral("原作者"), name));
    }
    // This row has no text of its own; its key makes the table callbacks supply the summary panel
    // and its height.
    auto summary = row(QString(), QString());
    summary->key = kSummaryKey;
    m_trackAltitudeArr.append(summary);
    const double total = info->totalTime(), moving = info->movingTime(), mileage = info->totalMileage();
    if (total > 0 && info->sourceType() != 1)
        m_trackAltitudeArr.append(row(QStringLiteral("全程耗时:"), DateUtility::getFormartTimeStringWith(qint64(total))));
    // Rest is the total time less the moving time: 3600 s in all with 3000 s moving gives 600 s.
    // The row is dropped when nothing is left over.
    if (total - moving > 0 && info->sourceType() != 1)
        m_trackAltitudeArr.append(row(QStringLiteral("休息时间:"), DateUtility::getFormartTimeStringWith(qint64(total - moving))));
    // The check on total also guards the division below.
    if (total > 0 && mileage != 0)
        m_trackAltitudeArr.append(row(QStringLiteral("全程均速:"), StringUtility::formatedStringFromSpeed(float(mileage / total))));
    if (info->maxSpeed() != 0)
        m_trackAltitudeArr.append(row(QStringLiteral("最快速度:"), StringUtility::formatedStringFromSpeed(float(info->maxSpeed()))));
    // Seconds per metre turned into minutes per kilometre: 3000 s over 10000 m is 3000 * 1000 /
    // (10000 * 60) = 5.00. A zero distance would divide by zero, and a zero moving time would give
    // a meaningless pace.
    if (mileage != 0 && moving != 0)
        m_trackAltitudeArr.append(row(QStringLiteral("平均配速:"), formatPace(moving * 1000 / (mileage * 60))));
    m_trackAltitudeArr.append(row(QStringLiteral("累计下降:"), StringUtility::formatedStringFromMeterDistance(float(info->totalClimbDown()))));
    m_trackAltitudeArr.append(row(QStringLiteral("最低海拔:"), StringUtility::formatedStringFromMeterDistance(info->minElevation())));
    m_trackAltitudeArr.append(row(QStringLiteral("轨迹点数:"), QString::number(info->pointNum())));
    // The heading is row 0 and the text row 1; didSelectRowAtIndexPath relies on this order to
    // toggle the text.
    if (!info->trackPs().isEmpty()) {
        m_trackDescribeArr.append(row(QStringLiteral("描述:"), QString()));
        auto text = AKTableViewCellData::cellDataWithTitle(info->trackPs(), QString(), 1, 0);
        text->key = kDescriptionKey;
        m_trackDescribeArr.append(text);
    }
    if (!m_trackOriginCreaterArr.isEmpty())
        m_cellDataArr.append(m_trackOriginCreaterArr);
    // The description section is added even when it is empty, while the author section is added
    // only when it has a row. This keeps the description at index 0 or 1, as isDescriptionSection
    // expects, and the statistics right after it.
    m_cellDataArr.append(m_trackDescribeArr);
    m_cellDataArr.append(m_trackAltitudeArr);
}

bool BaseTrackInfoDetailViewController::isDescriptionSection(int section) const
{
    return section == (m_trackOriginCreaterArr.isEmpty() ? 0 : 1);
}

int BaseTrackInfoDetailViewController::numberOfSectionsInTableView(platform::TableView *)
{
    return int(m_cellDataArr.size());
}

int BaseTrackInfoDetailViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    // An index outside the built sections has no rows, so a request made with an old index stays
    // harmless.
    return section >= 0 && section < m_cellDataArr.size() ? int(m_cellDataArr.at(section).size()) : 0;
}

// Font and width must match those of the label in descriptionCellWithIndexPath, or the text is cut
// off or leaves a gap. The 30 pixels are the label's margins of 15 on either side.
double BaseTrackInfoDetailViewController::descriptionHeight() const
{
    const KorvaTrackInfoPtr info = m_trackData ? m_trackData->trackInfo() : nullptr;
    if (!info || info->trackPs().isEmpty())
        return 0;
    QFont font = KitStyle::font(FontRole::Title);
    font.setPixelSize(KitStyle::fontSize(FontRole::Title));
    return TextSizing::heightWithFont(info->trackPs(), font, platform::kDefaultWindowSize.width() - 30);
}

platform::TableViewCell *BaseTrackInfoDetailViewController::addAltitudeCell(platform::TableView *tableView)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("AltitudeCellIdentifier"));
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, QStringLiteral("AltitudeCellIdentifier"));
        cell->setBackgroundColor(Qt::white);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        // The panel is created once per cell and belongs to its content view; a reused cell finds
        // it by type below and only refreshes its data.
        new TrackDetailSubInfoView(QRect(0, 0, platform::kDefaultWindowSize.width(), int(kSummaryHeight)), cell->contentView());
    }
    if (auto *panel = cell->contentView()->findChild<TrackDetailSubInfoView *>())
        panel->refreshTrackData(m_trackData ? m_trackData->trackInfo() : nullptr, true);
    return cell;
}

platform::TableViewCell *BaseTrackInfoDetailViewController::descriptionCellWithIndexPath(platform::TableView *tableView)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("descriptionCell"));
    QLabel *label = nullptr;
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, QStringLiteral("descriptionCell"));
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        label = new QLabel(cell->contentView());
        label->setObjectName(QString::number(kDescriptionLabelTag));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont font = KitStyle::font(FontRole::Title);
        font.setPixelSize(KitStyle::fontSize(FontRole::Title));
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::IconInkLight)));
    } else {
        label = cell->contentView()->findChild<QLabel *>(QString::number(kDescriptionLabelTag));
    }
    // One arrow button serves the page and follows the description cell. The guarded pointer turns
    // null if the button is destroyed along with its cell, and a new one is then made.
    if (!m_openBtn) {
        auto *button = new QPushButton(cell->contentView());
        button->setObjectName(QString::number(kDescriptionButtonTag));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        button->setIcon(QPixmap::fromImage(Icons::image(IconId::Description, 24)));
        connect(button, &QPushButton::clicked, this, &BaseTrackInfoDetailViewController::descriptionOpenClick);
        m_openBtn = button;
    } else if (m_openBtn->parentWidget() != cell->contentView()) {
        // Changing the parent hides a widget in Qt; the setVisible call below shows the button
        // again when it is needed.
        m_openBtn->setParent(cell->contentView());
    }
    const KorvaTrackInfoPtr info = m_trackData ? m_trackData->trackInfo() : nullptr;
    const double measured = descriptionHeight();
    // The closed limit of 70 goes with the limit of 80 in heightForRowAtIndexPath, which adds 10
    // pixels of vertical margin. Change the two together.
    const double height = m_desIsOpen ? measured : std::min(measured, 70.0);
    const int width = platform::kDefaultWindowSize.width() - 30;
    label->setGeometry(15, 5, width, int(std::ceil(height)));
    label->setText(info ? info->trackPs() : QString());
    m_openBtn->setVisible(measured > 60);
    // Sits on the lower right corner of the text, with its bottom level with the label's. For a
    // height of 70 its top is 5 + 70 - 15 = 60 and its bottom 75.
    m_openBtn->setGeometry(15 + width - 7, 5 + int(height) - 15, 15, 15);
    // The button overlaps the label by 7 pixels, so it has to lie above it.
    m_openBtn->raise();
    return cell;
}

platform::TableViewCell *BaseTrackInfoDetailViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                 const platform::IndexPath &indexPath)
{
    // QList::value returns an empty list or a null row for an index out of range, so an outdated
    // index path ends in a blank cell instead of a failed access.
    const AKTableViewCellDataPtr data = m_cellDataArr.value(indexPath.section).value(indexPath.row);
    if (!data)
        return new platform::TableViewCell;
    if (data->key == kSummaryKey)
        return addAltitudeCell(tableView);
    if (data->key == kDescriptionKey)
        return descriptionCellWithIndexPath(tableView);
    platform::TableViewCell *cell = data->cellForDataInTableView(tableView);
    // Section 0 is the author section only when that list has a row. The brand colour marks the
    // name as something that can be tapped.
    if (!m_trackOriginCreaterArr.isEmpty() && indexPath.section == 0 && cell->detailTextLabel())
        cell->detailTextLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::Brand)));
    return cell;
}

double BaseTrackInfoDetailViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    const AKTableViewCellDataPtr data = m_cellDataArr.value(indexPath.section).value(indexPath.row);
    if (data && data->key == kSummaryKey)
        return kSummaryHeight;
    if (data && data->key == kDescriptionKey) {
        // A text measured at 200 gives a row of 210 when open and 80 when closed; one measured at
        // 40 gives 50 in both states.
        const double height = descriptionHeight() + 10;
        return m_desIsOpen ? height : std::min(height, 80.0);
    }
    return 40;
}

double BaseTrackInfoDetailViewController::heightForHeaderInSection(platform::TableView *, int section)
{
    // An empty description section still exists in the table, so its header is shrunk to almost
    // nothing to leave no visible gap.
    if (isDescriptionSection(section) && m_trackDescribeArr.isEmpty())
        return 0.000001;
    return 20;
}

double BaseTrackInfoDetailViewController::heightForFooterInSection(platform::TableView *, int)
{
    return 0.0001;
}

void BaseTrackInfoDetailViewController::descriptionOpenClick()
{
    m_desIsOpen = !m_desIsOpen;
    if (m_openBtn) {
        // The arrow turns half a turn each time.
        const QImage image = Icons::image(IconId::Description, 24);
        m_openBtn->setIcon(QPixmap::fromImage(m_desIsOpen ? image.mirrored(false, true) : image));
    }
    // The reload makes the table ask again for the row height and the cell, and both read
    // m_desIsOpen.
    if (m_tableView)
        m_tableView->reloadData();
}

void BaseTrackInfoDetailViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const KorvaTrackInfoPtr info = m_trackData ? m_trackData->trackInfo() : nullptr;
    if (!info)
        return;
    // Without an author section, section 0 is the description, so the list is checked before the
    // index is trusted.
    if (!m_trackOriginCreaterArr.isEmpty() && indexPath.section == 0) {
        ProfileRoutes::shared().openUserHome(this, info->originCreaterId());
        return;
    }
    // Only the text row toggles; a tap on the heading in row 0 does nothing.
    if (isDescriptionSection(indexPath.section) && indexPath.row == 1)
        descriptionOpenClick();
}
