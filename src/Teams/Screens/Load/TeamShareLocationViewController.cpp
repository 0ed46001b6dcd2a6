/*
 * Lets the user choose between automatic upload periods and a custom time and distance, and sends
 * the choice to the server. The fields m_isAutoShare, m_shareTime and m_shareDistance hold the
 * pending choice; the rows read them through their config blocks, so a change is made in the
 * fields and followed by reloadTable. Custom values come back from a pushed choice screen through
 * didSelectedAtIndex. The team has to be set before the view loads, because viewDidLoad derives
 * the automatic state from the two periods. finishButtonClick sends the choice and writes it to
 * the shared team record after acceptance.
 */
#include "Teams/Screens/Load/TeamShareLocationViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"

#include <algorithm>

using platform::IndexPath;
using platform::TableView;

namespace {

constexpr double kShareRowHeight = 44;
constexpr double kShareAutoFooter = 15;
constexpr double kShareCustomFooter = 30;

using platform::keytext::text;

template <class T = AKTableViewCellData>
std::shared_ptr<T> shareRow(const QString &title, const QString &detail, qint64 style, qint64 accessory)
{
    auto row = AKTableViewCellData::cellDataWithTitle<T>(title, detail, style, accessory);
    // The row gets its own copies of the appearance objects, so the font changes here cannot reach
    // another holder of the originals.
    row->titleAppearence = row->titleAppearence->copy();
    row->titleAppearence->font = KitStyle::font(FontRole::Body);
    row->detailAppearence = row->detailAppearence->copy();
    row->detailAppearence->font = KitStyle::font(FontRole::Detail);
    return row;
}

} // namespace

TeamShareLocationViewController::TeamShareLocationViewController(QObject *parent) : KorvaViewController(parent)
{
}

TeamShareLocationViewController::~TeamShareLocationViewController()
{
    // The table holds plain pointers to this screen and may outlive it, so both are cleared. The
    // table may also be gone first, in which case the QPointer is null.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void TeamShareLocationViewController::setTeamInfo(const KorvaIMTeamInfoPtr &team)
{
    m_teamInfo = team;
    if (!team)
        return;
    // Negative periods become 0 before the unsigned conversion; -1 would otherwise turn into a
    // huge value. A null team leaves the former periods in place.
    m_shareTime = quint32(std::max(0, team->locationShareTimePeriod));
    m_shareDistance = quint32(std::max(0, team->locationShareDistancePeriod));
}

void TeamShareLocationViewController::setIsAutoShare(bool automatic)
{
    m_isAutoShare = automatic;
    // Switching to automatic overwrites a custom choice with 5 and 20. Switching back keeps these
    // two as the starting values for the custom rows.
    if (automatic) {
        m_shareTime = kAutoShareTime;
        m_shareDistance = kAutoShareDistance;
    }
}

TeamAssistObject &TeamShareLocationViewController::assistObject()
{
    // Created on first use and then kept, so a second press after a failure uses the same request
    // object.
    if (!m_assistObject)
        m_assistObject = std::make_shared<TeamAssistObject>();
    return *m_assistObject;
}

QByteArray TeamShareLocationViewController::modifyData() const
{
    if (!m_teamInfo)
        return {};
    // The record keeps its values until the server accepted the new ones.
    KorvaIMTeamInfo &team = *m_teamInfo;
    const qint32 time = team.locationShareTimePeriod;
    const qint32 distance = team.locationShareDistancePeriod;
    // The encoder reads a whole team record, so the pending values are put into the shared record
    // for the call and taken out again before returning. Custom values of 10 and 50 are encoded as
    // 10 and 50; automatic is encoded as 0 and 0 although the fields hold 5 and 20. Nothing may
    // return between the change and the restoring lines.
    team.locationShareTimePeriod = m_isAutoShare ? 0 : qint32(m_shareTime);
    team.locationShareDistancePeriod = m_isAutoShare ? 0 : qint32(m_shareDistance);
    const QByteArray data = TeamAssistObject::teamInfoData(team);
    team.locationShareTimePeriod = time;
    team.locationShareDistancePeriod = distance;
    return data;
}

// ---- set-up

void TeamShareLocationViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(text("队员位置分享设置"));
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    QPointer<TeamShareLocationViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("完成"), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->finishButtonClick();
        },
        this));
    // Two zeros are the stored form of automatic. A record with 0 and 50 stays custom, since one
    // period is set.
    if (m_shareTime == 0 && m_shareDistance == 0)
        setIsAutoShare(true);

    auto *table = new TableView(TableView::Style::Grouped, view());
    table->setObjectName(QStringLiteral("teamShareLocationTable"));
    table->setBackgroundColor(Palette::color(PaletteRole::Background));
    table->setTableFooterView(new QWidget);
    table->setDataSource(this);
    table->setTableDelegate(this);
    m_tableView = table;
    // The rows must exist before the reload below, because the cell and height methods dereference
    // them without a null check.
    setupRows();
    viewDidLayoutSubviews();
    reloadTable();
}

void TeamShareLocationViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    if (!m_tableView)
        return;
    // The table starts below the navigation bar and takes the rest: with a top of 64 in a view 700
    // high it is 636 high.
    const int top = NavigationBarConfit::contentRect(this).top();
    m_tableView->setGeometry(0, top, view()->width(), view()->height() - top);
}

void TeamShareLocationViewController::setupRows()
{
    QPointer<TeamShareLocationViewController> self(this);
    m_autoCellData = shareRow<AKSwitchCellData>(text("自动"), text("程序自动控制各个队员位置上传的频率"), 3, 0);
    m_autoCellData->selectionStyle = 0;
    // The blocks are stored in rows that other holders may keep, so they capture a guarded pointer
    // instead of this.
    m_autoCellData->configBlock = [self](AKTableViewCellData &row) {
        if (self)
            static_cast<AKSwitchCellData &>(row).on = self->m_isAutoShare;
    };
    m_autoCellData->valueChangedBlock = [self](AKSwitchCellData &row) {
        if (!self)
            return;
        // The reload after the change refreshes the two custom rows too: their values and their
        // disabled state depend on the switch.
        self->setIsAutoShare(row.on);
        self->reloadTable();
    };

    m_shareTimeCellData = shareRow(text("最短上传时间"), QString(), 1, 1);
    m_shareTimeCellData->height = kShareRowHeight;
    m_shareTimeCellData->configBlock = [self](AKTableViewCellData &row) {
        if (!self)
            return;
        row.detailText = self->m_miniTimes.titleForValue(self->m_shareTime);
        row.disabled = self->m_isAutoShare;
    };
    m_shareDistanceCellData = shareRow(text("最短上传距离"), QString(), 1, 1);
    m_shareDistanceCellData->height = kShareRowHeight;
    m_shareDistanceCellData->configBlock = [self](AKTableViewCellData &row) {
        if (!self)
            return;
        row.detailText = self->m_miniDistancs.titleForValue(self->m_shareDistance);
        row.disabled = self->m_isAutoShare;
    };
}

void TeamShareLocationViewController::reloadTable()
{
    if (m_tableView)
        m_tableView->reloadData();
}

// ---- the change

void TeamShareLocationViewController::finishButtonClick()
{
    if (!m_teamInfo)
        return;
    // The values are fixed at the press. What gets stored on acceptance is therefore what was
    // sent, even if the fields change while the request runs.
    const qint32 time = m_isAutoShare ? 0 : qint32(m_shareTime);
    const qint32 distance = m_isAutoShare ? 0 : qint32(m_shareDistance);
    ViewControllerProgress::startLoading(this);
    QPointer<TeamShareLocationViewController> self(this);
    const KorvaIMTeamInfoPtr team = m_teamInfo;
    const std::function<void()> success = m_modifySuccess;
    // The request object lives until the answer, so that an accepted change is stored even
    // when the screen went meanwhile.
    assistObject();
    const std::shared_ptr<TeamAssistObject> requester = m_assistObject;
    requester->modifyTeamInfoWithData(
        modifyData(), [self, team, time, distance, success, requester](qint32 code, const QString &message, const QByteArray &) {
            // The progress display ends for both outcomes, before the reply code is looked at.
            if (self) {
                ViewControllerProgress::stopLoading(self);
                ViewProgress::stopActivityIndicator(self->view());
            }
            if (code != TeamReplyCode::kDone) {
                // The screen keeps the user's choice, so that "完成" can be pressed again.
                if (self)
                    ViewControllerProgress::showMessage(self, message.isEmpty() ? text("网络异常") : message);
                return;
            }
            // The record is updated first, since saving, the recomputation and the observers of
            // the note all work after it and are meant to find the new periods. None of these
            // steps depends on the screen still existing.
            team->locationShareTimePeriod = time;
            team->locationShareDistancePeriod = distance;
            if (const auto contacts = ContactMananger::manager())
                contacts->saveTeamInfo(team);
            // The leader's own upload follows the new periods when the leader shares here.
            TeamBusinessHandler::sharedInstance().recomputeLocationShare();
            platform::NotificationCenter::defaultCenter().post(TeamInfoChangedNote{team});
            if (success)
                success();
            // The guarded pointer is tested again here, because the observers or the success
            // callback may have removed the screen.
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
        });
}

