/*
 * Binds a partner account to the user's own account by way of the partner's web page. The page
 * address is fetched first, then each page load is checked for the redirect to the stored callback
 * address, whose query carries the token and ids. The server then says who owns the partner
 * account, which leads to a binding, a question, or a registration and login for a visitor.
 * Screens and dialogs are reached through the optional hooks in m_links. Replies can come after
 * the controller is gone, so their handlers hold a QPointer and test it.
 */
#include "Account/Screens/QuelboLoginViewController.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcQuelbo, "pendari.account.partner")

using platform::NotificationCenter;
using platform::UserDefaults;

namespace {
const QString kDefaultAppKey = QStringLiteral("7ff1cb4e01ccea65bdfe9708baa49ee9");

QMap<QString, QString> partnerHeaders(const QString &token = {})
{
    QMap<QString, QString> headers{
        {QStringLiteral("x-pelzor-app-key"), UserDefaults::standardUserDefaults().stringForKey(kQuelboAppKeySetting)}};
    // Tests for null, not empty: the default argument leaves the header out, while an empty but
    // non-null token is still sent.
    if (!token.isNull())
        headers.insert(QStringLiteral("x-pelzor-openapi-token"), token);
    return headers;
}

// Drops all trailing slashes of the base, so `path` has to bring its own leading one: "base//" and
// "/x" give "base/x".
QString joined(const QString &base, const QString &path)
{
    QString url = base;
    while (url.endsWith(u'/'))
        url.chop(1);
    return url + path;
}

KorvaIMPositionUserInfoPtr storedUser()
{
    return AccountManager::loggedInUserInfo();
}
} // namespace

QuelboLoginViewController::QuelboLoginViewController(Links links)
    : m_links(std::move(links))
{
    registerDefaultSettings();
}

QuelboLoginViewController::~QuelboLoginViewController()
{
    // The observer added in viewDidLoad captures a bare `this`, so it must not outlive the
    // controller.
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Runs in the constructor and again before each callback check, so the default callback address is
// built from the web base address in force at that moment.
void QuelboLoginViewController::registerDefaultSettings()
{
    const QString web = ServerEnvironment::webBaseUrl();
    UserDefaults::standardUserDefaults().registerDefaults({
        {kQuelboAppKeySetting, kDefaultAppKey},
        {kQuelboCallbackUrlSetting, joined(web, QStringLiteral("/thirdOpenApiToken"))},
    });
}

void QuelboLoginViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    NotificationCenter::defaultCenter().addObserver(this, kDidChangeUserProfileNote, nullptr,
                                                    [this](const platform::Notification &) { handleSignIndNotification(); });
    getAccessUrl();
}

void QuelboLoginViewController::setLoading(bool shown, const QString &text)
{
    if (m_links.loading)
        m_links.loading(shown, text);
}

// Starts the flow. A failure shows the server's message if there is one; a success with an empty
// address just takes the loading display down and opens nothing.
void QuelboLoginViewController::getAccessUrl()
{
    setLoading(true, KRLocalizedString(QStringLiteral("正在获取数据...")));
    QPointer<QuelboLoginViewController> self(this);
    UserAccountHttpHelper::requestQuilboAuthorUrlWithResponse([self](qint32 code, const QString &message, const QVariant &url) {
        if (!self)
            return;
        self->setLoading(false);
        if (code != 0) {
            if (!message.isEmpty() && self->m_links.showMessage)
                self->m_links.showMessage(message);
            return;
        }
        const QString address = url.toString();
        if (!address.isEmpty() && self->m_links.openUrl)
            self->m_links.openUrl(QUrl(address));
    });
}

// Scheme, port and path must match exactly, and the host apart from case. The query is left out of
// the comparison because it differs with each binding. A missing port counts as -1, so an address
// that spells out its port doesn't match a callback without one. If the stored callback has no
// host, nothing matches.
bool QuelboLoginViewController::isPartnerCallback(const QUrl &url)
{
    registerDefaultSettings();
    const QUrl callback(UserDefaults::standardUserDefaults().stringForKey(kQuelboCallbackUrlSetting));
    return callback.isValid() && !callback.host().isEmpty() && url.scheme() == callback.scheme()
           && url.host().compare(callback.host(), Qt::CaseInsensitive) == 0
           && url.port(-1) == callback.port(-1) && url.path() == callback.path();
}

