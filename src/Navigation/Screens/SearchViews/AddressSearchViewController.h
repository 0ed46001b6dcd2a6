#pragma once

#include "Navigation/Screens/SearchViews/AddressSearchView.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ViewController.h"

#include <QPointer>

class AddressSearchViewController;
class QLineEdit;

class AddressSearchViewControllerDelegate
{
public:
    virtual ~AddressSearchViewControllerDelegate() = default;
    virtual void withSelectedPlace(AddressSearchViewController *screen, const PlaceInfo &place) = 0;
};

// A search bar in the navigation bar over the suggested places; picking one closes the screen
// and hands the place (BD-09, as suggested) to the delegate.
class AddressSearchViewController : public platform::ViewController, public AddressSearchViewDelegate
{
    Q_OBJECT
public:
    explicit AddressSearchViewController(QObject *parent = nullptr);
    ~AddressSearchViewController() override;

    AddressSearchViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(AddressSearchViewControllerDelegate *delegate) { m_delegate = delegate; }
    QLineEdit *naviBar() const { return m_naviBar; }
    // Made by the first search or cancel.
    AddressSearchView *addressSearchView();
    bool hasAddressSearchView() const { return m_addressSearchView != nullptr; }
    platform::TapGestureRecognizer *tap() const { return m_tap; }

    void searchBarTextDidBeginEditing();
    void searchBarSearchButtonClicked();
    void searchBarCancelButtonClicked();
    void withSelectedPlace(AddressSearchView *view, const PlaceInfo &place) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupNaviSearchBar();
    void showCancelButton(bool shown);

    AddressSearchViewControllerDelegate *m_delegate = nullptr;
    QPointer<QLineEdit> m_naviBar;
    QPointer<platform::TapGestureRecognizer> m_tap;
    QPointer<AddressSearchView> m_addressSearchView;
};
