#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Outings/Services/Records/KRActivityInfo.h"

#include <QVariantMap>

#include <optional>

// "报名进度": everybody who signed up for an outing, the leader first and the applicants not yet
// confirmed last. It shows the outing's member cache, which a successful member request
// rewrites, so a failed request still shows the list of the last successful one.
class ActivitySignListViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    explicit ActivitySignListViewController(QObject *parent = nullptr);

    const KRActivityInfoPtr &activityInfo() const { return m_activityInfo; }
    void setActivityInfo(const KRActivityInfoPtr &info) { m_activityInfo = info; }
    const std::optional<QVariantMap> &jsonDataDict() const { return m_jsonDataDict; }
    void setJsonDataDict(const std::optional<QVariantMap> &dict) { m_jsonDataDict = dict; }

    void startRequestListData();
    void actionAfterGetMemberJsonDataSuccess();

    // The entries shown, in display order.
    QVariantList memberEntries() const;

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    KRActivityInfoPtr m_activityInfo;
    std::optional<QVariantMap> m_jsonDataDict;
    bool m_loadReplaced = false; // its last load was replaced by another read
};
