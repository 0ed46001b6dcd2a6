#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Controls/Screens/UIBaseTableViewController.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

// One row of the hand-microphone screen: its text, its kind and what it opens.
struct VelmoraTeamRow
{
    QString title;
    int cellType = 0;
    // The screen to push, or null when the row does its work itself.
    std::function<platform::ViewController *()> cellBlock;
};

// "驰峦手麦": the connected device and the device list, automatic sending of the own position
// and its interval, forwarding of team mates' positions and its interval, resending of the
// last hour's positions and renaming of the device. It only stores settings and posts notices.
class VelmoraTeamViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    explicit VelmoraTeamViewController(QObject *parent = nullptr);
    ~VelmoraTeamViewController() override;

    const QList<QList<VelmoraTeamRow>> &refreshDataArray();
    const QList<QList<VelmoraTeamRow>> &dataArray() const { return m_dataArray; }
    void refreshTimeInterval();
    void clickBuy();
    QWidget *footView() const { return m_footView; }
    QPushButton *buyButton() const { return m_buyButton; }

    int numberOfSectionsInTableView(platform::TableView *) override { return int(m_dataArray.size()); }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 50; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 0.00001; }
    double heightForFooterInSection(platform::TableView *, int) override { return 10; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setFootView();
    void layoutFootView();
    void reloadDeviceRow();

    QList<QList<VelmoraTeamRow>> m_dataArray;
    QPointer<QWidget> m_footView;
    QPointer<QPushButton> m_buyButton;
    QPointer<QLabel> m_notice;
    NotificationExt m_observers;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_nameConnection;
};
