#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Outings/Logic/Insurance/LeaderInsuranceLogic.h"
#include "Outings/Services/Records/KRActivityInfo.h"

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

    virtual KRActivityInfoPtr activityInfo() const;
    const LeaderInsuranceLogic::ApplicationForm &form() const { return m_form; }
    // The text field of a text row once its cell exists.
    QLineEdit *textField(Row row) const;
    AKGradientButton *footerButton() const { return m_footerButton; }
    bool isCommitting() const { return m_committing; }

    // Fills the rows the user has not touched from an earlier application.
    virtual void setApplyInfo(const KRActivityInsuranceApplyInfo &record);
    void reloadLisenceCellWithTitle(const QString &title);
    void reloadSexCellWithTitle(const QString &title);
    void reloadBirthdayCellWithBirthday(const QDate &date);
    virtual void tapFooterButton();

    int numberOfSectionsInTableView(platform::TableView *) override { return 1; }
    int numberOfRowsInSection(platform::TableView *, int) override { return LeaderInsuranceLogic::ApplicationForm::RowCount; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 44; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The table section of the six rows.
    virtual int mainDataSection() const { return 0; }
    virtual void setupTableHeaderView();
    virtual void setupTableFooterView();
    void getInsurancehistory();
    void endAllEditing();
    void showMessage(const QString &text);
    // The checked record of the entries at this moment, or nothing after showing why not.
    std::optional<KRActivityInsuranceApplyInfo> takeEntries();
    void setCommitting(bool committing);
    QPointer<AKGradientButton> m_footerButton;

private:
    void reloadRow(Row row);
    void endEditing(Row row);
    void textEdited(Row row, const QString &text);
    QString subTitleWithRow(Row row) const;

    LeaderInsuranceLogic::ApplicationForm m_form;
    QPointer<QLineEdit> m_fields[LeaderInsuranceLogic::ApplicationForm::RowCount];
    QString m_lastName;
    QPointer<QLineEdit> m_editingTextFiled;
    bool m_committing = false;
    bool m_historyReplaced = false; // the history's load was replaced by another read: asked again when shown
};
