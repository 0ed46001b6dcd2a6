#pragma once

#include "Controls/Lists/BaseSearchView.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewController.h"
#include "Tracks/Cloud/SearchAssistObject.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class AddressSearchView;
class AddressSearchViewController;
class QLineEdit;

// One suggested place: its name, and its city followed by its district when it has one.
class PlaceInfoCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("PlaceInfoCell");

    explicit PlaceInfoCell(QWidget *parent = nullptr);
    const PlaceInfo &placeInfo() const { return m_placeInfo; }
    void setPlaceInfo(const PlaceInfo &place);

private:
    PlaceInfo m_placeInfo;
};

class AddressSearchViewDelegate
{
public:
    virtual ~AddressSearchViewDelegate() = default;
    virtual void withSelectedPlace(AddressSearchView *view, const PlaceInfo &place) = 0;
};

// The suggested places for a text, nationwide, with pull to refresh. A failed search keeps
// the rows it had; an empty one says so while there is a text.
class AddressSearchView : public BaseSearchView
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 60;

    AddressSearchView(const QRect &frame, platform::TableView::Style style, QWidget *parent = nullptr);
    ~AddressSearchView() override;

    QString key() const { return m_key; }
    const QList<PlaceInfo> &items() const { return m_items; }
    AddressSearchViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(AddressSearchViewDelegate *delegate) { m_delegate = delegate; }
    SearchAssistObject &assistObject();

    void startToSearchKey(const QString &text);
    void cancelSearch();
    void updateData();
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;

    int numberOfSectionsInTableView(platform::TableView *) override { return 1; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return kRowHeight; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 0.01; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

private:
    void search();
    void updateEmptyState();

    QString m_key;
    AddressSearchViewDelegate *m_delegate = nullptr;
    QList<PlaceInfo> m_items;
    std::unique_ptr<SearchAssistObject> m_assistObject;
    // Only the answer to the newest search counts; a cancelled or replaced one is dropped.
    quint64 m_searchSerial = 0;
};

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
