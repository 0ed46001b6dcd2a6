/*
 * Runs a two-row form in which a track and its validity are picked, then turns both into one
 * TeamLeaderCommandData for the caller's block. A tap on a row goes through that row's
 * selectedBlock to a chooser, whose answer comes back to a setter that stores the value, updates
 * the row's detail text and reloads the table. Confirming reads the stored values, not the rows.
 * The callbacks hold the screen through QPointer, so an answer that arrives after the screen is
 * gone does nothing.
 */
#include "Teams/Screens/Command/SettingIssuingTrackViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Teams/Logic/Command/LeaderOrderLogic.h"
#include "Teams/Screens/Command/SettingEffectiveTimeViewController.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tracks/TracksRoutes.h"

#include <QLabel>
#include <QPointer>

namespace {

constexpr double kTrackIssuingRowHeight = 54;
constexpr double kTrackIssuingFooterHeight = 25;
// Taller than the 25 reported to the table as footer height; the label inside is 25 high, so the
// text stays within the reported part.
constexpr int kIssuingFooterViewHeight = 30;

AKTableViewCellDataPtr trackIssuingRow(const QString &title)
{
    auto row = AKTableViewCellData::cellDataWithTitle(title, QString(), 1, 1);
    row->height = kTrackIssuingRowHeight;
    return row;
}

} // namespace

// The returned widget has no parent, so the caller or the table it is given to must take
// ownership; the label is its child and is deleted with it. The text starts 15 from the left: a
// width of 320 leaves the label 305, and a width below 15 leaves it 0 instead of a negative size.
QWidget *makeIssuingFooterNote(const QString &text, int width)
{
    auto *footer = new QWidget;
    footer->resize(width, kIssuingFooterViewHeight);
    platform::setBackgroundColor(footer, Palette::color(PaletteRole::Paper));
    auto *label = new QLabel(text, footer);
    label->setFont(KitStyle::font(FontRole::Detail));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::SecondaryTextGrey)));
    label->setGeometry(15, 0, std::max(0, width - 15), int(kTrackIssuingFooterHeight));
    return footer;
}

SettingIssuingTrackViewController::SettingIssuingTrackViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
}

void SettingIssuingTrackViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    setTitle(KRLocalizedString(QStringLiteral("设定要发布的轨迹")));
    QPointer<SettingIssuingTrackViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("确定")), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (self)
                self->confirmBtnClick();
        }));
    // The rows must exist before setupViews, which ends with a reload that reads them.
    setupData();
    setupViews();
}

// Fills the detail texts from the current selection, because a track or time may have been set
// before the view loaded, when the setters had no rows to update.
void SettingIssuingTrackViewController::setupData()
{
    QPointer<SettingIssuingTrackViewController> self(this);
    m_selectTrackCellData = trackIssuingRow(KRLocalizedString(QStringLiteral("选择轨迹")));
    m_selectTrackCellData->detailText = m_selectedTrackInfo ? m_selectedTrackInfo->trackName() : QString();
    m_selectTrackCellData->selectedBlock = [self](platform::TableView *, const platform::IndexPath &) {
        if (self)
            self->chooseTrack();
    };
    m_timeCellData = trackIssuingRow(KRLocalizedString(QStringLiteral("生效时长")));
    m_timeCellData->detailText = m_selectedTimeData ? m_selectedTimeData->text : QString();
    m_timeCellData->selectedBlock = [self](platform::TableView *, const platform::IndexPath &) {
        if (self)
            self->chooseValidity();
    };
    // The list and the two members point to the same row objects, so a setter that changes a
    // member's text changes what the table shows after its next reload.
    m_cellDatas = {m_selectTrackCellData, m_timeCellData};
}

void SettingIssuingTrackViewController::setupViews()
{
    const QColor paper = Palette::color(PaletteRole::Paper);
    platform::setBackgroundColor(view(), paper);
    tableView()->setBackgroundColor(paper);
    tableView()->setTableFooterView(new QWidget);
    tableView()->reloadData();
}

// Before the view is loaded there is nothing to refresh; viewDidLoad does the first reload itself.
void SettingIssuingTrackViewController::reload()
{
    if (isViewLoaded())
        tableView()->reloadData();
}

// A null track clears the selection and the row's text, after which confirming asks for a track
// again.
void SettingIssuingTrackViewController::setSelectedTrackInfo(const KorvaTrackInfoPtr &track)
{
    m_selectedTrackInfo = track;
    if (m_selectTrackCellData)
        m_selectTrackCellData->detailText = track ? track->trackName() : QString();
    reload();
}

