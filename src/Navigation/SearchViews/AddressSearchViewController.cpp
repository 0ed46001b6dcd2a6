/*
 * Runs a place search from a text field in the navigation bar and lists the answers below it.
 * Return in the field passes the text to AddressSearchView, which asks its SearchAssistObject and,
 * when the answer arrives, replaces its rows. A tapped row travels back through
 * AddressSearchViewDelegate to the controller, which leaves the screen and informs its own
 * delegate. Answers arrive later, so a serial number shared by search() and cancelSearch() decides
 * whether one is still wanted.
 */
#include "Navigation/SearchViews/AddressSearchViewController.h"

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Navigation/SearchViews/SearchViewImages.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

// ---- cell

PlaceInfoCell::PlaceInfoCell(QWidget *parent)
    : platform::TableViewCell(platform::TableViewCell::Style::Subtitle, kReuseIdentifier, parent)
{
}

void PlaceInfoCell::setPlaceInfo(const PlaceInfo &place)
{
    m_placeInfo = place;
    textLabel()->setText(place.name);
    detailTextLabel()->setText(place.district.isEmpty() ? place.city : place.city + place.district);
}

// ---- list

AddressSearchView::AddressSearchView(const QRect &frame, platform::TableView::Style style, QWidget *parent)
    : BaseSearchView(frame, style, parent)
{
    // search() and cancelSearch() use refreshControl() without a null check, so it is set up
    // before anything else.
    setupRefrshControl();
    tableView()->setRowHeight(kRowHeight);
    updateEmptyState();
}

AddressSearchView::~AddressSearchView() = default;

SearchAssistObject &AddressSearchView::assistObject()
{
    if (!m_assistObject)
        m_assistObject = std::make_unique<SearchAssistObject>();
    return *m_assistObject;
}

void AddressSearchView::startToSearchKey(const QString &text)
{
    // The text is kept because a pull to refresh searches for it again through updateData(),
    // without the loading overlay shown here.
    m_key = text;
    ViewProgress::startLoadingWithText(this, KRLocalizedString(QStringLiteral("正在搜索...")));
    search();
}

void AddressSearchView::updateData()
{
    search();
}

void AddressSearchView::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    updateData();
}

void AddressSearchView::search()
{
    // Each search takes a new number. If search 1 is still running when search 2 starts, the
    // answer to 1 finds 2 in m_searchSerial and is dropped, whatever the order of arrival.
    const quint64 serial = ++m_searchSerial;
    QPointer<AddressSearchView> self(this);
    assistObject().searchPlaceByKey(m_key, QString(),
                                    [self, serial](qint32 code, const QString &message,
                                                   const std::optional<QList<PlaceInfo>> &places) {
                                        // The view may be gone by the time the answer comes, so
                                        // the pointer is tested before the serial is read through
                                        // it. A dropped answer leaves the indicators alone, as
                                        // they now belong to the newer search.
                                        if (!self || serial != self->m_searchSerial)
                                            return;
                                        // Both indicators end before the code is looked at, so a
                                        // failure stops them too.
                                        self->refreshControl()->refreshControlDidFinishedLoading(self->tableView());
                                        ViewProgress::stopLoadingAnimated(self, false);
                                        if (code != 0) {
                                            ViewProgress::showMessage(self, message);
                                            return;
                                        }
                                        // Reached on success only, so the error return above keeps
                                        // the old rows. A missing list counts as an empty one.
                                        self->m_items = places.value_or(QList<PlaceInfo>());
                                        self->tableView()->reloadData();
                                        self->updateEmptyState();
                                    });
}

void AddressSearchView::cancelSearch()
{
    // Raised before the request is cancelled, so that an answer delivered during the cancelling is
    // already out of date. As that answer will be dropped, the indicators have to be stopped here.
    ++m_searchSerial;
    m_items.clear();
    m_key.clear();
    assistObject().cancelHttps();
    ViewProgress::stopLoadingAnimated(this, false);
    refreshControl()->refreshControlDidFinishedLoading(tableView());
    tableView()->reloadData();
    updateEmptyState();
}

void AddressSearchView::updateEmptyState()
{
    // The message needs a text and no rows. After cancelSearch() both are empty, so it is hidden;
    // a text without matches shows it.
    if (!m_items.isEmpty() || m_key.isEmpty()) {
        EmptyDataSetView::hideInView(tableView(), false);
        return;
    }
    EmptyDataSetView *empty = EmptyDataSetView::showInView(
        tableView(), SearchViewImages::imageNamed(QStringLiteral("search_team_no_result")),
        KRLocalizedString(QStringLiteral("未搜索到任何结果")));
    if (empty) {
        QFont font = empty->titleLabel()->font();
        font.setPixelSize(15);
        empty->titleLabel()->setFont(font);
        // Lets mouse events pass through the message to the table beneath, which keeps pull to
        // refresh within reach.
        empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

int AddressSearchView::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_items.size());
}

