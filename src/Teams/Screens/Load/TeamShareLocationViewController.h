#pragma once

#include "Controls/Cells/AKSwitchCellData.h"
#include "Controls/Cells/AKTableViewCellData.h"
#include "Controls/Choices/ChoiceViewController.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Core/Setting/BroadcastSettingPList.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/UI/TableView.h"

#include <QPointer>

#include <functional>
#include <memory>

class TeamAssistObject;

// The leader's rules for how often the members' devices upload their position in a team:
// automatic, or a minimum time and a minimum distance that must both be met. "完成" sends the
// team's information with the two values; only the server's acceptance stores them in the
// team record (automatic as 0 and 0) and tells the other screens.
class TeamShareLocationViewController : public KorvaViewController,
                                        public platform::TableViewDataSource,
                                        public platform::TableViewDelegate,
                                        public ChoiceViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr quint32 kAutoShareTime = 5;
    static constexpr quint32 kAutoShareDistance = 20;

    explicit TeamShareLocationViewController(QObject *parent = nullptr);
    ~TeamShareLocationViewController() override;

    // Set before the view loads; also takes the team's two periods.
    KorvaIMTeamInfoPtr teamInfo() const { return m_teamInfo; }
    void setTeamInfo(const KorvaIMTeamInfoPtr &team);
    // Runs after the server accepted a change.
    void setModifySuccess(std::function<void()> changed) { m_modifySuccess = std::move(changed); }

    bool isAutoShare() const { return m_isAutoShare; }
    // True resets the periods to 5 seconds and 20 metres.
    void setIsAutoShare(bool automatic);
    quint32 shareTime() const { return m_shareTime; }
    quint32 shareDistance() const { return m_shareDistance; }
    // The bytes "完成" sends.
    QByteArray modifyData() const;

    platform::TableView *tableView() const { return m_tableView; }
    std::shared_ptr<AKSwitchCellData> autoCellData() const { return m_autoCellData; }
    AKTableViewCellDataPtr shareTimeCellData() const { return m_shareTimeCellData; }
    AKTableViewCellDataPtr shareDistanceCellData() const { return m_shareDistanceCellData; }

    void finishButtonClick();

    // platform::TableViewDataSource / TableViewDelegate
    int numberOfSectionsInTableView(platform::TableView *) override { return 2; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    QString titleForHeaderInSection(platform::TableView *tableView, int section) override;
    QString titleForFooterInSection(platform::TableView *tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    // ChoiceViewControllerDelegate
    void didSelectedAtIndex(ChoiceViewController *screen, quint64 index,
                            const std::optional<platform::IndexPath> &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupRows();
    void reloadTable();
    TeamAssistObject &assistObject();
    void openChoice(const platform::IndexPath &indexPath);

    KorvaIMTeamInfoPtr m_teamInfo;
    std::function<void()> m_modifySuccess;
    bool m_isAutoShare = false;
    quint32 m_shareTime = 0;
    quint32 m_shareDistance = 0;
    std::shared_ptr<AKSwitchCellData> m_autoCellData;
    AKTableViewCellDataPtr m_shareTimeCellData;
    AKTableViewCellDataPtr m_shareDistanceCellData;
    BroadcastSettingPList m_miniTimes{QStringLiteral("TeamMiniShareTimes")};
    BroadcastSettingPList m_miniDistancs{QStringLiteral("TeamMiniShareDistances")};
    std::shared_ptr<TeamAssistObject> m_assistObject;
    QPointer<platform::TableView> m_tableView;
};
