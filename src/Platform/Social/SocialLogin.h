#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

namespace platform {

class ViewController;

// What the application registered with a platform: its app id, its secret and the redirect
// address the platform sends the user back to.
struct SocialAppKeys
{
    QString appId;
    QString secret;
    QString redirectUri; // empty: the platform's default, where it has one
};

// The share service's user information over OAuth 2 authorisation-code login, for the share
// codes 0 (Sina Weibo), 1 (WeChat) and 4 (QQ). The platform's sign-in page is presented in a
// web page screen; the code it sends back is exchanged for a token, with which the user's
// information is fetched.
class SocialLogin
{
public:
    static constexpr qint32 kCancelledCode = 2009;
    static constexpr qint32 kAuthorizationFailedCode = 2002;
    // The most a platform's reply may bring; a longer one fails the sign-in.
    static constexpr qint64 kMaxReplyBytes = qint64(256) << 10;
    // The longest one call to a platform may take, however slowly its reply comes.
    static constexpr double kCallDeadline = 60;

    // (result, 0, empty) on success: "uid", "openid", "name", "gender", "iconurl" and
    // "isUserInfo"; (a map with "message", error code, the message) on failure.
    using Callback = std::function<void(const QVariantMap &result, qint32 errorCode, const QString &message)>;
    // The screen to present the sign-in page over; null when there is none.
    using Presenter = std::function<ViewController *()>;

    static bool servesPlatform(int platformCode);

    // Answers exactly once, on the main thread and never before returning: also when the
    // user cancels or the screen is closed from elsewhere.
    static void getUserInfo(int platformCode, const SocialAppKeys &keys, const Presenter &presenter,
                            Callback callback);
};

} // namespace platform