std::optional<QString> QuelboLoginViewController::valueByKey(const QString &key, const QStringList &params)
{
    for (const QString &param : params) {
        if (param.startsWith(key))
            return param.mid(key.size());
    }
    return std::nullopt;
}

// Watches page loads and never blocks one: every path returns true. The text test comes first, so
// ordinary pages skip the comparison with the callback.
bool QuelboLoginViewController::shouldStartLoadWithRequest(const QUrl &url)
{
    if (!url.toString().contains(QStringLiteral("thirdOpenApiToken")))
        return true;
    // Only the partner's redirect to our callback carries a binding; any other page that
    // names the token is loaded and ignored.
    if (!isPartnerCallback(url)) {
        // Only host and path are logged, as the query may hold the token.
        qCWarning(lcQuelbo).noquote() << "ignored a token address outside the callback:" << url.host() << url.path();
        return true;
    }
    // Percent escapes are decoded, but a plus sign stays a plus. An item missing from the query
    // yields an empty string and doesn't stop the flow.
    const QUrlQuery query(url);
    m_quelboInfo.affiliate_user_id = query.queryItemValue(QStringLiteral("affiliate_user_id"), QUrl::FullyDecoded);
    m_quelboInfo.openapi_token = query.queryItemValue(QStringLiteral("openapi_token"), QUrl::FullyDecoded);
    m_quelboInfo.user_id = query.queryItemValue(QStringLiteral("user_id"), QUrl::FullyDecoded);
    if (const auto user = storedUser())
        user->openApiToken = m_quelboInfo.openapi_token; // in memory; the calls that follow send it
    if (m_links.hideWebView)
        m_links.hideWebView();
    // Comes after the fields are filled, because the server check sends m_quelboInfo.user_id.
    quelboDone();
    return true;
}

// Asks the server about the partner account and branches on checkResult. With 1 it belongs to an
// account: the user's own is bound again at once, another's only after a question. With 2 a
// logged-in user is bound directly and a visitor is registered first. With any other value, or an
// error code, the loading display goes and the flow stops without a message.
void QuelboLoginViewController::quelboDone()
{
    setLoading(true, KRLocalizedString(QStringLiteral("请稍候...")));
    const auto user = storedUser();
    QPointer<QuelboLoginViewController> self(this);
    UserAccountHttpHelper::checkThirdPartyStateByOpenId(
        m_quelboInfo.user_id, user ? user->unionID : QString(), kAccountType,
        [self](qint32 code, const QString &, const QVariant &reply) {
            if (!self)
                return;
            if (code != 0) {
                self->setLoading(false);
                return;
            }
            const QVariantMap map = reply.toMap();
            self->m_checkResult = quint32(intValueForKey(map, QStringLiteral("checkResult")));
            // Read again instead of using `user` from above, since the stored user may have
            // changed while the request was under way.
            const auto stored = storedUser();
            if (self->m_checkResult == 1) {
                const qint64 owner = longLongValueForKey(map, QStringLiteral("userId"));
                if (stored && owner == stored->uid) {
                    self->startBindQuelbo();
                    return;
                }
                // The loading display goes before the question; startBindQuelbo puts it up again
                // if the user agrees.
                self->setLoading(false);
                if (!self->m_links.ask)
                    return;
                const QString title = KRLocalizedString(QStringLiteral("该枫屿的账号已经绑定了%@的账号，是否切换绑定到当前账号%@"));
                QString text = title;
                // The placeholders are filled one at a time, since replacing every "%@" at once
                // would put the first name in both places. With "A" and "B" the text ends up as
                // "…绑定了A的账号，是否切换绑定到当前账号B".
                text.replace(text.indexOf(QStringLiteral("%@")), 2, stringForKey(map, QStringLiteral("username")));
                text.replace(text.indexOf(QStringLiteral("%@")), 2, stored ? stored->userName : QString());
                self->m_links.ask(text, KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("切换")),
                                  [self](int index) {
                                      // Index 1 is the switch button, the second of the two
                                      // labels. Any other answer leaves the existing binding
                                      // untouched.
                                      if (self && index == 1)
                                          self->startBindQuelbo();
                                  });
                return;
            }
            if (self->m_checkResult != 2) {
                self->setLoading(false);
                return;
            }
            if (AccountManager::hasLoggedIn()) {
                self->startBindQuelbo();
                return;
            }
            // A visitor: a new account for the partner account, then its login.
            const QString userId = self->m_quelboInfo.user_id;
            // One id, the partner's user id, for the registration and the login that follows.
            UserAccountHttpHelper::thirdPartyRegisterByOpenId(
                userId, stored ? stored->unionID : QString(), kAccountType,
                stringForKey(map, QStringLiteral("username")), [self, userId](qint32 code, const QString &, const QVariant &) {
                    if (!self)
                        return;
                    if (code != 0) {
                        self->setLoading(false);
                        return;
                    }
                    // Sent only once the registration has succeeded; an error in either step ends
                    // the chain with the loading display down.
                    UserAccountHttpHelper::thirdPartyLoginByOpenId(
                        userId, QString(), kAccountType, [self](qint32 code, const QString &, const QVariant &) {
                            if (!self)
                                return;
                            if (code != 0) {
                                self->setLoading(false);
                                return;
                            }
                            self->getUserInfoWithBlock([self](NSSnsInfoPtr info) {
                                if (!self)
                                    return;
                                // `info` is null when the partner's profile couldn't be read. The
                                // hook is called all the same, so it has to accept null.
                                self->setLoading(false);
                                if (self->m_links.showFinishedProfile)
                                    self->m_links.showFinishedProfile(info);
                            });
                        });
                });
        });
}

