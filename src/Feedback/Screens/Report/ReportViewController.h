#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Feedback/Logic/Report/ReportLogic.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>

// The first step of a report: the list of reasons. Choosing one ticks it and opens the
// description form with its code. The screen sits at the root of a navigation stack of its
// own (the route "presentReport"), so its back item closes the flow.
class ReportViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    explicit ReportViewController(QObject *parent = nullptr);

    qint64 reportTargetID() const { return m_reportTargetID; }
    void setReportTargetID(qint64 id) { m_reportTargetID = id; }
    qint64 reportUserID() const { return m_reportUserID; }
    void setReportUserID(qint64 id) { m_reportUserID = id; }
    qint64 messagetime() const { return m_messagetime; }
    void setMessagetime(qint64 milliseconds) { m_messagetime = milliseconds; }
    quint64 reportTargetType() const { return m_reportTargetType; }
    void setReportTargetType(quint64 type) { m_reportTargetType = type; }

    const QList<ReportReason> &cellArray() const { return m_cellArray; }
    // -1 while none is chosen.
    int selectedRow() const { return m_selectedRow; }
    // The rules button over the bottom of the list.
    QPushButton *footerButton() const { return m_footerButton; }

    void tapFooterButton();

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    // The rules of reporting, in a plain alert over screen (the form shows them too).
    static void showReportRules(platform::ViewController *screen);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupHeaderView();
    void setupFooterView();
    void layoutHeaderView();

    qint64 m_reportTargetID = 0;
    qint64 m_reportUserID = 0;
    qint64 m_messagetime = 0;
    quint64 m_reportTargetType = 0;
    QList<ReportReason> m_cellArray;
    int m_selectedRow = -1;
    QPointer<QLabel> m_headerLabel;
    QPointer<QPushButton> m_footerButton;
};
