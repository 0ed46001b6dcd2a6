#pragma once

#include <QUrl>

namespace platform {

// The share codes of the platforms the social login kit serves.
namespace SocialPlatformCode {
constexpr int Sina = 0;
constexpr int Wechat = 1;
constexpr int QQ = 4;
} // namespace SocialPlatformCode

// Where a platform's authorisation-code login is served.
struct SocialEndpoints
{
    QUrl authorize; // the page the user signs in on
    QUrl token;     // exchanges the code for an access token
    QUrl openId;    // QQ only: the token's open id and union id
    QUrl userInfo;

    bool isValid() const { return authorize.isValid() && token.isValid() && userInfo.isValid(); }
    bool operator==(const SocialEndpoints &) const = default;
};

// The platforms' public addresses, in one place. Tests point a platform at their own server.
class SocialEndpointTable
{
public:
    // Empty for a code the kit does not serve.
    static SocialEndpoints endpoints(int platformCode);
    static SocialEndpoints publicEndpoints(int platformCode);
    // An empty value gives the platform its public addresses back.
    static void setEndpoints(int platformCode, const SocialEndpoints &endpoints);
    // The redirect address used when the application's record names none: Weibo serves one
    // for every app; QQ and WeChat only accept the address registered for the app.
    static QUrl defaultRedirectUri(int platformCode);
};

} // namespace platform
