/*
 * Declares the form screen together with the records its rows are made of. The table callbacks
 * draw from those records, the tap methods open editors, and the delegate methods and result
 * handlers write back into them, so the records are the form's state between the two. The gather
 * site and the agreement are kept elsewhere, in m_selectedGatherSite and in the check box.
 * formValues() gathers all of it for the check, the application and the profile copy.
 */
#pragma once

#include "Controls/Buttons/TouchButton.h"
#include "Controls/Editors/SettingTextViewController.h"
#include "Controls/Editors/SettingTitleViewController.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Safety/Services/Emergency/NSEmergencyUser.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Records/KRActivityInfo.h"
#include "Outings/Logic/SignUp/ApplyToJoinActivityLogic.h"

#include <QPointer>

#include <functional>
#include <memory>


// "参加活动": the first screen of the sign-up flow. The applicant, an emergency contact, the
// gather site and a message for the leader; "下一步" builds the application, copies what the
// profile lacks into it and pushes the insurance step.
class ApplyToJoinActivityTableViewController : public UIBaseTableViewController,
                                               public SettingTitleViewControllerDelegate,
                                               public SettingTextViewControllerDelegate
{
    Q_OBJECT
public:
    // One row: its title, its value (never null) and what a tap does.
    struct CellRecord
    {
        // In the message row this is the message itself, or its placeholder, and not a caption.
        QString cellTitle;
        // In the applicant and contact rows this is the value that formValues() reads back, so
        // changing it changes what is submitted.
        QString cellSubTitle;
        // May be empty; the table tests it before calling.
        std::function<void(const platform::IndexPath &)> cellActionBlock;
    };
    using CellRecordPtr = std::shared_ptr<CellRecord>;
    // The values index m_dataSourceArray and the section titles, so the order here, the list built
    // in setupTableDataSourceArray() and the titles must change together.
    enum Section { Applicant = 0, EmergencyContact = 1, GatherSites = 2, Message = 3, SectionCount = 4 };

    explicit ApplyToJoinActivityTableViewController(QObject *parent = nullptr);
    ~ApplyToJoinActivityTableViewController() override;

    // The flow's values; none outside a sign-up flow.
    KRActivityInfoPtr activityInfo() const;
    // Looked up in the flow on each call, so it reflects what tapFooterButton() last stored there.
    KRActivityApplyInfoPtr applyInfo() const;

    // The activity as taken from the flow in viewDidLoad(); null before that.
    const KRActivityInfoPtr &applyActivity() const { return m_applyActivity; }
    bool linkFirstAidMessage() const { return m_linkFirstAidMessage; }
    NSEmergencyUserPtr emergencyUser() const { return m_emergencyUser; }
    // Null until a site is tapped, unless the activity has exactly one, which is then chosen on
    // loading.
    KRActivityGatherSitePtr selectedGatherSite() const { return m_selectedGatherSite; }
    // The rows of a section other than the gather sites.
    QList<CellRecordPtr> rowsInSection(int section) const { return m_dataSourceArray.value(section); }
    // Can be called before the view is loaded: missing rows give empty strings and the agreement
    // is false.
    ApplyToJoinFormValues formValues() const;

    TouchButton *linkButton() const { return m_linkButton; }
    TouchButton *agreeButton() const { return m_agreeButton; }
    KRButton *protocolButton() const { return m_protocolButton; }
    AKGradientButton *footerButton() const { return m_footerButton; }

    void tapFooterButton();
    void tapRightBarButton();
    void tapLinkButton();
    void chooseButtonClick();
    void agreeTheProtoclButtonClick();
    void tapMyNameCellWith(const platform::IndexPath &indexPath);
    void tapMyPhoneCell(const platform::IndexPath &indexPath);
    void tapOtherPhoneCell(const platform::IndexPath &indexPath);
    void tapSaySomethingCellWith(const platform::IndexPath &indexPath);

    // The contact editor's result, in the contact's string form; an empty one is ignored.
    void didAddEmergencyUser(const QString &contact);
    // The phone check of the applicant row.
    void phoneCheckFinished(bool finished, const QString &phoneNumber);
    // Asks whether the partner account has its phone, and answers as the reply says.
    void checkOrBindingPhoneWithTotoVerifyPhoneNum();
    // True between a reply that asks for the binding alert while the screen is hidden and the next
    // viewDidAppear().
    bool isPhoneBindingAlertPending() const { return m_phoneBindingAlertPending; }

    bool isValidText(SettingTitleViewController *screen, const QString &text) override;
    QString settingTitleViewController(SettingTitleViewController *screen) override;
    void didSaveWithText(SettingTitleViewController *screen, const QString &text,
                         const std::optional<platform::IndexPath> &indexPath) override;
    void didSaveWithText(SettingTextViewController *screen, const QString &text,
                         const std::optional<platform::IndexPath> &indexPath) override;

    int numberOfSectionsInTableView(platform::TableView *) override { return SectionCount; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    // Every row is 44 high, including the gather sites, whose names may wrap.
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 44; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 40; }
    double heightForFooterInSection(platform::TableView *, int) override { return 0.1; }
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    // Makes a record and turns null strings into empty ones; it does not add the record to a
    // section.
    static CellRecordPtr setCellTitle(const QString &title, const QString &subTitle,
                                      std::function<void(const platform::IndexPath &)> actionBlock);
    void setupTableDataSourceArray();
    void setupTableHeaderView();
    void setupTableFooterView();
    void layoutHeaderAndFooter();
    void updateCheckBox(TouchButton *button);
    // Returns whether the form may go on; the argument only decides if the reason for a refusal is
    // shown.
    bool makeSureToApplyWithAlert(bool alert);
    KRActivityApplyInfoPtr setupApplyInfo() const;
    void saveMessageToUserInfoWithActivityApplyInfo(const KRActivityApplyInfoPtr &applyInfo);
    // Pass true when the alert comes from the account check: refusing then goes back a screen,
    // while with false it only closes the alert.
    void showPhoneBindingAlert(bool fromCheck);
    void showPartnerLoginAlert();
    void goBackOneScreen();
    void showText(const QString &text);

    KRActivityInfoPtr m_applyActivity;
    // Serves twice: as an input to the prefill on loading, and in tapFooterButton() as the switch
    // for copying to the profile.
    bool m_linkFirstAidMessage = true;
    // The named records are the same objects that m_dataSourceArray holds, so a change made
    // through one of these pointers shows in the table after a reload.
    CellRecordPtr m_nameCellDic;
    CellRecordPtr m_phoneCellDic;
    CellRecordPtr m_otherNameCellDic;
    // This record and the contact name must match m_emergencyUser; didAddEmergencyUser() updates
    // all three.
    CellRecordPtr m_otherPhoneCellDic;
    CellRecordPtr m_leaveMessageCellDic;
    // One list per Section, in that order. The gather-site list stays empty.
    QList<QList<CellRecordPtr>> m_dataSourceArray;
    // Null as long as neither the prefill nor the contact editor has supplied a contact.
    NSEmergencyUserPtr m_emergencyUser;
    // Compared with the activity's own entries to draw the tick, so it should be one of those
    // entries and not a copy.
    KRActivityGatherSitePtr m_selectedGatherSite;

    // The widgets are held through QPointer because they belong to the table or to their parent
    // widget; each pointer becomes null when its widget is destroyed.
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_footer;
    QPointer<QWidget> m_note;
    QPointer<TouchButton> m_linkButton;
    QPointer<TouchButton> m_agreeButton;
    QPointer<KRButton> m_protocolButton;
    QPointer<AKGradientButton> m_footerButton;
    // Kept so that the destructor can detach an editor that is still open.
    QPointer<SettingTitleViewController> m_nameEditor;
    QPointer<SettingTextViewController> m_messageEditor;
    // True from viewDidAppear() to viewWillDisappear(); decides whether a reply may show the
    // binding alert at once.
    bool m_isOnScreen = false;
    bool m_phoneBindingAlertPending = false;
    // The table width at the last layout, 0 if it had none yet.
    int m_laidOutWidth = 0;
};
