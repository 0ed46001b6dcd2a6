#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Account/Services/NSSnsInfo.h"
#include "Account/Services/NSThirdPartyInfo.h"
#include "Account/Screens/Views/BindPhoneViewController.h"

#include <QList>
#include <QPointer>
#include <QVariantList>

#include <optional>

#include "Controls/Menus/CommonPopView.h"
class BindThirdPartiesViewController;

class BindThirdPartiesViewControllerDelegate
{
public:
    virtual ~BindThirdPartiesViewControllerDelegate() = default;
    virtual void thirdPartiesViewController(BindThirdPartiesViewController *screen, bool bound, quint32 accountType) = 0;
};

// The account binding list: the phone, the social platforms the environment configures and
// the partner community, each bound or not, each with one action: bind, or change.
class BindThirdPartiesViewController : public UIBaseTableViewController, public BindPhoneViewControllerDelegate
{
    Q_OBJECT
public:
    static const QString kCellIdentifier;

    explicit BindThirdPartiesViewController(QObject *parent = nullptr);
    ~BindThirdPartiesViewController() override;

    // Held weakly.
    BindThirdPartiesViewControllerDelegate *delegate() const;
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    std::optional<platform::IndexPath> indexPath;

    QVariantList originalDicItems() const { return m_originalDicItems; }
    const QList<NSThirdPartyInfo> &items() const { return m_items; }
    NSSnsInfoPtr snsInfo() const { return m_snsInfo; }
    CommonPopView *warningPopup() const { return m_popup; }

    void updateItems();
    void showActionSheetAtIndex(int row);
    void actionSheetClickedButtonAtIndex(int buttonIndex);
    void presentBindPhoneViewController();
    void bindThirdParty(quint32 accountType);
    void responseThirdPartyInfo(const NSSnsInfoPtr &info, quint32 accountType);
    void bindThirdpartyAccountThirdPartyInfo(const NSSnsInfoPtr &info, quint32 accountType);
    void handleBindFailErrMsg(const QString &text);
    std::optional<QVariantMap> thirdPartyDictionryForAccountType(quint32 accountType) const;

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void bindPhoneViewController(BindPhoneViewController *screen, bool finished, const QString &phoneNumber) override;
    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;

private:
    void checkThirdParty(const NSSnsInfoPtr &info, quint32 accountType);
    void presentPartnerCommunity();

    QVariantList m_originalDicItems;
    QList<NSThirdPartyInfo> m_items;
    NSSnsInfoPtr m_snsInfo;
    int m_currentRow = -1;
    QPointer<CommonPopView> m_popup;
    QPointer<QObject> m_delegate;
};
