/*
 * Shows lessons in tabs once their package is available, and until then reflects what the logic
 * object is doing. Loading the view starts the logic, and each state it reports puts up a
 * question, a progress view, a failure with retry, or finally the tabs. The switch view asks this
 * screen for titles and pages, and each page is a table that asks this same screen for its rows. A
 * tag on the table tells which tab is meant, so tags have to be set before a table is used. Titles
 * come from the application's resources, whereas the pages they open come from the package folder.
 */
#include "Feedback/Screens/Classroom/OutdoorStudyViewController.h"

#include "Controls/Cells/CellStyle.h"
#include "Controls/Containers/ViewTags.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"
#include "Feedback/Services/Classroom/OutdoorStudyPackage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {

using platform::keytext::text;

// A title list of the application's resources (":/plist/<name>.json"); missing: empty.
QStringList outdoorStudyTitles(const QString &name)
{
    QFile file(QStringLiteral(":/plist/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList titles;
    // Damaged JSON gives a null document whose array is empty, so the result is an empty list. An
    // entry that is not a string becomes an empty title and keeps its place, so the later rows
    // still match their page numbers.
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array())
        titles.append(value.toString());
    return titles;
}

} // namespace

OutdoorStudyViewController::OutdoorStudyViewController(QObject *parent)
    : KorvaViewController(parent)
    , m_logic(new OutdoorStudyLogic(HttpClientEngine::shareClientEngine(), this))
{
    setTitle(text("户外课堂"));
    // Connected before viewDidLoad calls start(), so the first state change already reaches this
    // screen.
    connect(m_logic, &OutdoorStudyLogic::stateChanged, this, &OutdoorStudyViewController::onStateChanged);
}

OutdoorStudyViewController::~OutdoorStudyViewController()
{
    // Leaving cancels the transfer; the pages the tables point at go with the view.
    m_logic->cancel();
    if (m_switchView) {
        // The switch view may outlive this destructor, so it must not keep pointers to this object
        // for its data or its events.
        m_switchView->setDataSouce(nullptr);
        m_switchView->setDelegate(nullptr);
    }
}

void OutdoorStudyViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    // Started last, because the state handlers place their overlays in the view.
    m_logic->start();
}

// Below the status and navigation bars, which overlay the top of the view.
QRectF OutdoorStudyViewController::switchViewFrame()
{
    const QRectF bounds(view()->rect());
    // Only the top edge moves: a view 568 high leaves 568 - 64 = 504 for the tabs.
    return bounds.adjusted(0, kTopBarsHeight, 0, 0);
}

void OutdoorStudyViewController::viewDidLayoutSubviews()
{
    // Before the package is ready there is no switch view to lay out; when it is created later it
    // takes the same frame.
    if (m_switchView)
        m_switchView->setGeometry(switchViewFrame().toRect());
}

// ---- states

void OutdoorStudyViewController::onStateChanged(OutdoorStudyLogic::State state)
{
    using State = OutdoorStudyLogic::State;
    switch (state) {
    case State::Showing:
        // A failure from an earlier attempt is removed first, so that it does not lie over the
        // tabs.
        hideFailure();
        setupDataAndView();
        break;
    case State::Asking:
        showMobileNetworkQuestion();
        break;
    case State::Querying:
        hideFailure();
        break;
    case State::Downloading:
        hideFailure();
        // The progress view follows the logic's current task; none may come back, hence the test.
        if (TaskProgressView *progress = TaskProgressView::showInView(view(), m_logic->downloadTask()))
            progress->setShowsFailure(false); // the screen says what failed, with its retry
        break;
    case State::Failed:
        showFailure(m_logic->failure());
        break;
    // These steps leave the screen as the previous state left it.
    case State::Checking:
    case State::Unpacking:
        break;
    }
}

