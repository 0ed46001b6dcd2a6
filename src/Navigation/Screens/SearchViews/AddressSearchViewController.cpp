/*
 * Puts a search field in the navigation bar with a result list below it, and passes the place
 * picked there on to its own delegate. Focus in the field, seen through an event filter, brings up
 * the cancel button and a tap recognizer that ends the editing; the return key sends the text to
 * the list. Cancelling resets field, list and button together.
 */
#include "Navigation/Screens/SearchViews/AddressSearchViewController.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"

#include <QEvent>
#include <QLineEdit>

AddressSearchViewController::AddressSearchViewController(QObject *parent) : platform::ViewController(parent) {}

AddressSearchViewController::~AddressSearchViewController()
{
    // The field is created without a parent and is deleted here. The navigation item lets go of it
    // first, if it still shows this field, so that it isn't left pointing at a deleted widget.
    if (m_naviBar) {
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
    view()->setAutoFillBackground(true);
}

void AddressSearchViewController::setupNaviSearchBar()
{
    m_naviBar = new QLineEdit;
    m_naviBar->setObjectName(QStringLiteral("AddressSearchBar"));
    // The field takes the view's width less 100 but never goes below 100: a view 320 wide gives
    // 220, one 150 wide gives 100.
    m_naviBar->setGeometry(50, 10, qMax(100, view()->width() - 100), 30);
    m_naviBar->setFixedSize(m_naviBar->size());
    m_naviBar->setPlaceholderText(KRLocalizedString(QStringLiteral("search")));
    m_naviBar->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; border-radius: 5px;"
                                            " padding: 0 6px; color: black; }"));
    m_naviBar->installEventFilter(this);
    connect(m_naviBar, &QLineEdit::returnPressed, this, [this] { searchBarSearchButtonClicked(); });
    navigationItem()->setTitleView(m_naviBar);
}

void AddressSearchViewController::viewDidLayoutSubviews()
{
    if (m_naviBar)
        m_naviBar->setFixedSize(qMax(100, view()->width() - 100), 30);
    // Tests the member instead of calling addressSearchView(), which would build the list during a
    // layout pass.
    if (m_addressSearchView)
        m_addressSearchView->setGeometry(0, 64, view()->width(), qMax(0, view()->height() - 64));
}

bool AddressSearchViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == m_naviBar)
        searchBarTextDidBeginEditing();
    // The event is passed on rather than consumed, so the field still takes the focus as usual.
    return platform::ViewController::eventFilter(watched, event);
}

AddressSearchView *AddressSearchViewController::addressSearchView()
{
    if (!m_addressSearchView) {
        // The list starts 64 below the top and its height stops at zero: a view 568 high leaves
        // 504, one 50 high leaves 0.
        const QRect frame(0, 64, view()->width(), qMax(0, view()->height() - 64));
        m_addressSearchView = new AddressSearchView(frame, platform::TableView::Style::Grouped, view());
        m_addressSearchView->setBaseViewController(this);
        m_addressSearchView->setDelegate(this);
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
    // Focus can return while the button is still up; the one in place is then kept.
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
    // While m_tap is set, another focus event adds no second recognizer.
    if (m_tap)
        return;
    m_tap = new platform::TapGestureRecognizer(view());
    QPointer<AddressSearchViewController> self(this);
    m_tap->setAction([self](platform::GestureRecognizer &recognizer) {
        if (self && self->m_naviBar)
            self->m_naviBar->clearFocus();
        // Deletion is deferred because the recognizer is still running this very action.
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
    // Builds the list if no search has run yet.
    addressSearchView()->cancelSearch();
    if (m_naviBar)
        m_naviBar->clearFocus();
    showCancelButton(false);
}

void AddressSearchViewController::withSelectedPlace(AddressSearchView *, const PlaceInfo &place)
{
    // The pop comes before the delegate call, and m_delegate is read after it, so this controller
    // must outlive popViewController(). Without a navigation controller the delegate is still
    // told.
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
    if (m_delegate)
        m_delegate->withSelectedPlace(this, place);
}
