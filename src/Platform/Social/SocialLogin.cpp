/*
 * Runs an authorisation-code login and answers the caller with the user's information or a
 * failure. getUserInfo() moves to the main thread and starts a session, which shows the sign-in
 * page, checks the redirect it ends on and trades the code for a token. It then asks QQ for the
 * open id, and last asks the platform for the user information. The calls run one after another,
 * each started from the reply before it, with their values kept in the session. Success and
 * failure both end in finish(), which lets only the first outcome through and schedules the
 * session's deletion.
 */
#include "Platform/Social/SocialLogin.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Network/ReplyClock.h"
#include "Platform/Network/TransportRelay.h"
#include "Platform/Social/SocialAuthorizationViewController.h"
#include "Platform/Social/SocialEndpoints.h"
#include "Platform/UI/NavigationController.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <memory>

Q_LOGGING_CATEGORY(lcSocialLogin, "pendari.social.login")

namespace platform {

namespace {

constexpr double kTransferTimeout = 30; // seconds without data
// 65536 bytes; it applies to replies that bypass the relay, as readBufferSizeFor() gives 0 for the
// others.
constexpr qint64 kReadBufferBytes = qint64(64) << 10;

using Fields = QList<QPair<QString, QString>>;

// Joins the pairs in list order as form text. Keys and values are percent-encoded, so a separator
// inside a value cannot split it: a = "x y" and b = "1&2" give a=x%20y&b=1%262.
QByteArray encoded(const Fields &fields)
{
    QByteArray text;
    for (const auto &[key, value] : fields) {
        // Empty only before the first pair, since a pair adds at least its equals sign.
        if (!text.isEmpty())
            text += '&';
        text += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return text;
}

QUrl withQuery(QUrl url, const Fields &fields)
{
    const QString existing = url.query(QUrl::FullyEncoded);
    const QString added = QString::fromLatin1(encoded(fields));
    // StrictMode takes the text as already encoded, so the escapes made above stay as they are. An
    // address with the query x=1 and an added y=2 ends in ?x=1&y=2.
    url.setQuery(existing.isEmpty() ? added : existing + u'&' + added, QUrl::StrictMode);
    return url;
}

// Scheme, host and path only: the queries carry the app secret, the code and the token.
QString loggable(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

QString randomState()
{
    // Four 32-bit words are 16 bytes, or 32 hex digits, which need no escaping in a query. The
    // system generator is used because the value must not be predictable.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

QString platformTitle(int platformCode)
{
    switch (platformCode) {
    case SocialPlatformCode::Sina: return KRLocalizedString(QStringLiteral("新浪微博"));
    case SocialPlatformCode::QQ: return QStringLiteral("QQ");
    // start() turns unserved codes away before it asks for a title, so what is left here is
    // WeChat.
    default: return KRLocalizedString(QStringLiteral("微信"));
    }
}

// A reply's fields: a JSON object, QQ's "callback( {...} );" wrapping of one, or the form
// text QQ's token call gives without "fmt=json".
QVariantMap replyFields(QByteArray body)
{
    body = body.trimmed();
    if (body.startsWith("callback(")) {
        const qsizetype open = body.indexOf('(');
        // The last closing bracket ends the wrapping, so one inside the object does no harm. For
        // callback( {"openid":"A"} ); open is 8 and close is 25, so 16 characters are taken and
        // trimmed to the 14 of the object. Without a closing bracket close is -1 and the body
        // counts as empty.
        const qsizetype close = body.lastIndexOf(')');
        body = close > open ? body.mid(open + 1, close - open - 1).trimmed() : QByteArray();
    }
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject())
        return document.object().toVariantMap();
    QVariantMap fields;
    // Text that is neither an object nor a token form, such as a plain error page, leaves the map
    // empty, which send() takes as a failure.
    if (body.contains("access_token=")) {
        const QUrlQuery query(QString::fromUtf8(body));
        for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
            fields.insert(key, value);
    }
    return fields;
}

// The platform's refusal inside a reply, empty when there is none: Weibo and QQ's
// authorisation calls name an "error", WeChat an "errcode", QQ's user information a "ret".
QString refusalIn(const QVariantMap &reply)
{
    if (reply.contains(QStringLiteral("error")) || reply.contains(QStringLiteral("error_code"))) {
        // The most readable text comes first; the plain word at the end keeps the result
        // non-empty, because send() tells a refusal by that.
        for (const char *key : {"error_description", "error", "error_code"}) {
            const QString text = reply.value(QLatin1String(key)).toString();
            if (!text.isEmpty())
                return text;
        }
        return QStringLiteral("error");
    }
    // A missing field converts to 0, the same as success, so replies without it pass on.
    if (reply.value(QStringLiteral("errcode")).toInt() != 0)
        return reply.value(QStringLiteral("errmsg")).toString();
    if (reply.value(QStringLiteral("ret")).toInt() != 0)
        return reply.value(QStringLiteral("msg")).toString();
    return {};
}

QString text(const QVariantMap &map, const char *key)
{
    return map.value(QLatin1String(key)).toString();
}

// One login, from the sign-in page to the user's information. Deletes itself once it has
// answered.
class SocialLoginSession : public QObject
{
public:
    // The transport is a child of the session and goes with it. The endpoints are copied once
    // here, so a later setEndpoints() does not affect a login under way.
    SocialLoginSession(int platformCode, const SocialAppKeys &keys, SocialLogin::Callback callback)
        : m_platform(platformCode), m_keys(keys), m_endpoints(SocialEndpointTable::endpoints(platformCode)),
          m_callback(std::move(callback)), m_network(TransportRelay::makeTransport(SocialLogin::kMaxReplyBytes, this))
    {
        // May still be invalid, when neither the keys nor the platform name an address; start()
        // checks that.
        m_redirect = keys.redirectUri.isEmpty() ? SocialEndpointTable::defaultRedirectUri(platformCode)
                                                : QUrl(keys.redirectUri);
    }

    void start(const SocialLogin::Presenter &presenter);

private:
    using Then = std::function<void(const QVariantMap &reply)>;

    QUrl authorizeUrl() const;
    void onRedirected(const QUrl &url);
    void onScreenGone();
    void requestToken(const QString &code);
    void requestOpenId();
    void requestUserInfo();
    void send(const QString &step, const QUrl &url, const QByteArray *formBody, Then then);
    void finishUserInfo(const QVariantMap &reply);
    void fail(qint32 code, const QString &message);
    void finish(const QVariantMap &result, qint32 code, const QString &message);

    const int m_platform;
    const SocialAppKeys m_keys;
    const SocialEndpoints m_endpoints;
    SocialLogin::Callback m_callback;
    QUrl m_redirect;
    // Sent with the sign-in address and compared with the one the redirect brings back.
    QString m_state;
    // Not owned; turns null when the screen is destroyed, so it is tested before each dismissal.
    QPointer<SocialAuthorizationViewController> m_screen;
    QNetworkAccessManager *m_network;
    // Set by the first finish(); later outcomes are dropped.
    bool m_finished = false;
    // Once set, the screen's disappearance no longer counts as a cancellation.
    bool m_codeReceived = false;
    QString m_accessToken;
    // Read from the token reply; the Weibo branches use it.
    QString m_uid;
    // This and m_unionId come from the token reply, and for QQ are overwritten by the open id
    // reply.
    QString m_openId;
    QString m_unionId;
};

// Checks what can be known beforehand, then shows the sign-in page. The early failures also go
// through fail(), so the callback hears of them and the session is freed.
void SocialLoginSession::start(const SocialLogin::Presenter &presenter)
{
    if (!m_endpoints.isValid()) {
        fail(SocialLogin::kAuthorizationFailedCode, QStringLiteral("platform not served"));
        return;
    }
    if (m_keys.appId.isEmpty() || !m_redirect.isValid()) {
        qCWarning(lcSocialLogin) << "platform" << m_platform << "has no app id or redirect address";
        fail(SocialLogin::kAuthorizationFailedCode, QStringLiteral("app not registered with the platform"));
        return;
    }
    ViewController *top = presenter ? presenter() : nullptr;
    if (!top) {
        fail(SocialLogin::kAuthorizationFailedCode, QStringLiteral("no screen to sign in on"));
        return;
    }
    // Must be set before authorizeUrl() puts it into the address.
    m_state = randomState();
    auto *screen = new SocialAuthorizationViewController(platformTitle(m_platform), m_redirect);
    m_screen = screen;
    connect(screen, &SocialAuthorizationViewController::redirected, this, &SocialLoginSession::onRedirected);
    connect(screen, &SocialAuthorizationViewController::cancelRequested, this,
            [this] { fail(SocialLogin::kCancelledCode, QStringLiteral("cancelled")); });
    connect(screen, &SocialAuthorizationViewController::loadFailed, this, [this] {
        qCWarning(lcSocialLogin).noquote() << "sign-in page failed to load from" << loggable(m_endpoints.authorize);
        fail(SocialLogin::kAuthorizationFailedCode, QStringLiteral("sign-in page not reachable"));
    });
    // Catches the screen going away without its cancel button being used.
    connect(screen, &QObject::destroyed, this, &SocialLoginSession::onScreenGone);
    // The view need not exist yet; the screen keeps the address until it does.
    screen->loadAuthorizePage(authorizeUrl());
    top->presentViewController(new NavigationController(screen), true);
}

QUrl SocialLoginSession::authorizeUrl() const
{
    Fields fields;
    // WeChat names the app "appid" where the others use "client_id", and needs its own scope for
    // this sign-in page.
    if (m_platform == SocialPlatformCode::Wechat) {
        fields = {{QStringLiteral("appid"), m_keys.appId},
                  {QStringLiteral("redirect_uri"), m_redirect.toString()},
                  {QStringLiteral("response_type"), QStringLiteral("code")},
                  {QStringLiteral("scope"), QStringLiteral("snsapi_login")},
                  {QStringLiteral("state"), m_state}};
    } else {
        fields = {{QStringLiteral("response_type"), QStringLiteral("code")},
                  {QStringLiteral("client_id"), m_keys.appId},
                  {QStringLiteral("redirect_uri"), m_redirect.toString()},
                  {QStringLiteral("state"), m_state}};
        if (m_platform == SocialPlatformCode::QQ)
            fields.append({QStringLiteral("scope"), QStringLiteral("get_user_info")});
    }
    QUrl url = withQuery(m_endpoints.authorize, fields);
    // WeChat's sign-in links end in #wechat_redirect, after the query.
    if (m_platform == SocialPlatformCode::Wechat)
        url.setFragment(QStringLiteral("wechat_redirect"));
    return url;
}

// Sorts the redirect into declined, refused, or a code to trade. The state is compared first, so
// nothing else in the address is acted on unless it belongs to this login. With the right state,
// no code and no error means declined, error=server_error means refused, and code=abc alone goes
// on to the token.
void SocialLoginSession::onRedirected(const QUrl &url)
{
    const QUrlQuery query(url);
    if (query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != m_state) {
        qCWarning(lcSocialLogin) << "platform" << m_platform << "came back with a foreign state";
        fail(SocialLogin::kAuthorizationFailedCode, QStringLiteral("state mismatch"));
        return;
    }
    const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    // A refusal on the page comes back as "access_denied" (Weibo adds its code 21330);
    // WeChat sends the user back with the state and no code.
    if (error == QLatin1String("access_denied")
        || query.queryItemValue(QStringLiteral("error_code")) == QLatin1String("21330")
        || (error.isEmpty() && code.isEmpty())) {
        fail(SocialLogin::kCancelledCode, QStringLiteral("authorisation declined"));
        return;
    }
    if (!error.isEmpty()) {
        fail(SocialLogin::kAuthorizationFailedCode, QStringLiteral("authorisation refused: ") + error);
        return;
    }
    m_codeReceived = true;
    if (m_screen) {
        // Cut before dismissing, so that nothing the closing screen emits can end a login that is
        // still going on.
        disconnect(m_screen, nullptr, this, nullptr);
        m_screen->dismissViewController(true);
    }
    requestToken(code);
}

// Closing the page before a code came counts as the user's cancellation; once a code is there, the
// login no longer needs the page.
void SocialLoginSession::onScreenGone()
{
    if (!m_codeReceived)
        fail(SocialLogin::kCancelledCode, QStringLiteral("sign-in page closed"));
}

// Trades the code for a token. Weibo is sent a form body, while QQ and WeChat get their fields in
// the query of a GET. One continuation serves all three and picks the next call.
void SocialLoginSession::requestToken(const QString &code)
{
    const QString redirect = m_redirect.toString();
    auto tokenArrived = [this](const QVariantMap &reply) {
        m_accessToken = text(reply, "access_token");
        // Fields the platform did not send come out as empty strings; only the token is required
        // at this point.
        m_uid = text(reply, "uid");
        m_openId = text(reply, "openid");
        m_unionId = text(reply, "unionid");
        if (m_accessToken.isEmpty()) {
            qCWarning(lcSocialLogin) << "platform" << m_platform << "answered the code without a token";
            fail(SocialLogin::kAuthorizationFailedCode, QStringLiteral("token reply without a token"));
            return;
        }
        // QQ's user information call needs an open id, which takes a call of its own.
        if (m_platform == SocialPlatformCode::QQ)
            requestOpenId();
        else
            requestUserInfo();
    };
    switch (m_platform) {
    case SocialPlatformCode::Sina: {
        const QByteArray body = encoded({{QStringLiteral("client_id"), m_keys.appId},
                                         {QStringLiteral("client_secret"), m_keys.secret},
                                         {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                                         {QStringLiteral("code"), code},
                                         {QStringLiteral("redirect_uri"), redirect}});
        // A pointer to the local body is enough: send() hands the bytes to post() before it
        // returns.
        send(QStringLiteral("token"), m_endpoints.token, &body, tokenArrived);
        break;
    }
    case SocialPlatformCode::QQ:
        send(QStringLiteral("token"),
             withQuery(m_endpoints.token, {{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                                           {QStringLiteral("client_id"), m_keys.appId},
                                           {QStringLiteral("client_secret"), m_keys.secret},
                                           {QStringLiteral("code"), code},
                                           {QStringLiteral("redirect_uri"), redirect},
                                           {QStringLiteral("fmt"), QStringLiteral("json")}}),
             nullptr, tokenArrived);
        break;
    default:
        send(QStringLiteral("token"),
             withQuery(m_endpoints.token, {{QStringLiteral("appid"), m_keys.appId},
                                           {QStringLiteral("secret"), m_keys.secret},
                                           {QStringLiteral("code"), code},
                                           {QStringLiteral("grant_type"), QStringLiteral("authorization_code")}}),
             nullptr, tokenArrived);
        break;
    }
}

// The QQ step between token and user information. unionid=1 asks for the union id too, but only
// the open id is required: without a union id finishUserInfo() falls back to it.
void SocialLoginSession::requestOpenId()
{
    send(QStringLiteral("open id"),
         withQuery(m_endpoints.openId, {{QStringLiteral("access_token"), m_accessToken},
                                        {QStringLiteral("unionid"), QStringLiteral("1")},
                                        {QStringLiteral("fmt"), QStringLiteral("json")}}),
         nullptr, [this](const QVariantMap &reply) {
             m_openId = text(reply, "openid");
             m_unionId = text(reply, "unionid");
             if (m_openId.isEmpty()) {
                 qCWarning(lcSocialLogin) << "platform" << m_platform << "gave no open id for the token";
                 fail(SocialLogin::kAuthorizationFailedCode, QStringLiteral("open id reply without an open id"));
                 return;
             }
             requestUserInfo();
         });
}

// Last call of the chain. The token alone is not enough: Weibo is also given the uid, WeChat the
// open id, and QQ the open id together with the app id.
void SocialLoginSession::requestUserInfo()
{
    Fields fields{{QStringLiteral("access_token"), m_accessToken}};
    if (m_platform == SocialPlatformCode::Sina) {
        fields.append({QStringLiteral("uid"), m_uid});
    } else if (m_platform == SocialPlatformCode::QQ) {
        fields.append({QStringLiteral("oauth_consumer_key"), m_keys.appId});
        fields.append({QStringLiteral("openid"), m_openId});
    } else {
        fields.append({QStringLiteral("openid"), m_openId});
    }
    send(QStringLiteral("user information"), withQuery(m_endpoints.userInfo, fields), nullptr,
         [this](const QVariantMap &reply) { finishUserInfo(reply); });
}

// The share service's result: for QQ and WeChat "uid" is the union id (QQ falls back to the
// open id) and "openid" the open id; QQ's gender stays its text ("男"), the others' "m" or not.
void SocialLoginSession::finishUserInfo(const QVariantMap &reply)
{
    // The inserts below merge into this map, so the marker stays in the result for each platform.
    QVariantMap result{{QStringLiteral("isUserInfo"), true}};
    if (m_platform == SocialPlatformCode::Sina) {
        // The token reply's uid wins; the id in the user information serves when that one was
        // absent.
        const QString uid = m_uid.isEmpty() ? text(reply, "idstr") : m_uid;
        QString icon = text(reply, "avatar_large");
        if (icon.isEmpty())
            icon = text(reply, "profile_image_url");
        result.insert({{QStringLiteral("uid"), uid}, {QStringLiteral("openid"), uid},
                       {QStringLiteral("name"), text(reply, "screen_name")},
                       {QStringLiteral("gender"), text(reply, "gender")}, {QStringLiteral("iconurl"), icon}});
    } else if (m_platform == SocialPlatformCode::QQ) {
        QString icon = text(reply, "figureurl_qq_2");
        if (icon.isEmpty())
            icon = text(reply, "figureurl_qq_1");
        result.insert({{QStringLiteral("uid"), m_unionId.isEmpty() ? m_openId : m_unionId},
                       {QStringLiteral("openid"), m_openId}, {QStringLiteral("name"), text(reply, "nickname")},
                       {QStringLiteral("gender"), text(reply, "gender")}, {QStringLiteral("iconurl"), icon}});
    } else {
        // The test is for the key, so the ids from the token reply are used only where this reply
        // has none.
        const QString unionId = reply.contains(QStringLiteral("unionid")) ? text(reply, "unionid") : m_unionId;
        const QString openId = reply.contains(QStringLiteral("openid")) ? text(reply, "openid") : m_openId;
        // WeChat's "sex": 1 male, 2 female, 0 unknown.
        result.insert({{QStringLiteral("uid"), unionId}, {QStringLiteral("openid"), openId},
                       {QStringLiteral("name"), text(reply, "nickname")},
                       {QStringLiteral("gender"), reply.value(QStringLiteral("sex")).toInt() == 1 ? QStringLiteral("m")
                                                                                                   : QStringLiteral("f")},
                       {QStringLiteral("iconurl"), text(reply, "headimgurl")}});
    }
    finish(result, 0, QString());
}

// Makes one call and passes its fields to then, or ends the login. A null formBody means GET;
// otherwise the body is posted as a form. step names the call in the log and in the failure
// message. then is not run once the session is gone, because the session is the context object of
// the connections.
void SocialLoginSession::send(const QString &step, const QUrl &url, const QByteArray *formBody, Then then)
{
    QNetworkRequest request(url);
    // The calls carry the app secret, the code or the token: a redirect may only stay on the
    // platform's own origin (a 307 would send the body on).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply *reply = nullptr;
    if (formBody) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = m_network->post(request, *formBody);
    } else {
        reply = m_network->get(request);
    }
    // However slowly its bytes come, a call ends in time.
    new ReplyClock(reply, {kTransferTimeout, ReplyClock::kHeaderTimeout, SocialLogin::kCallDeadline});
    // Read as it arrives, within the cap: these replies are a few fields, never a page.
    reply->setReadBufferSize(TransportRelay::readBufferSizeFor(m_network, url, kReadBufferBytes));
    // Shared, because take is copied into both connections and the finished handler reads the same
    // values; separate copies would drift apart.
    auto body = std::make_shared<QByteArray>();
    auto overCap = std::make_shared<bool>(false);
    auto take = [reply, body, overCap] {
        const QByteArray chunk = reply->readAll();
        if (*overCap)
            return;
        // Checked before appending, so body never grows past the cap; a reply of exactly that size
        // still passes.
        if (body->size() + chunk.size() > SocialLogin::kMaxReplyBytes) {
            *overCap = true;
            body->clear();
            // abort() emits finished from inside this call, so the flag must already be set for
            // that handler to report the size and not an empty reply.
            reply->abort();
            return;
        }
        body->append(chunk);
    };
    connect(reply, &QNetworkReply::readyRead, this, take);
    connect(reply, &QNetworkReply::finished, this, [this, reply, step, url, body, overCap, take, then = std::move(then)] {
        // Deferred, since the reply is still emitting its signal.
        reply->deleteLater();
        // Fetches what came after the last readyRead. A closed reply, as after abort(), can no
        // longer be read.
        if (reply->isOpen())
            take();
        // 0 when no response arrived; the empty body then makes the call fail.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (*overCap) {
            qCWarning(lcSocialLogin).noquote() << step << "failed at" << loggable(url) << ": the reply is larger than"
                                               << SocialLogin::kMaxReplyBytes << "bytes";
            fail(SocialLogin::kAuthorizationFailedCode, step + QStringLiteral(" failed"));
            return;
        }
        const QVariantMap fields = replyFields(*body);
        const QString refusal = refusalIn(fields);
        // Any one of the three fails the call: a 200 with a refusal inside as well as a 500 with
        // readable fields. A JSON body cut short by a timeout does not parse and so arrives here
        // without fields.
        if (fields.isEmpty() || !refusal.isEmpty() || status >= 400) {
            // Never errorString(): it names the whole URL, secret and code included.
            qCWarning(lcSocialLogin).noquote() << step << "failed at" << loggable(url) << "HTTP" << status
                                               << "network error" << int(reply->error());
            fail(SocialLogin::kAuthorizationFailedCode,
                 step + (refusal.isEmpty() ? QStringLiteral(" failed") : QStringLiteral(" refused: ") + refusal));
            return;
        }
        then(fields);
    });
}

// The message goes both into the result map and beside it, so the callback may read either.
void SocialLoginSession::fail(qint32 code, const QString &message)
{
    finish({{QStringLiteral("message"), message}}, code, message);
}

void SocialLoginSession::finish(const QVariantMap &result, qint32 code, const QString &message)
{
    // A second outcome would find the callback already moved away and the deletion already
    // scheduled.
    if (m_finished)
        return;
    m_finished = true;
    if (m_screen) {
        // Cut before dismissing, so the screen's destruction does not report back to this session.
        disconnect(m_screen, nullptr, this, nullptr);
        m_screen->dismissViewController(true);
    }
    // The task holds its own values and no pointer to the session, so it can run after the session
    // is deleted.
    Dispatch::asyncOnMain([callback = std::move(m_callback), result, code, message] {
        if (callback)
            callback(result, code, message);
    });
    // Deferred, because finish() is reached from slots and reply handlers of this object that are
    // still on the stack.
    deleteLater();
}

} // namespace

bool SocialLogin::servesPlatform(int platformCode)
{
    // Asks the built-in table, so a replacement set for a platform does not change the answer: 0,
    // 1 and 4 are served, 2 is not.
    return SocialEndpointTable::publicEndpoints(platformCode).isValid();
}

// The keys and the presenter are copied into the task, so the caller's objects need not outlive
// this call; the presenter is asked for a screen on the main thread.
void SocialLogin::getUserInfo(int platformCode, const SocialAppKeys &keys, const Presenter &presenter,
                              Callback callback)
{
    // The session's network access and screen belong to the main thread.
    Dispatch::runOnMain([platformCode, keys, presenter, callback = std::move(callback)]() mutable {
        // Owned by nobody else: finish() schedules its deletion, also when start() gives up early.
        auto *session = new SocialLoginSession(platformCode, keys, std::move(callback));
        session->start(presenter);
    });
}

} // namespace platform
