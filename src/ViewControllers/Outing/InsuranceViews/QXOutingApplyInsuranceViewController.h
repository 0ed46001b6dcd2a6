#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "ViewControllers/Outing/InsuranceViews/LeaderInsuranceLogic.h"
#include "ViewControllers/Outing/Records/KRActivityInfo.h"

#include <QPointer>

class AKGradientButton;
class QLineEdit;

// "保单投保": the insured person's data for the outing's free insurance. It fills itself from
// the last application for the outing, derives birthday and sex from a national ID, and
// pushes the success screen once the server took the application.
class QXOutingApplyInsuranceViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    using Row = LeaderInsuranceLogic::ApplicationForm::Row;

    explicit QXOutingApplyInsuranceViewController(QObject *parent = nullptr);
    ~QXOutingApplyInsuranceViewController() override;

    KRActivityInfoPtr activityInfo() const;
    const LeaderInsuranceLogic::ApplicationForm &form() const { return m_form; }
    // The text field of a text row once its cell exists.
    QLineEdit *textField(Row row) const;
    AKGradientButton *footerButton() const { return m_footerButton; }
    bool isCommitting() const { return m_committing; }

    // Fills the rows the user has not touched from an earlier application.
    void setApplyInfo(const KRActivityInsuranceApplyInfo &record);
    void reloadLisenceCellWithTitle(const QString &title);
    void reloadSexCellWithTitle(const QString &title);
    void reloadBirthdayCellWithBirthday(const QDate &date);
    void tapFooterButton();

    int numberOfSectionsInTableView(platform::TableView *) override { return 1; }
    int numberOfRowsInSection(platform::TableView *, int) override { return LeaderInsuranceLogic::ApplicationForm::RowCount; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 44; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;

protected:
    void viewDidLoad() override;

private:
    void getInsurancehistory();
    void setupTableHeaderView();
    void setupTableFooterView();
    void reloadRow(Row row);
    void endEditing(Row row);
    void endAllEditing();
    void textEdited(Row row, const QString &text);
    QString subTitleWithRow(Row row) const;
    void showMessage(const QString &text);

    LeaderInsuranceLogic::ApplicationForm m_form;
    QPointer<QLineEdit> m_fields[LeaderInsuranceLogic::ApplicationForm::RowCount];
    QString m_lastName;
    QPointer<QLineEdit> m_editingTextFiled;
    QPointer<AKGradientButton> m_footerButton;
    bool m_committing = false;
};
