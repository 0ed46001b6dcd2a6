#pragma once

#include "Controls/Search/SearchNaviBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Points/Services/Model/InterestPointData.h"

#include <QPointer>

class QLabel;

// Searches every local point the user sees, in every folder, by name and description, in
// memory; a found point opens its local detail. The screen dismisses itself.
class SearchLocalInterestPointViewController : public platform::ViewController,
                                               public SearchNaviBarDelegate,
                                               public platform::TableViewDataSource,
                                               public platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit SearchLocalInterestPointViewController(QObject *parent = nullptr);
    ~SearchLocalInterestPointViewController() override;

    SearchNaviBar *naviBar() const { return m_naviBar; }
    platform::TableView *tableView() const { return m_tableView; }
    const InterestPointList &items() const { return m_items; }
    QLabel *resultInfoLabel() const { return m_resultInfoLabel; }

    void searchKey(const QString &key);
    // Case does not matter; an empty or blank text never matches, nor does an empty key.
    static bool isContainKey(const QString &key, const QString &text);
    // Every point of the tree, depth first in the store's order (gathered on first use).
    const InterestPointList &allInterestPoints();

    void startToSearch(SearchNaviBar *bar, QLineEdit *textField) override;
    void cancelButtonClick(SearchNaviBar *bar, KRButton *button) override;

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 70; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 20; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    SearchNaviBar *m_naviBar = nullptr;
    QPointer<platform::TableView> m_tableView;
    InterestPointList m_items;
    InterestPointList m_all;
    bool m_gathered = false;
    QLabel *m_resultInfoLabel = nullptr;
};
