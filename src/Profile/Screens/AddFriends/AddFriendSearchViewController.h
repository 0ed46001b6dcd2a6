#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

#include <QImage>
#include <QPointer>

class KRButton;
class QLabel;
class QLineEdit;
class UMShareAssistObejct;
class UserSearchView;

namespace platform {
class TapGestureRecognizer;
}

// "添加新朋友": a search field in the navigation bar finds users by keyword; under it the
// menu (scan a QR code, the phone contacts who use the application) and a footer with the
// own user name and the own QR card, which can be shared.
class AddFriendSearchViewController : public platform::ViewController,
                                      public platform::TableViewDataSource,
                                      public platform::TableViewDelegate
{
    Q_OBJECT
public:
    enum MenuRow { ScanRow = 0, PhoneFriendsRow = 1 };
    static constexpr double kFooterHeight = 44;
    static constexpr double kQrButtonSide = 30;

    explicit AddFriendSearchViewController(QObject *parent = nullptr);
    ~AddFriendSearchViewController() override;

    platform::TableView *tableView() const { return m_tableView; }
    QLineEdit *naviBar() const;
    // Made by the first search; stays over the menu until the screen is left.
    UserSearchView *userSearchView() const;
    QLabel *footerLabel() const;
    KRButton *qrCodeButton() const;
    // Attached while the search field is being edited.
    platform::TapGestureRecognizer *tap() const;

    void naviBarResignFirstResponder();
    void setupTableFooterView();
    void scanQRCodeButtonClick();
    void openPhoneFriends();
    void showTwoDimensionCode();
    void shareQRCodePopupView();
    void didSelectedAtPlatform(const QString &platformName, const QImage &thumbImage, const QString &url);
    void searchBarTextDidBeginEditing();
    void searchBarSearchButtonClicked();
    // A tap while editing puts the keyboard away and, on a row, does what the row's tap does.
    void tapViewToResignSearchBar(const QPointF &locationInView);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupNaviSearchBar();
    void setupTableView();
    QRect contentFrame();

    QPointer<platform::TableView> m_tableView;
    QPointer<QLineEdit> m_naviBar;
    QPointer<platform::TapGestureRecognizer> m_tap;
    QPointer<UserSearchView> m_userSearchView;
    QPointer<QLabel> m_footerLabel;
    QPointer<KRButton> m_qrCodeButton;
    UMShareAssistObejct *m_shareAssistObject = nullptr;
    NotificationExt m_observers;
};
