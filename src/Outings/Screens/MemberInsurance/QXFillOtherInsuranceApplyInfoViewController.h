#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Records/KRActivityInfo.h"

#include <QPointer>

class AKGradientButton;
class QLineEdit;

// "填写保险资料": the last step of a sign-up without the given insurance. The member may state an
// insurance bought elsewhere (kind and policy number, both or neither; both when the outing
// carries the given insurance and the member chose their own), then the join is sent.
class QXFillOtherInsuranceApplyInfoViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    enum Row { KindRow = 0, NumberRow = 1 };

    explicit QXFillOtherInsuranceApplyInfoViewController(QObject *parent = nullptr);
    ~QXFillOtherInsuranceApplyInfoViewController() override;

    KRActivityInfoPtr activityInfo() const;
    KRActivityApplyInfoPtr applyInfo() const;
    AKGradientButton *footerButton();
    // The field of a row once its cell exists.
    QLineEdit *textField(Row row) const;
    bool isJoining() const { return m_joining; }
    void tapFooterButton();

    int numberOfRowsInSection(platform::TableView *, int) override { return 2; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *, int) override { return 30; }
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupFooterButton();
    QString subTitleWithRow(int row) const;
    void setupApplyInfo(bool insured, const QString &kind, const QString &number);

    QPointer<QLineEdit> m_fields[2];
    QPointer<QLineEdit> m_editingTextFiled;
    QPointer<AKGradientButton> m_footerButton;
    bool m_joining = false;
};
