#pragma once

#include "Teams/Screens/List/MyTeamViewController.h"
#include "Outings/Services/Records/KRActivityInfo.h"

// The list of my teams as a picker: no bar buttons and no temporary team; a tap sends the
// outing to the team's chat as an outing-share message and opens that chat.
class ShareToTeamViewController : public MyTeamViewController
{
    Q_OBJECT
public:
    static inline const QString kEmptyCellIdentifier = QStringLiteral("cellId");
    static constexpr double kHiddenRowHeight = 0.01;

    explicit ShareToTeamViewController(QObject *parent = nullptr);
    ~ShareToTeamViewController() override;

    KRActivityInfoPtr activityInfo() const { return m_activityInfo; }
    // Set before the screen shows.
    void setActivityInfo(const KRActivityInfoPtr &outing) { m_activityInfo = outing; }

    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    KRActivityInfoPtr m_activityInfo;
};
