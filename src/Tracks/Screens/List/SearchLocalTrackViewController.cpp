/*
 * Searches the names and notes of the locally stored tracks and lists the matches. The search bar
 * reports to startToSearch, and searchKey filters the track list, reloads the table and updates
 * the "no result" label. The table then asks this controller for rows, and a tap pushes the
 * track's detail page. The track list is read from the store once, at the first search, and kept
 * for the life of the controller.
 */
#include "Tracks/Screens/List/SearchLocalTrackViewController.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Screens/List/NewTrackCell.h"
#include "Tracks/Kit/List/TrackListLinks.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLabel>
#include <QLineEdit>

#include <limits>

namespace {
const QString kSearchCellId = QStringLiteral("cellIdentifier");
}

SearchLocalTrackViewController::SearchLocalTrackViewController(QObject *parent) : platform::ViewController(parent) {}

SearchLocalTrackViewController::~SearchLocalTrackViewController()
{
    // Takes the controller out of both views so that neither calls into it once it is gone. They
    // are null if the view was never loaded.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
    if (m_naviBar)
        m_naviBar->setDelegate(nullptr);
}

void SearchLocalTrackViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    m_naviBar = new SearchNaviBar(QRect(0, 0, view()->width(), 64), view());
    m_naviBar->setHideMenuButton(true);
    m_naviBar->setPlaceHolder(KRLocalizedString(QStringLiteral("搜索本地轨迹")));
    m_naviBar->setDelegate(this);
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Background));
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    m_resultInfoLabel = new QLabel(KRLocalizedString(QStringLiteral("no_result")), m_tableView);
    m_resultInfoLabel->setAlignment(Qt::AlignCenter);
    m_resultInfoLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Figure)).arg(Palette::css(PaletteRole::TextMid)));
    m_resultInfoLabel->hide();
    // Placed by hand here, now that the bar, table and label all exist.
    viewDidLayoutSubviews();
}

void SearchLocalTrackViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // The page brings its own search bar, so the navigation bar is hidden each time it appears,
    // also on the way back from a detail page that had it shown.
    if (platform::NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    if (m_naviBar && m_naviBar->textField())
        m_naviBar->textField()->setFocus();
}

void SearchLocalTrackViewController::viewDidLayoutSubviews()
{
    if (!m_tableView)
        return;
    m_naviBar->setGeometry(0, 0, view()->width(), 64);
    m_tableView->setGeometry(0, 64, view()->width(), qMax(0, view()->height() - 64));
    // The label is a child of the table, so 100 counts from the table's top, which is 164 in the
    // view.
    m_resultInfoLabel->setGeometry(0, 100, m_tableView->width(), 20);
}

const QList<KorvaTrackInfoPtr> &SearchLocalTrackViewController::allLocalTracks()
{
    if (!m_loaded) {
        // Set before the read, so an empty or failed read also counts as loaded and is not tried
        // again.
        m_loaded = true;
        if (auto store = TrackDataManager::manager())
            m_allLocalTracks = store->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkTrack,
                                                                  {0, std::numeric_limits<qint64>::max()})
                                   .value_or(QList<KorvaTrackInfoPtr>());
    }
    return m_allLocalTracks;
}

// Plain substring match that ignores case: "lake" finds "West Lake loop". An empty key has to be
// ruled out, since contains() would find it in every text.
bool SearchLocalTrackViewController::isContainKey(const QString &key, const QString &text)
{
    if (key.isEmpty() || text.trimmed().isEmpty())
        return false;
    return text.toLower().contains(key.toLower());
}

void SearchLocalTrackViewController::searchKey(const QString &key)
{
    m_items.clear();
    // Keeps the "no result" label hidden until a first search has run. A search with an empty key
    // matches nothing, so it clears the table and shows the label.
    m_searched = true;
    for (const KorvaTrackInfoPtr &track : allLocalTracks()) {
        if (isContainKey(key, track->trackName()) || isContainKey(key, track->trackPs()))
            m_items.append(track);
    }
    if (m_tableView)
        m_tableView->reloadData();
    updateResult();
}

void SearchLocalTrackViewController::updateResult()
{
    if (m_resultInfoLabel)
        m_resultInfoLabel->setVisible(m_searched && m_items.isEmpty());
}

void SearchLocalTrackViewController::startToSearch(SearchNaviBar *, QLineEdit *textField)
{
    searchKey(textField ? textField->text() : QString());
}

void SearchLocalTrackViewController::cancelButtonClick(SearchNaviBar *, KRButton *)
{
    // Inside a navigation controller that controller is dismissed, which takes the whole stack
    // with it; otherwise the page dismisses itself. The cast gives both branches one type.
    platform::ViewController *presented = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    presented->dismissViewController(true);
}

int SearchLocalTrackViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_items.size());
}

platform::TableViewCell *SearchLocalTrackViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                const platform::IndexPath &indexPath)
{
    // The static cast holds because only NewTrackCell objects are created under this identifier.
    auto *cell = static_cast<NewTrackCell *>(tableView->dequeueReusableCellWithIdentifier(kSearchCellId));
    if (!cell) {
        cell = new NewTrackCell(kSearchCellId);
        // Comes before setTrackInfo, which reads the type while filling the row. A reused cell
        // keeps it.
        cell->setTrackCellType(0);
    }
    cell->setTrackInfo(m_items.at(indexPath.row));
    return cell;
}

double SearchLocalTrackViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    const KorvaTrackInfoPtr track = m_items.value(indexPath.row);
    // value() gives a null track for a row outside the list, and such a row gets the height 44.
    return track ? track->trackLayout()->cellHeight2() : 44;
}

void SearchLocalTrackViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // Done before the checks, so the row does not stay highlighted when no page can be opened.
    tableView->deselectRowAtIndexPath(indexPath, true);
    const KorvaTrackInfoPtr track = m_items.value(indexPath.row);
    auto store = TrackDataManager::manager();
    platform::NavigationController *navigation = navigationController();
    if (!track || !store || !navigation)
        return;
    // The factory may return null, and then nothing changes. Otherwise the navigation bar, hidden
    // for the search page, is brought back before the push so that the detail page has it.
    if (platform::ViewController *detail = TrackListLinks::makeTrackDetail()(store->trackDataForTrack(track))) {
        navigation->setNavigationBarHidden(false, false);
        navigation->pushViewController(detail, true);
    }
}
