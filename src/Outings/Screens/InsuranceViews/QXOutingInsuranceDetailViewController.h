#pragma once

#include "Controls/Buttons/KRButton.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Outings/Services/Insurance/InsuranceRecords.h"
#include "Outings/Services/Records/KRActivityInfo.h"

#include <QList>
#include <QPointer>

class AKGradientButton;

// One tab of the insurance stack: the product given to the leader (1) or to the members (2),
// the agreement to the terms, the gift rules and the way to the application form.
class QXOutingInsuranceDetailViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    static constexpr quint32 kLeaderInsurance = 1;
    static constexpr quint32 kMemberInsurance = 2;

    explicit QXOutingInsuranceDetailViewController(QObject *parent = nullptr);

    quint32 outingInsuranceType() const { return m_outingInsuranceType; }
    void setOutingInsuranceType(quint32 type) { m_outingInsuranceType = type; }
    const QXInsuranceBaseinfoPtr &insuranceBaseinfo() const { return m_insuranceBaseinfo; }
    KRActivityInfoPtr activityInfo() const;
    // Takes the outing's dates into the product and shows it.
    void resetInsuranceBaseinfo(const QXInsuranceBaseinfoPtr &product);

    bool isAgreed() const { return m_agreed; }
    void tapSelectButton();
    void tapInsuranceEvenListButton();
    void tapFooterButton();
    KRButton *selectbutton() const { return m_selectbutton; }

    int numberOfSectionsInTableView(platform::TableView *) override { return 2; }
    int numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void getInsuranceBaseinfo();
    QWidget *section1HeaderView();
    void updateSelectButton();

    quint32 m_outingInsuranceType = kLeaderInsurance;
    QXInsuranceBaseinfoPtr m_insuranceBaseinfo;
    QPointer<QWidget> m_section1HeaderView;
    QPointer<KRButton> m_selectbutton;
    bool m_agreed = false;
    bool m_loadReplaced = false; // the product's load was replaced by another read: asked again when shown
};
