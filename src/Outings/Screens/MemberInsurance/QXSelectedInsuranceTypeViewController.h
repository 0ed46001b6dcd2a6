/*
 * Lets the user pick one of two insurance options from a table with a fixed count of two rows,
 * each 60 high under a header of 30. The choice lives in m_selectedType, starts at GivenInsurance
 * and is read through selectedType(). The table callbacks and the footer button belong to the same
 * controller, so they share that one value.
 */
#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"

#include <QPointer>

class AKGradientButton;

// "选择保险类型": in a sign-up for an outing with the given insurance, the member chooses the
// given insurance or an own one; the form chosen finishes the sign-up.
class QXSelectedInsuranceTypeViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    enum Type : qint64 { GivenInsurance = 0, OwnInsurance = 1 };

    explicit QXSelectedInsuranceTypeViewController(QObject *parent = nullptr);

    qint64 selectedType() const { return m_selectedType; }
    AKGradientButton *footerButton();
    void tapFooterButton();

    int numberOfRowsInSection(platform::TableView *, int) override { return 2; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 60; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 30; }
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupFooterButton();

    qint64 m_selectedType = GivenInsurance;
    // QPointer turns null when the button is destroyed, so test it before use.
    QPointer<AKGradientButton> m_footerButton;
};
