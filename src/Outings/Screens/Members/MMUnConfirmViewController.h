/*
 * Declares the table screen for applicants, which is the delegate of its own rows. A tap on a
 * row's agree button arrives in clickedUnConfirmTableViewCell with the order number, and the send
 * method takes that number, the decision and the row. The activity record and the JSON map are the
 * state behind the rows, and the clock is replaceable so that date rules can be checked at a
 * chosen time.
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

// The applicants of an outing, each with an agree button.
class MMUnConfirmViewController : public UIBaseTableViewController, public MMUnConfirmTableViewCellDelegate
{
    Q_OBJECT
public:
    explicit MMUnConfirmViewController(QObject *parent = nullptr);
    ~MMUnConfirmViewController() override;

    const KRActivityInfoPtr &activityInfo() const { return m_activityInfo; }
    // Keeps the shared pointer without loading anything.
    void setActivityInfo(const KRActivityInfoPtr &info) { m_activityInfo = info; }
    const QVariantMap &jsonDataDict() const { return m_jsonDataDict; }
    // Tests set the clock the insurance lock is judged by.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    void startRequestListData();
    void actionAfterGetMemberJsonDataSuccess();
    bool isInInsuranceforwardDay() const;
    // The cell drops taps on entries already marked as agreed before they get here.
    void clickedUnConfirmTableViewCell(MMUnConfirmTableViewCell *cell, const QString &orderNum) override;
    // Rows are reused, so cell may later show another applicant; its orderNum() tells which one it
    // holds at the moment.
    void sendSocketMessageToAgreeApplOfActivityWithOrderNum(const QString &orderNum, bool isAccept,
                                                            MMUnConfirmTableViewCell *cell);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        // The same constant the cell centres its texts by, so the two can't drift apart.
        return MMUnConfirmTableViewCell::kRowHeight;
    }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    KRActivityInfoPtr m_activityInfo;
    QVariantMap m_jsonDataDict;
    bool m_loadReplaced = false; // its last load was replaced by another read
    // Calling an empty std::function throws std::bad_function_call.
    std::function<QDateTime()> m_clock;
};
