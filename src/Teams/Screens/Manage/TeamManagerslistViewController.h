#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Platform/UI/AlertController.h"

#include <QPointer>

#include <memory>

class QLabel;
class QPushButton;
class TeamManagersLogic;

// "设置管理员": the team's managers as the store holds them; the leader adds managers chosen
// among the plain members, within the team's limit, and takes the role away in the editing
// mode that "管理" switches. The server decides every change; its refusal is shown and
// changes nothing.
class TeamManagerslistViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    static constexpr double kHeaderHeight = 40;
    static constexpr double kFooterHeight = 60;

    explicit TeamManagerslistViewController(QObject *parent = nullptr);
    ~TeamManagerslistViewController() override;

    KorvaIMTeamInfoPtr teamInfo() const;
    // Before the screen is shown.
    void setTeamInfo(const KorvaIMTeamInfoPtr &team);
    QList<KorvaIMMemberInfoPtr> managers() const;

    void addManager(const KorvaIMMemberInfoPtr &member);
    void deleteManager(const KorvaIMMemberInfoPtr &member);
    void addOrDeleteManager(const KorvaIMMemberInfoPtr &member, bool add);
    // The footer's button: the limit, else the member picker.
    void startAddingManager();
    void rightBarBtnClick();

    QLabel *headerLabel() const { return m_headerLabel; }
    QPushButton *addButton() const { return m_addButton; }
    platform::AlertController *deleteAlert() const { return m_deleteAlert; }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void commitEditingStyle(platform::TableView *tableView, platform::TableViewCell::EditingStyle style,
                            const platform::IndexPath &indexPath) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(platform::TableView *tableView,
                                                              const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupHeaderAndFooter();
    void setEditingMode(bool editing);

    std::shared_ptr<TeamManagersLogic> m_logic;
    QPointer<QLabel> m_headerLabel;
    QPointer<QPushButton> m_addButton;
    QPointer<platform::AlertController> m_deleteAlert;
};