platform::TableViewCell *AddressSearchView::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                 const platform::IndexPath &indexPath)
{
    // The cast gives null when there is no cell to reuse, and also when the reused cell is of
    // another type; both lead to a new one.
    auto *cell = qobject_cast<PlaceInfoCell *>(tableView->dequeueReusableCellWithIdentifier(PlaceInfoCell::kReuseIdentifier));
    if (!cell)
        cell = new PlaceInfoCell;
    // value() gives a default place for a row past the end, whereas at() in
    // didSelectRowAtIndexPath() needs its range check.
    cell->setPlaceInfo(m_items.value(indexPath.row));
    return cell;
}

void AddressSearchView::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < m_items.size() && m_delegate)
        m_delegate->withSelectedPlace(this, m_items.at(indexPath.row));
}

// ---- screen

AddressSearchViewController::AddressSearchViewController(QObject *parent) : platform::ViewController(parent) {}

AddressSearchViewController::~AddressSearchViewController()
{
    if (m_naviBar) {
        // The navigation item must let go of the field before it is deleted, or it would keep a
        // dangling title view. m_naviBar turns null by itself if the field was destroyed
        // elsewhere.
        if (navigationItem()->titleView() == m_naviBar)
            navigationItem()->setTitleView(nullptr);
        delete m_naviBar.data();
    }
}

void AddressSearchViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setupNaviSearchBar();
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view()->setPalette(palette);
    // Without this Qt does not paint the palette's window colour behind a child widget.
    view()->setAutoFillBackground(true);
}

void AddressSearchViewController::setupNaviSearchBar()
{
    m_naviBar = new QLineEdit;
    m_naviBar->setObjectName(QStringLiteral("AddressSearchBar"));
    // Leaves 100 pixels beside the field but never makes it narrower than 100: a view 375 wide
    // gives 275, one 180 wide gives 100.
    m_naviBar->setGeometry(50, 10, qMax(100, view()->width() - 100), 30);
    m_naviBar->setFixedSize(m_naviBar->size());
    m_naviBar->setPlaceholderText(KRLocalizedString(QStringLiteral("search")));
    m_naviBar->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; border-radius: 5px;"
                                            " padding: 0 6px; color: black; }"));
    // QLineEdit has no signal for gaining focus, so eventFilter() watches for it.
    m_naviBar->installEventFilter(this);
    connect(m_naviBar, &QLineEdit::returnPressed, this, [this] { searchBarSearchButtonClicked(); });
    navigationItem()->setTitleView(m_naviBar);
}

void AddressSearchViewController::viewDidLayoutSubviews()
{
    if (m_naviBar)
        m_naviBar->setFixedSize(qMax(100, view()->width() - 100), 30);
    // The list starts 64 pixels down and takes the rest: a height of 667 gives 603, and one below
    // 64 gives 0 instead of a negative height.
    if (m_addressSearchView)
        m_addressSearchView->setGeometry(0, 64, view()->width(), qMax(0, view()->height() - 64));
}

bool AddressSearchViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_naviBar && event->type() == QEvent::FocusIn)
        searchBarTextDidBeginEditing();
    // The focus event is only observed; passing it on lets the field handle it as usual.
    return platform::ViewController::eventFilter(watched, event);
}

AddressSearchView *AddressSearchViewController::addressSearchView()
{
    if (!m_addressSearchView) {
        const QRect frame(0, 64, view()->width(), qMax(0, view()->height() - 64));
        m_addressSearchView = new AddressSearchView(frame, platform::TableView::Style::Grouped, view());
        m_addressSearchView->setBaseViewController(this);
        m_addressSearchView->setDelegate(this);
        // A child widget added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        m_addressSearchView->show();
    }
    return m_addressSearchView;
}

void AddressSearchViewController::showCancelButton(bool shown)
{
    if (!shown) {
        navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    // Focus can return many times before a cancel, so an existing button is kept.
    if (navigationItem()->rightBarButtonItem())
        return;
    QPointer<AddressSearchViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("取消")), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (self)
                self->searchBarCancelButtonClicked();
        }));
}

void AddressSearchViewController::searchBarTextDidBeginEditing()
{
    showCancelButton(true);
    // One recogniser at a time: m_tap becomes null once the recogniser is deleted, and the next
    // focus then makes a new one.
    if (m_tap)
        return;
    m_tap = new platform::TapGestureRecognizer(view());
    QPointer<AddressSearchViewController> self(this);
    m_tap->setAction([self](platform::GestureRecognizer &recognizer) {
        if (self && self->m_naviBar)
            self->m_naviBar->clearFocus();
        // Deletion is deferred because the recogniser is still running this very action.
        recognizer.deleteLater();
    });
}

void AddressSearchViewController::searchBarSearchButtonClicked()
{
    addressSearchView()->startToSearchKey(m_naviBar ? m_naviBar->text() : QString());
}

void AddressSearchViewController::searchBarCancelButtonClicked()
{
    if (m_naviBar)
        m_naviBar->clear();
    // Creates the list if no search has been made yet, so cancelling works from the first focus
    // on.
    addressSearchView()->cancelSearch();
    if (m_naviBar)
        m_naviBar->clearFocus();
    showCancelButton(false);
}

void AddressSearchViewController::withSelectedPlace(AddressSearchView *, const PlaceInfo &place)
{
    // The screen is popped before the delegate hears of the place, so a delegate that pushes
    // another screen does not have it removed by this pop.
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
    if (m_delegate)
        m_delegate->withSelectedPlace(this, place);
}
