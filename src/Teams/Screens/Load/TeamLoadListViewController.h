#pragma once

#include "Teams/Screens/List/MyTeamViewController.h"

// The choice of the team the main map shows: the user's team list without its create-team
// header and bar buttons, where a tap loads the team (or the temporary hand-microphone team,
// after a warning when no hand microphone is connected) and goes back to the map.
class TeamLoadListViewController : public MyTeamViewController
{
    Q_OBJECT
public:
    explicit TeamLoadListViewController(QObject *parent = nullptr);

    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    // Loads the temporary team and shows its members' positions.
    void loadToMap();

protected:
    void viewDidLoad() override;

private:
    void askBeforeLoadingUnconnected();
};
