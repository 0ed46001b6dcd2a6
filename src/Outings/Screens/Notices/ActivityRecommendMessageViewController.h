/*
 * Binds the shared notice list to the recommendation channel, with one row class for its messages
 * and a tap that opens an outing by the id in the header.
 */
#pragma once

#include "Outings/Screens/Notices/OutingNoticeListViewController.h"

// The outings recommended to the user (chatter -9), each opening the outing's detail.
class ActivityRecommendMessageViewController : public OutingNoticeListViewController
{
    Q_OBJECT
public:
    static constexpr qint64 kChatter = -9;
    static constexpr quint16 kRecommendation = 397;

    explicit ActivityRecommendMessageViewController(QObject *parent = nullptr);

    // Serves the first page as well as later ones, because the offset is the number of notices
    // already listed.
    void loadmessageList() { loadNextPage(); }

    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
};