void OutdoorStudyViewController::showMobileNetworkQuestion()
{
    // The answer may arrive after the screen has gone, so the callback checks a guarded pointer
    // first.
    QPointer<OutdoorStudyViewController> self(this);
    ViewControllerProgress::showMessageWithTitle(
        this, text("您当前不是在WiFi环境，要下载户外课堂数据吗"), QString(),
        [self](int index) {
            if (!self)
                return;
            // Index 1 is the second button, the one that downloads. Any other answer leaves the
            // screen, since without the package there is nothing to show.
            if (index == 1)
                self->m_logic->answerMobileNetwork(true);
            else
                self->leave();
        },
        text("取消"), text("下载"));
}

void OutdoorStudyViewController::showFailure(OutdoorStudyLogic::Failure failure)
{
    const QString message = OutdoorStudyLogic::failureText(failure);
    // The text appears twice on purpose: as a message, and in the view below that stays with the
    // retry button.
    ViewControllerProgress::showMessage(this, message);
    // Rather than an empty screen: a lost transfer or a missing network can be tried
    // again from here.
    EmptyDataSetView *empty = EmptyDataSetView::showInView(view(), Icons::image(IconId::Sad, 80), message);
    if (!empty)
        return;
    QPointer<OutdoorStudyViewController> self(this);
    // Retry runs the same start() as the first visit, so the network question can come up again.
    // The failure view is taken down by the states that follow, not by the button.
    empty->showActionButton(kRetryButtonName, text("重新加载"), [self] {
        if (self)
            self->m_logic->start();
    });
}

void OutdoorStudyViewController::hideFailure()
{
    EmptyDataSetView::hideInView(view(), false);
}

EmptyDataSetView *OutdoorStudyViewController::failureView()
{
    // Answers null while the view is not loaded, so that asking about a failure does not touch the
    // view.
    return isViewLoaded() ? EmptyDataSetView::setViewInView(view()) : nullptr;
}

void OutdoorStudyViewController::leave()
{
    // The transfer is stopped before the screen is popped. Both dialogs end here when the user
    // chooses to go.
    m_logic->cancel();
    customerPopBack();
}

bool OutdoorStudyViewController::navigationControllerShouldPopBack()
{
    // Outside a download the back button works at once.
    if (!isDownloading())
        return true;
    QPointer<OutdoorStudyViewController> self(this);
    ViewControllerProgress::showMessageWithTitle(
        this, text("确定要退出吗"), text("现在退出将取消户外课堂的下载"),
        [self](int index) {
            if (self && index == 1)
                self->leave();
        },
        text("取消"), text("确定"));
    // The pop is refused now because the answer comes later; if the user confirms, leave() does
    // the popping itself.
    return false;
}

// ---- tabs

void OutdoorStudyViewController::setupDataAndView()
{
    // Showing can be reported again after another start(); the existing tabs are then kept, with
    // their pages and selection.
    if (m_switchView)
        return;
    // Titles, data source and delegate are all in place before setup(), so whatever it asks about
    // tabs can be answered.
    m_tabTitles = outdoorStudyTitles(QStringLiteral("OutdoorStudyTitles"));
    m_switchView = new UISlideSwitchView(switchViewFrame(), view());
    m_switchView->setDataSouce(this);
    m_switchView->setDelegate(this);
    m_switchView->setup();
    m_switchView->setSelectedIndex(0);
    m_switchView->show();
}

quint64 OutdoorStudyViewController::numberOfTab(UISlideSwitchView *)
{
    return quint64(m_tabTitles.size());
}

QString OutdoorStudyViewController::titleOfTab(UISlideSwitchView *, quint64 index)
{
    // A tab outside the list gets an empty title.
    return m_tabTitles.value(qsizetype(index));
}

QWidget *OutdoorStudyViewController::indexOfTab(UISlideSwitchView *, quint64 index)
{
    return tableViewForIndex(index);
}

