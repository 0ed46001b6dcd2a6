#pragma once

#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Screens/InsuranceViews/QXOutingApplyInsuranceViewController.h"

class KRButton;

// "填写投保资料": the leader's application rows for a member joining an outing with the given
// insurance, under the member product. Once the server took the application the join goes
// out with insurance state 2; a successful join closes the sign-up.
class QXMemeberApplyInsuranceViewController : public QXOutingApplyInsuranceViewController
{
    Q_OBJECT
public:
    explicit QXMemeberApplyInsuranceViewController(QObject *parent = nullptr);
    ~QXMemeberApplyInsuranceViewController() override;

    // The outing and the application of the sign-up the form sits in.
    KRActivityInfoPtr activityInfo() const override;
    KRActivityApplyInfoPtr applyInfo() const;
    const KRActivityInsuranceApplyInfoPtr &insuranceApplyInfo() const { return m_insuranceApplyInfo; }
    const QXInsuranceBaseinfoPtr &insuranceBaseinfo() const { return m_insuranceBaseinfo; }
    bool isAgreed() const { return m_agreed; }
    KRButton *selectbutton() const { return m_selectbutton; }

    // The earlier application: fills the rows the member has not touched.
    void setApplyInfo(const KRActivityInsuranceApplyInfo &record) override;
    void setInsuranceApplyInfo(const KRActivityInsuranceApplyInfo &record) { setApplyInfo(record); }
    void resetInsuranceBaseinfo(const QXInsuranceBaseinfoPtr &product);
    void tapSelectButton();
    void tapInsuranceEvenListButton();
    void tapFooterButton() override;

    int numberOfSectionsInTableView(platform::TableView *) override { return 2; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *, int section) override { return section == 0 ? 5 : 30; }
    double heightForFooterInSection(platform::TableView *, int) override { return 0.1; }
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    int mainDataSection() const override { return 1; }
    void setupTableHeaderView() override {}
    void setupTableFooterView() override;

private:
    void getInsuranceBaseinfo();
    void updateSelectButton();
    void startApplyToJoinActivity();

    KRActivityInsuranceApplyInfoPtr m_insuranceApplyInfo;
    QXInsuranceBaseinfoPtr m_insuranceBaseinfo;
    QPointer<KRButton> m_selectbutton;
    bool m_agreed = false;
    bool m_productReplaced = false; // the product's load was replaced by another read: asked again when shown
};