// Makes the binding on the server, then stores it locally, then asks for the partner's nickname.
// An error code only removes the loading display and leaves the page open; a success goes on to
// didGetQuelboUserInfo, which closes it.
void QuelboLoginViewController::startBindQuelbo()
{
    setLoading(true, KRLocalizedString(QStringLiteral("请稍候...")));
    const auto user = storedUser();
    QPointer<QuelboLoginViewController> self(this);
    UserAccountHttpHelper::bindThirdPartyByOpenId(
        m_quelboInfo.user_id, QString(), user ? user->quilboNickname : QString(), kAccountType,
        [self](qint32 code, const QString &, const QVariant &) {
            if (!self)
                return;
            self->setLoading(false);
            if (code != 0)
                return;
            // Saved before the nickname is requested, so the token is kept even if that answer
            // never arrives. The user is read after it because the save hands over a new object.
            self->saveQuelbo();
            const auto stored = storedUser();
            // Without the hook a null partner is passed on, so the flow still reaches finish() and
            // closes.
            if (!self->m_links.requestQuilboUserInfo) {
                self->didGetQuelboUserInfo(nullptr);
                return;
            }
            self->m_links.requestQuilboUserInfo(self->m_quelboInfo.openapi_token, stored ? stored->uid : 0,
                                                self->m_quelboInfo.user_id, [self](QuilboUserDtoPtr partner) {
                                                    if (self)
                                                        self->didGetQuelboUserInfo(partner);
                                                });
        });
}

void QuelboLoginViewController::saveQuelbo()
{
    m_quelboInfo.save();
    if (const auto user = storedUser()) {
        // The changes are made on a copy and the copy is handed to the account manager, so holders
        // of the old object don't see it change under them.
        auto changed = std::make_shared<KorvaIMPositionUserInfo>(*user);
        changed->openApiToken = m_quelboInfo.openapi_token;
        AccountManager::saveLoggedUserInfo(changed);
    }
    // Posted after the saves, so observers that read the stored data find the new token. It goes
    // out even when there is no stored user.
    NotificationCenter::defaultCenter().post(kDidLoginQuelboNote);
}

// The nickname is a bonus: with a null partner or no stored user nothing is saved, but the flow
// finishes just the same.
void QuelboLoginViewController::didGetQuelboUserInfo(const QuilboUserDtoPtr &partner)
{
    if (partner) {
        if (const auto user = storedUser()) {
            auto changed = std::make_shared<KorvaIMPositionUserInfo>(*user);
            changed->quilboNickname = partner->nick_name;
            AccountManager::saveLoggedUserInfo(changed);
        }
    }
    finish();
}

void QuelboLoginViewController::didGetSnsInfo(const NSSnsInfoPtr &info)
{
    if (info) {
        if (const auto user = storedUser()) {
            auto changed = std::make_shared<KorvaIMPositionUserInfo>(*user);
            changed->quilboNickname = info->name;
            AccountManager::saveLoggedUserInfo(changed);
        }
    }
    finish();
}

