#pragma once

#include "Account/Services/LoginManager.h"
#include "Account/Services/NSSnsInfo.h"
#include "Account/Services/QuelboInfo.h"
#include "Account/Services/QuilboUserDto.h"
#include "Platform/UI/ViewController.h"

#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>


// Settings of the partner community's open API. The app key is the one the partner issued.
inline const QString kQuelboAppKeySetting = QStringLiteral("kQuelboAppKeySetting");
inline const QString kQuelboUserApiBaseUrlSetting = QStringLiteral("kQuelboUserApiBaseUrlSetting");
inline const QString kQuelboAffiliateApiBaseUrlSetting = QStringLiteral("kQuelboAffiliateApiBaseUrlSetting");
inline const QString kQuelboCallbackUrlSetting = QStringLiteral("kQuelboCallbackUrlSetting");

// Binds a partner community account to the user's own account: the partner's authorisation
// page ends on the callback address with the partner's ids and token; the screen then checks
// the partner account with the server and binds it, or opens and logs in a new account.
class QuelboLoginViewController : public platform::ViewController
{
public:
    // What the surrounding screens provide.
    struct Links
    {
        std::function<void(const QUrl &url)> openUrl;      // the page host loads an address
        std::function<void()> hideWebView;
        std::function<void(const QString &title, const QString &cancel, const QString &other,
                           std::function<void(int index)> done)> ask; // index 1: the other button
        std::function<void(const QString &text)> showMessage;
        std::function<void(bool shown, const QString &text)> loading; // text: what is being waited for
        std::function<void(NSSnsInfoPtr info)> showFinishedProfile;
        // The outing service's partner user lookup (token, own uid, partner user id).
        std::function<void(const QString &token, qint64 uid, const QString &customerId,
                           std::function<void(QuilboUserDtoPtr)> done)> requestQuilboUserInfo;
        std::function<void()> close;
    };

    static constexpr int kAccountType = 11;

    explicit QuelboLoginViewController(Links links = {});
    ~QuelboLoginViewController() override;

    static void registerDefaultSettings();
    static bool isPartnerCallback(const QUrl &url);

    QuelboInfo &quelboInfo() { return m_quelboInfo; }

    void getAccessUrl();
    bool shouldStartLoadWithRequest(const QUrl &url);
    static std::optional<QString> valueByKey(const QString &key, const QStringList &params);
    void quelboDone();
    void startBindQuelbo();
    void saveQuelbo();
    void didGetQuelboUserInfo(const QuilboUserDtoPtr &user);
    void didGetSnsInfo(const NSSnsInfoPtr &info);
    void getUserInfoWithBlock(std::function<void(NSSnsInfoPtr)> block);
    void affiliateUserBind();
    void handleSignIndNotification();

protected:
    void viewDidLoad() override;

private:
    void setLoading(bool shown, const QString &text = QString());
    void finish();

    Links m_links;
    QuelboInfo m_quelboInfo;
    quint32 m_checkResult = 0;
};
