#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Outings/Services/Events/KROutdoorActivityInfo.h"

#include <QImage>
#include <QList>
#include <QPointer>

class UMShareAssistObejct;
class UMShareModel;

// "我的活动": the events I am registered for, from the event store (running, then coming, then
// ended), synced with the server quietly at start and on a staff change, loudly on a pull. A
// row opens the event (signing in others for a volunteer), a swipe deletes the registration
// once the server has agreed, and the bar button shows my own QR card (public id and nickname:
// staff scan it to find me, it proves nothing) with its share.
class ActivityListViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 110;

    explicit ActivityListViewController(QObject *parent = nullptr);
    ~ActivityListViewController() override;

    const QList<KROutdoorActivityInfoPtr> &activityinfoArray() const { return m_activityinfoArray; }
    QWidget *emptyView() const { return m_emptyView; }
    QWidget *shownQRCard() const { return m_qrCard; }
    // The card's row when the list is a page of my outings (its bar button is not shown there).
    QWidget *cardEntry() const { return m_cardEntry; }

    void resetActivityinfoArray();
    void refreshView() { refreshViewWithWarning(false); }
    void refreshViewWithWarning(bool warning);
    void showMyQRCode();
    void shareQRCodePopupView();
    void didSelectedAtPlatform(const QString &platformName, const QImage &thumbImage, const QString &url);
    // The share of my card to one platform: the QR picture with the application's page.
    static UMShareModel cardShareModel(const QString &platformName, const QImage &qrCode);
    // Asks first; deletes on the server, then here.
    void deleteActivityAt(int section);

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return kRowHeight; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 5; }
    double heightForFooterInSection(platform::TableView *, int) override { return 5; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return true; }
    void commitEditingStyle(platform::TableView *tableView, platform::TableViewCell::EditingStyle style,
                            const platform::IndexPath &indexPath) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void showEmptyViewIfNeeded();

    QList<KROutdoorActivityInfoPtr> m_activityinfoArray;
    QPointer<QWidget> m_emptyView;
    QPointer<QWidget> m_qrCard;
    QPointer<QWidget> m_cardEntry;
    QPointer<UMShareAssistObejct> m_shareAssistObject;
};
