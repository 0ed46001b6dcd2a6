/*
 * Declares the local point search screen, which acts as data source and delegate of its own table
 * and as delegate of the type selector. The keyword, the type and the found points form its state,
 * and the accessors expose them read-only.
 */
#pragma once

#include "Controls/Search/AKSearchBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Screens/Types/PointTypeSelectorView.h"

#include <QPointer>

// Asks the store for the user's local points whose name holds a keyword, narrowed to one
// point type or not; a found point opens its local detail.
class SearchLocalPointsViewController : public platform::ViewController,
                                        public platform::TableViewDataSource,
                                        public platform::TableViewDelegate,
                                        public PointTypeSelectorViewDelegate
{
    Q_OBJECT
public:
    explicit SearchLocalPointsViewController(QObject *parent = nullptr);
    ~SearchLocalPointsViewController() override;

    QString keyword() const { return m_keyword; }
    qint64 pointType() const { return m_pointType; }
    const InterestPointList &points() const { return m_points; }
    AKSearchBar *searchField() const { return m_searchField; }
    platform::TableView *tableView() const { return m_tableView; }
    PointTypeSelectorView *typeSelector() const { return m_typeSelector; }

    // The keyboard's search button: a non-empty text becomes the keyword and is searched.
    void searchBarSearchButtonClicked();
    // Repeats the search with the stored keyword and type. It does not test for an empty keyword;
    // its callers in this class do.
    void startSearch();
    void typeButtonTapped();
    void didSelectPointType(PointTypeSelectorView *selector, qint64 pointType) override;

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    // Rows have a fixed height of 44, whatever the point holds.
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 44; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void viewDidAppear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QString m_keyword;
    qint64 m_pointType = InterestPointData::kAllPointTypes;
    // Rows of the table are indexes into this list, so a change to it must be followed by a
    // reload.
    InterestPointList m_points;
    AKSearchBar *m_searchField = nullptr;
    // The table and the selector are widgets that can be deleted apart from this controller; the
    // guarded pointers then turn null and are tested before use.
    QPointer<platform::TableView> m_tableView;
    QPointer<PointTypeSelectorView> m_typeSelector;
    // Set by the first appearance and never reset, which keeps the keyboard from coming up again
    // on return.
    bool m_appeared = false;
};
