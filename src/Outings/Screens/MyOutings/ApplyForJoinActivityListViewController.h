#pragma once

#include "Controls/Editors/SettingTextViewController.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Outings/Screens/MyOutings/ApplyForJoinActivityMessageLisCell.h"

#include <QPointer>

// The outings I applied for or joined, by sign-up time, read from the local store; the
// server's list refreshes the store. Cancel and quit go over the socket and change the list
// only once the server has answered.
class ApplyForJoinActivityListViewController : public UIBaseTableViewController,
                                               public ApplyForJoinActivityMessageLisCellDelegate,
                                               public SettingTextViewControllerDelegate
{
    Q_OBJECT
public:
    static inline const QString kDidApplyToJoinActivityFinishedNote = QStringLiteral("DidApplyToJoinActivityFinished");

    explicit ApplyForJoinActivityListViewController(QObject *parent = nullptr);
    ~ApplyForJoinActivityListViewController() override;

    qint64 cellCount() const { return m_cellCount; }
    QWidget *emptyView() const { return m_emptyView; }

    // Recounts the stored outings, reloads and ends a pull.
    void refreashViewRefresh();
    // The server's list, then the sign-up times, then the redraw.
    void reloadFromServer();
    // "取消报名" / "退出活动": the confirmation, then 6479.
    void cancelApplyForJoinActivityMessageLisCell(ApplyForJoinActivityMessageLisCell *cell, const QString &title);
    // The reply of a cancel or quit of `outing` asked by the button `title`.
    void showErroCode(qint32 code, const QString &text, const KRActivityBaseInfoPtr &outing, const QString &title);

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return ApplyForJoinRowLogic::kRowHeight;
    }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void applyForJoinActivityMessageLisCellTapButton(ApplyForJoinActivityMessageLisCell *cell, QPushButton *button) override;
    // A cost bill opened from a row was saved: the rows read the stored outings again.
    void didSaveWithText(SettingTextViewController *screen, const QString &text,
                         const std::optional<platform::IndexPath> &indexPath) override;

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    KRActivityBaseInfoPtr outingAt(int section) const;
    void saveSignTimesAndRefreshView();
    void sendQuit(const KRActivityBaseInfoPtr &outing, const QString &title);
    // The rating screen; its success marks the outing rated in the store.
    void openRating(const KRActivityBaseInfoPtr &outing);

    qint64 m_cellCount = 0;
    QPointer<QWidget> m_emptyView;
};
