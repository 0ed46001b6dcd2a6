#pragma once

#include "Controls/Lists/BaseSearchView.h"
#include "Tracks/Services/Cloud/SearchAssistObject.h"

#include <QList>
#include <QString>

#include <memory>

class AddressSearchView;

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
