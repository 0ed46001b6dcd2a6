#pragma once

#include "Teams/Screens/Detail/TeamDetailFixture.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Teams/Services/Load/TeamLoadNotes.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace platform {
class AlertController;
class TableView;
class TableViewCell;
struct IndexPath;
}

// The team server and the phone-sized window of the team screens, with the map's team choice,
// the loaded-team panel and screen a tap away, and every "teamLoadSettingChange" recorded.
class TeamLoadTest : public TeamScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Ann's team with me and Bob as members; Bob shares, and the team uploads every 30 s.
    qint64 annsTeam();
    // The visible cell of a row, scrolled to.
    static platform::TableViewCell *cellAt(platform::TableView *table, const platform::IndexPath &indexPath);
    // Taps the switch of a switch row.
    static void flip(platform::TableView *table, const platform::IndexPath &indexPath);
    static bool switchIsOn(platform::TableView *table, const platform::IndexPath &indexPath);
    // The action sheet or alert over the screens, or null.
    platform::AlertController *shownAlert() const;
    void tapAlertButton(const QString &title);

    QList<TeamLoadSettingChangeNote> postedOptions;
    QList<QVariant> postedAllowTemporaryTeam;

private:
    platform::ObserverToken m_optionsToken = 0;
    platform::ObserverToken m_allowToken = 0;
    bool m_allowTemporaryTeam = false;
    bool m_showTeammatePos = false;
};