// The shared end of both profile paths. The loading display is taken down first, and no member is
// used after the close hook has run.
void QuelboLoginViewController::finish()
{
    setLoading(false);
    if (m_links.close)
        m_links.close();
}

// Fetches the partner's profile. A non-empty `block` is called on every outcome, with null on
// failure, and even if the controller has gone by then, so the block must do its own check of the
// controller.
void QuelboLoginViewController::getUserInfoWithBlock(std::function<void(NSSnsInfoPtr)> block)
{
    const QString base = UserDefaults::standardUserDefaults().stringForKey(kQuelboUserApiBaseUrlSetting);
    const QString userId = m_quelboInfo.user_id;
    // The id is escaped because it becomes part of the path: "a/b" turns into "a%2Fb" and stays
    // one path element.
    const QString url = joined(base, QStringLiteral("/v20/account/users/%1.json").arg(QString::fromLatin1(QUrl::toPercentEncoding(userId))));
    QPointer<QuelboLoginViewController> self(this);
    HttpClientEngine::getRequestToHost(url, {}, partnerHeaders(), [self, block, userId](const QVariant &reply, bool success) {
        if (!success || reply.typeId() != QMetaType::QVariantMap) {
            if (self)
                self->setLoading(false);
            if (block)
                block(nullptr);
            return;
        }
        const QVariantMap map = reply.toMap();
        if (intValueForKey(map, QStringLiteral("code")) != 0) {
            const QString message = stringForKey(map, QStringLiteral("outMsg"));
            if (self && !message.isEmpty() && self->m_links.showMessage)
                self->m_links.showMessage(message);
            if (block)
                block(nullptr);
            return;
        }
        const QVariantMap data = map.value(QStringLiteral("data")).toMap();
        auto info = std::make_shared<NSSnsInfo>();
        // The two parts are joined with no separator, so the domain path has to end with its own
        // slash: "d/" and "a.png" give "d/a.png".
        info->logo = stringForKey(data, QStringLiteral("photo_domain_path")) + stringForKey(data, QStringLiteral("avatar"));
        info->name = stringForKey(data, QStringLiteral("nick_name"));
        info->uid = userId;
        // Only "female" gives 2; any other value, a missing one included, gives 1.
        info->gender = stringForKey(data, QStringLiteral("sex")) == QLatin1String("female") ? 2 : 1;
        if (block)
            block(info);
    });
}

// Sends the logged-in user's profile to the partner, with the account id encrypted as
// affiliate_user_id. Nothing is sent when no user is stored. The call is fire and forget: a
// failure is neither shown nor retried.
void QuelboLoginViewController::affiliateUserBind()
{
    const auto user = storedUser();
    if (!user)
        return;
    QVariantMap query;
    NSParameterHelper::zuzSetObject(query, DesUtility::encryptStr(QString::number(user->uid)),
                                    QStringLiteral("affiliate_user_id"));
    NSParameterHelper::zuzSetObject(query, NSParameterHelper::urlForFileID(user->picID, 32), QStringLiteral("avatar"));
    NSParameterHelper::zuzSetObject(query, user->nickName, QStringLiteral("nick_name"));
    NSParameterHelper::zuzSetObject(query, user->genderValue() == 1 ? QStringLiteral("male") : QStringLiteral("female"),
                                    QStringLiteral("sex"));
    NSParameterHelper::zuzSetObject(query, QString(), QStringLiteral("user_desc"));
    NSParameterHelper::zuzSetObject(query, QString(), QStringLiteral("city_name"));
    const QString base = UserDefaults::standardUserDefaults().stringForKey(kQuelboAffiliateApiBaseUrlSetting);
    HttpClientEngine::getRequestToHost(joined(base, QStringLiteral("/v20/affiliate/user/bind")), query,
                                       partnerHeaders(m_quelboInfo.openapi_token),
                                       [](const QVariant &, bool) {}); // the partner's answer is not read
}

// Runs when the user profile changes. The save comes first, so affiliateUserBind reads the user
// record after it was written; unlike the binding flow, this path doesn't close the page.
void QuelboLoginViewController::handleSignIndNotification()
{
    saveQuelbo();
    affiliateUserBind();
}
