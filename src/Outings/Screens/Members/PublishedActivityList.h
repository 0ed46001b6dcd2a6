#pragma once

#include "Controls/Editors/SettingTextViewController.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Outings/Screens/Members/PublishedActivityListCell.h"

#include <QPointer>

// The outings the user published, newest first, from the local store; the server's list
// refreshes the store.
class PublishedActivityListViewController : public UIBaseTableViewController,
                                            public PublishedActivityListCellDelegate,
                                            public SettingTextViewControllerDelegate
{
    Q_OBJECT
public:
    explicit PublishedActivityListViewController(QObject *parent = nullptr);
    ~PublishedActivityListViewController() override;

    qint64 isPresentInsurance() const { return m_isPresentInsurance; }
    void updateData();
    void updateDataAndGoTop();
    void refreashViewRefresh();
    qint64 shownCount() const { return m_count; }
    QWidget *emptyView() const { return m_emptyView; }
    void publishButtonTapped();

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return PublishedListLogic::kRowHeight;
    }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void publishedActivityListCellTapButton(PublishedActivityListCell *cell, QPushButton *button) override;
    // An accepted insurance application of a row's outing: its new state is stored and shown.
    void applyInsuranceSuccessWith(const KRActivityBaseInfoPtr &outing, int insuranceState);
    // A cost bill opened from a row was saved: the rows read the stored outings again.
    void didSaveWithText(SettingTextViewController *screen, const QString &text,
                         const std::optional<platform::IndexPath> &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    KRActivityBaseInfoPtr outingAt(int section) const;
    void applyForInsurance(const KRActivityBaseInfoPtr &outing);

    qint64 m_isPresentInsurance = 0;
    qint64 m_count = 0;
    QPointer<QWidget> m_emptyView;
};
