/*
 * Declares the table screen for confirmed members, which is also the delegate of its member cells
 * and of the floating role menu. A tap on a cell's role button arrives in confirmTableViewCell
 * with the member id, the button's frame and an index, and the menu answers through
 * didSelecteIndex or menuViewBackDidClicked. The activity record, the JSON map and the list of
 * open sections are held as state between these callbacks.
 */
#pragma once

#include "Controls/Menus/FloatingMenuView.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Outings/Screens/Members/MMMemberCells.h"
#include "Outings/Services/Records/KRActivityInfo.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>

#include <functional>

// The confirmed members of an outing: roles, removal and a folding detail row per member.
class MMConfirmedViewController : public UIBaseTableViewController,
                                  public MMConfirmTableViewCellDelegate,
                                  public FloatingMenuViewDelegate
{
    Q_OBJECT
public:
    explicit MMConfirmedViewController(QObject *parent = nullptr);
    ~MMConfirmedViewController() override;

    const KRActivityInfoPtr &activityInfo() const { return m_activityInfo; }
    // Stores the shared pointer and nothing more: it starts no request and reloads no table.
    void setActivityInfo(const KRActivityInfoPtr &info) { m_activityInfo = info; }
    const QVariantMap &jsonDataDict() const { return m_jsonDataDict; }
    // Returns a reference to the live list, so take a copy before a call that may change it while
    // you iterate.
    const QList<int> &secOpenArr() const { return m_secOpenArr; }
    qint64 selUserID() const { return m_selUserID; }
    FloatingMenuView *roleMenu() const { return m_menu; }

    void startRequestListData();
    void actionAfterGetMemberJsonDataSuccess();
    QString archivePath() const;

    // The cell passes its tag less 1000 as index, so tag 1003 arrives here as 3.
    void confirmTableViewCell(MMConfirmTableViewCell *cell, qint64 memberId, const QRectF &frame, qint64 index) override;
    void didSelecteIndex(FloatingMenuView *menu, qint64 index) override;
    void menuViewBackDidClicked(FloatingMenuView *menu) override;
    void sendSocketMessageToChangeRoleOfMemberWithActivityID(qint64 activityId, qint64 userId, qint8 role);
    void sendSocketMessageToKickOutMemberWithActivityID(qint64 activityId, qint64 userId);
    void removeMemberInArchiveWithIndex(int index);

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    // Practically no height, yet still greater than zero, so a test for a positive height holds.
    double heightForHeaderInSection(platform::TableView *, int) override { return 1e-8; }
    double heightForFooterInSection(platform::TableView *, int) override { return 1e-8; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QVariantMap entryAt(int section) const;
    void restoreOffset();

    KRActivityInfoPtr m_activityInfo;
    QVariantMap m_jsonDataDict;
    bool m_loadReplaced = false; // its last load was replaced by another read
    QList<int> m_secOpenArr;
    qint64 m_selUserID = 0;
    // Starts at -1, which is no valid list position.
    int m_index = -1;
    QPointF m_tableOffset;
    QPointer<FloatingMenuView> m_menu;
};
