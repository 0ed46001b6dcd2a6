/*
 * Filters the points of the whole folder tree in memory and shows the matches in a table. The
 * search bar calls startToSearch, which passes its text to searchKey; that rebuilds m_items,
 * reloads the table and replaces the "no result" label. The tree is walked once and the list kept
 * as long as the screen lives, so points added to the store later do not turn up in it. The table
 * callbacks read m_items alone, so a change to it must be followed by a reload.
 */
#include "Points/Screens/List/SearchLocalInterestPointViewController.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"

#include "Points/Screens/Detail/LocalPointDetailViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Screens/Cells/NewInterestPointCell.h"
#include "Points/Logic/List/LocalPointStoreActions.h"
#include "Points/Services/Store/KDInterestedPointManager.h"

#include <QLabel>
#include <QLineEdit>
#include <QSet>

namespace {
const QString kPointCellId = QStringLiteral("cellIdentifier-point");
}

SearchLocalInterestPointViewController::SearchLocalInterestPointViewController(QObject *parent)
    : platform::ViewController(parent)
{
}

SearchLocalInterestPointViewController::~SearchLocalInterestPointViewController()
{
    // The table can still exist while this object is being destroyed, so it is unhooked to keep it
    // from calling back into a dead data source or delegate.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void SearchLocalInterestPointViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    m_naviBar = new SearchNaviBar(QRect(0, 0, view()->width(), 64), view());
    m_naviBar->setHideMenuButton(true);
    m_naviBar->setMenuTitle(KRLocalizedString(QStringLiteral("track")));
    m_naviBar->setPlaceHolder(KRLocalizedString(QStringLiteral("名称、描述")));
    m_naviBar->setDelegate(this);
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Background));
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    // Both views exist now, so their frames are set at once instead of waiting for the next layout
    // pass.
    viewDidLayoutSubviews();
}

void SearchLocalInterestPointViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    if (platform::NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    if (m_naviBar && m_naviBar->textField())
        m_naviBar->textField()->setFocus();
}

void SearchLocalInterestPointViewController::viewDidLayoutSubviews()
{
    // Layout may run before viewDidLoad has built the views. The bar is created before the table,
    // so a table implies a bar.
    if (!m_tableView)
        return;
    m_naviBar->setGeometry(0, 0, view()->width(), 64);
    // A view lower than the bar would give a negative height; at 50 the result is 0 and not -14.
    m_tableView->setGeometry(0, 64, view()->width(), qMax(0, view()->height() - 64));
    if (m_resultInfoLabel)
        m_resultInfoLabel->setGeometry(0, 100, m_tableView->width(), 20);
}

const InterestPointList &SearchLocalInterestPointViewController::allInterestPoints()
{
    // A flag is used instead of testing for an empty list, so a tree without points is not walked
    // again at each search.
    if (m_gathered)
        return m_all;
    m_gathered = true;
    auto store = KDInterestedPointManager::sharedStore();
    if (!store)
        return m_all;
    QSet<QString> seen;
    // A std::function, because the lambda has to call itself by name, which a plain auto lambda
    // cannot do. The URLs already seen stop a folder from being read twice and the recursion from
    // running in circles.
    std::function<void(const KRDirectoryPtr &)> walk = [&](const KRDirectoryPtr &folder) {
        if (!folder || seen.contains(folder->representUrl()))
            return;
        seen.insert(folder->representUrl());
        for (const InterestPointDirectoryItem &item : LocalPointStoreActions::itemsInFolder(*store, folder)) {
            if (item.directory)
                walk(item.directory);
            else if (item.point)
                m_all.append(item.point);
        }
    };
    walk(store->interestPointTopDirectory());
    return m_all;
}

bool SearchLocalInterestPointViewController::isContainKey(const QString &key, const QString &text)
{
    // Qt finds an empty string in any text, so without this test an empty key would list every
    // point that has a name.
    if (key.isEmpty() || text.trimmed().isEmpty())
        return false;
    return text.toLower().contains(key.toLower());
}

void SearchLocalInterestPointViewController::searchKey(const QString &key)
{
    m_items.clear();
    for (const InterestPointDataPtr &point : allInterestPoints()) {
        // Joined with ||, so a point that matches in both name and description is listed once.
        if (isContainKey(key, point->name()) || isContainKey(key, point->descriptionStr()))
            m_items.append(point);
    }
    if (m_tableView)
        m_tableView->reloadData();
    // The old label goes at each search, and the pointer is cleared with it because
    // viewDidLayoutSubviews tests it before use.
    delete m_resultInfoLabel;
    m_resultInfoLabel = nullptr;
    if (m_items.isEmpty() && m_tableView) {
        m_resultInfoLabel = new QLabel(KRLocalizedString(QStringLiteral("no_result")), m_tableView);
        m_resultInfoLabel->setAlignment(Qt::AlignCenter);
        // arg() fills the lowest number first, so the font size (%1) is passed before the colour
        // (%2), although the colour stands first in the text.
        m_resultInfoLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Figure)).arg(Palette::css(PaletteRole::TextMid)));
        m_resultInfoLabel->setGeometry(0, 100, m_tableView->width(), 20);
        m_resultInfoLabel->show();
    }
}

void SearchLocalInterestPointViewController::startToSearch(SearchNaviBar *, QLineEdit *textField)
{
    searchKey(textField ? textField->text() : QString());
}

void SearchLocalInterestPointViewController::cancelButtonClick(SearchNaviBar *, KRButton *)
{
    // When the screen sits in a navigation controller, that controller is what has to be
    // dismissed.
    platform::ViewController *presented = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    presented->dismissViewController(true);
}

int SearchLocalInterestPointViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_items.size());
}

platform::TableViewCell *SearchLocalInterestPointViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                        const platform::IndexPath &indexPath)
{
    return NewInterestPointCell::dequeueShowing(tableView, kPointCellId, 0, m_items.value(indexPath.row));
}

void SearchLocalInterestPointViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                     const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // value() gives a null point for a row outside the list, which the test below catches.
    const InterestPointDataPtr point = m_items.value(indexPath.row);
    platform::NavigationController *navigation = navigationController();
    if (!point || !navigation)
        return;
    auto *detail = new LocalPointDetailViewController;
    detail->setPointData(point);
    navigation->pushViewController(detail, true);
}