void OutdoorStudyViewController::didSelectedTab(UISlideSwitchView *, quint64 index)
{
    // Reloads the chosen page so that its rows are current. The page can be absent or of another
    // type, and then nothing happens.
    if (auto *table = qobject_cast<TableView *>(m_switchView ? m_switchView->viewAtIndex(index) : nullptr))
        table->reloadData();
}

TableView *OutdoorStudyViewController::tableViewForIndex(quint64 index)
{
    // An existing page is returned as it is; a new table is made only when the switch view has
    // none for this tab. This also covers calls that come before the switch view is stored.
    if (m_switchView)
        if (auto *table = qobject_cast<TableView *>(m_switchView->viewAtIndex(index)))
            return table;
    auto *table = new TableView(TableView::Style::Grouped);
    // The row callbacks find their tab through this tag: tab 2 is tagged base + 2, and subtracting
    // the base gives 2 again.
    ViewTags::setTag(table, UISlideSwitchView::kPageTagBase + int(index)); // known before it first loads
    table->setBackgroundColor(Palette::color(PaletteRole::Background));
    table->setDataSource(this);
    table->setTableDelegate(this);
    return table;
}

QStringList OutdoorStudyViewController::itemsAtIndex(quint64 index)
{
    // Tabs count from 0 and resources from 1, so tab 0 reads "Study1".
    const QString key = QStringLiteral("Study%1").arg(index + 1);
    auto cached = m_itemsDictionary.constFind(key);
    if (cached != m_itemsDictionary.constEnd())
        return *cached;
    const QStringList items = outdoorStudyTitles(key);
    // An empty result is stored too, so a missing resource is looked up only once.
    m_itemsDictionary.insert(key, items);
    return items;
}

QString OutdoorStudyViewController::itemStringAtIndex(quint64 index, qint64 row)
{
    // A row outside the list gives an empty string.
    return itemsAtIndex(index).value(qsizetype(row));
}

// ---- tables

namespace {

// The switch view tags each page with 10 + its tab.
quint64 outdoorStudyTabOf(const TableView *table)
{
    // Limited before the conversion to unsigned: a tag of 0 would give -10, which as a quint64
    // would be a huge tab number. Such a table counts as tab 0.
    return quint64(std::max(0, ViewTags::tag(table) - UISlideSwitchView::kPageTagBase));
}

} // namespace

int OutdoorStudyViewController::numberOfRowsInSection(TableView *tableView, int)
{
    return int(itemsAtIndex(outdoorStudyTabOf(tableView)).size());
}

TableViewCell *OutdoorStudyViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Accessory, font and colour are the same for every row and are set once at creation. The
    // title is set on each use, because a reused cell still carries another row's text.
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Value1, kCellIdentifier);
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        cell->textLabel()->setFont(TextSizing::systemFontOfSize(kTitleFontSize));
        CellStyle::setTextColor(cell->textLabel(), Palette::color(PaletteRole::TextDark));
    }
    cell->textLabel()->setText(itemStringAtIndex(outdoorStudyTabOf(tableView), indexPath.row));
    return cell;
}

double OutdoorStudyViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return kRowHeight;
}

double OutdoorStudyViewController::heightForHeaderInSection(TableView *, int)
{
    return kSectionHeaderHeight;
}

void OutdoorStudyViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The tab comes from the table that was tapped, not from the switch view's selection.
    openLesson(outdoorStudyTabOf(tableView), indexPath.row);
    tableView->deselectRowAtIndexPath(indexPath, true);
}

void OutdoorStudyViewController::openLesson(quint64 tab, qint64 row)
{
    // Tab and row are passed counting from 0. The resulting page is opened together with the
    // package folder, and its title is the one shown in the row.
    const QString path = OutdoorStudyLogic::pagePath(qint64(tab), row);
    auto *page = QWebViewController::initWithPackagePage(path, OutdoorStudyPackage::folderPath());
    page->setTitle(itemStringAtIndex(tab, row));
    pushViewController(page);
}
