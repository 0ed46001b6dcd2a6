/*
 * Keeps a table of point types together with the list behind it and one checked position.
 * setPointData fills the list and the position, the table reads both through the overridden data
 * source methods, and a tap changes the position. The getters expose this state without a way to
 * alter it.
 */
#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/TableView.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Model/PointScreenNotes.h"

#include <QPointer>

// The type list the point editor pushes to set one point's type. A choice is posted as a
// HasSelectTypeNote and the screen leaves; going back posts nothing.
class PointTypeSelectViewController : public KorvaViewController,
                                      public platform::TableViewDataSource,
                                      public platform::TableViewDelegate
{
    Q_OBJECT
public:
    struct Item
    {
        // The type id that is compared with the point's type and posted on a choice.
        quint64 menuId = 0;
        QString title;
        QString imageName;
    };

    explicit PointTypeSelectViewController(QObject *parent = nullptr);
    ~PointTypeSelectViewController() override;

    InterestPointDataPtr pointData() const { return m_pointData; }
    void setPointData(const InterestPointDataPtr &point);
    QList<Item> items() const { return m_items; }
    quint64 currentSelectedIndex() const { return m_currentSelectedIndex; }
    platform::TableView *tableView() const { return m_tableView; }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    InterestPointDataPtr m_pointData;
    QList<Item> m_items;
    // A position in m_items, not a type id. It starts at 0, so the first row is checked until a
    // match or a tap moves it.
    quint64 m_currentSelectedIndex = 0;
    // The view owns the table; the QPointer turns null when the table is deleted, which the code
    // tests before each use outside viewDidLoad.
    QPointer<platform::TableView> m_tableView;
};