void SettingIssuingTrackViewController::setSelectedTimeData(const std::optional<EffectiveTimeData> &time)
{
    m_selectedTimeData = time;
    if (m_timeCellData)
        m_timeCellData->detailText = time ? time->text : QString();
    reload();
}

void SettingIssuingTrackViewController::chooseTrack()
{
    QPointer<SettingIssuingTrackViewController> self(this);
    TracksRoutes::shared().chooseTeamCommandTrack(this, [self](const QList<KorvaTrackInfoPtr> &tracks) {
        if (self)
            self->allTrackChoiceViewController(tracks);
    });
}

// Takes the first track of the answer and ignores the others. An answer that is empty, starts with
// null or starts with a track whose id is 0 leaves the earlier selection in place.
void SettingIssuingTrackViewController::allTrackChoiceViewController(const QList<KorvaTrackInfoPtr> &selectedTrackArray)
{
    if (selectedTrackArray.isEmpty() || !selectedTrackArray.first())
        return;
    const KorvaTrackInfoPtr track = selectedTrackArray.first();
    // Members load a published track from the cloud by its server id: a track that was never
    // backed up could never reach them.
    if (track->trackId() == 0) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("请先上传该轨迹")));
        return;
    }
    setSelectedTrackInfo(track);
}

void SettingIssuingTrackViewController::chooseValidity()
{
    // Created without a parent: the navigation controller receives it, and if there is none it is
    // deleted here so that it does not leak.
    auto *screen = new SettingEffectiveTimeViewController;
    screen->setTitle(m_timeCellData ? m_timeCellData->titleText : KRLocalizedString(QStringLiteral("生效时长")));
    // Hands over the present choice, which may be empty, so that the chooser can start from it.
    screen->setSelectedTimeData(m_selectedTimeData);
    QPointer<SettingIssuingTrackViewController> self(this);
    screen->setSelectedTimeBlock([self](SettingEffectiveTimeViewController *, const EffectiveTimeData &chosen) {
        if (self)
            self->setSelectedTimeData(chosen);
    });
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        screen->deleteLater();
}

// Checks the track first and the time second, so a form with neither filled in reports the missing
// track. Both checks come before the pointer and the optional are dereferenced below.
void SettingIssuingTrackViewController::confirmBtnClick()
{
    if (!m_selectedTrackInfo) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("请选择轨迹")));
        return;
    }
    if (!m_selectedTimeData) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("请设置生效时长")));
        return;
    }
    if (!m_confirmBlock)
        return;
    // The validity runs from the moment of confirming.
    const TeamLeaderCommandData item = LeaderOrderLogic::trackItem(m_selectedTrackInfo->trackId(), m_selectedTrackInfo->trackName(),
                                                                   m_selectedTimeData->time, platform::Clock::now());
    // Calls a copy, so the running function stays alive even if the block replaces m_confirmBlock
    // or causes this screen to be destroyed.
    const ConfirmBlock block = m_confirmBlock;
    block(this, item);
}

int SettingIssuingTrackViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_cellDatas.size());
}

platform::TableViewCell *SettingIssuingTrackViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                  const platform::IndexPath &indexPath)
{
    // value() gives a null row for an index outside the list, and the table then gets a blank cell
    // instead of a null pointer.
    const AKTableViewCellDataPtr row = m_cellDatas.value(indexPath.row);
    return row ? row->cellForDataInTableView(tableView) : new platform::TableViewCell;
}

double SettingIssuingTrackViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return kTrackIssuingRowHeight;
}

double SettingIssuingTrackViewController::heightForFooterInSection(platform::TableView *, int)
{
    return kTrackIssuingFooterHeight;
}

QWidget *SettingIssuingTrackViewController::viewForFooterInSection(platform::TableView *tableView, int)
{
    return makeIssuingFooterNote(KRLocalizedString(QStringLiteral("生效时长耗尽后，发布的轨迹将自动从地图上消失")), tableView->width());
}

void SettingIssuingTrackViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                const platform::IndexPath &indexPath)
{
    // Deselects before running the block, so the highlight does not depend on what the block does,
    // such as pushing another screen.
    tableView->deselectRowAtIndexPath(indexPath, true);
    const AKTableViewCellDataPtr row = m_cellDatas.value(indexPath.row);
    if (row && row->selectedBlock)
        row->selectedBlock(tableView, indexPath);
}