// ---- table

int TeamShareLocationViewController::numberOfRowsInSection(TableView *, int section)
{
    return section == 0 ? 1 : 2;
}

platform::TableViewCell *TeamShareLocationViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Section 0 has the switch row alone; section 1 has the time in row 0 and the distance in row
    // 1. openChoice and didSelectedAtIndex rely on the same order.
    AKTableViewCellDataPtr row = m_autoCellData;
    if (indexPath.section == 1)
        row = indexPath.row == 0 ? m_shareTimeCellData : m_shareDistanceCellData;
    return row->cellForDataInTableView(tableView);
}

QString TeamShareLocationViewController::titleForHeaderInSection(TableView *, int section)
{
    return section == 1 ? text("自定义队员位置上传") : QString();
}

QString TeamShareLocationViewController::titleForFooterInSection(TableView *, int section)
{
    // The note about both rules applies to custom periods, so it disappears with automatic. The
    // footer height stays at 30 either way, which keeps the table from changing its length.
    return section == 1 && !m_isAutoShare ? text("若开启，两个规则同时满足才会上传位置") : QString();
}

double TeamShareLocationViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 1)
        return kShareRowHeight;
    m_autoCellData->updateCellData();
    // 44 is the minimum; a taller measured height for the switch row with its detail text wins.
    return std::max(kShareRowHeight, AKTableViewCellData::heightForCellData(*m_autoCellData));
}

double TeamShareLocationViewController::heightForFooterInSection(TableView *, int section)
{
    return section == 0 ? kShareAutoFooter : kShareCustomFooter;
}

void TeamShareLocationViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Under automatic the custom rows do not open a choice. The selection was already removed
    // above, so no row stays highlighted.
    if (indexPath.section != 1 || m_isAutoShare)
        return;
    openChoice(indexPath);
}

void TeamShareLocationViewController::openChoice(const IndexPath &indexPath)
{
    const bool time = indexPath.row == 0;
    BroadcastSettingPList &list = time ? m_miniTimes : m_miniDistancs;
    auto *choice = new ChoiceViewController;
    choice->setTitle(time ? text("最短上传时间") : text("最短上传距离"));
    choice->setItems(list.titles());
    choice->setSelectedIndex(list.indexOfValue(time ? m_shareTime : m_shareDistance));
    // The path travels with the choice screen and returns in didSelectedAtIndex, where it tells
    // which of the two periods was chosen.
    choice->setIndexPath(indexPath);
    choice->setDelegate(this);
    // Without a navigation controller the new screen cannot be shown, so it is disposed of here.
    if (navigationController())
        navigationController()->pushViewController(choice, true);
    else
        choice->deleteLater();
}

void TeamShareLocationViewController::didSelectedAtIndex(ChoiceViewController *screen, quint64 index,
                                                         const std::optional<IndexPath> &indexPath)
{
    // Detaching the delegate means this choice screen reports no further selection here.
    if (screen)
        screen->setDelegate(nullptr);
    if (!indexPath || indexPath->section != 1)
        return;
    // The index is a position in the list, not a period, so it is translated through the same list
    // that supplied the titles. A negative result becomes 0 before the unsigned conversion.
    if (indexPath->row == 1)
        m_shareDistance = quint32(std::max<qint64>(0, m_miniDistancs.valueAtIndex(index)));
    else
        m_shareTime = quint32(std::max<qint64>(0, m_miniTimes.valueAtIndex(index)));
    reloadTable();
}
