#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class ViewController;

// One share object of a social-platform message, in the kit's four kinds.
struct SocialShareObject
{
    enum class Kind { Text = 0, Image = 1, WebPage = 2, Video = 3 };
    Kind kind = Kind::Text;
    QString title;
    QString description;
    QImage thumbnail;
    // The full image of an image object.
    QImage image;
    // The page link of a web page, the address of a video.
    QString url;
    // The picture's web address, where it has one: what a platform's web share page can show.
    QString imageUrl;
};

// A message carries at most one share object; a message without one is still handed over.
struct SocialShareMessage
{
    std::optional<SocialShareObject> object;
};

struct SocialShareError
{
    enum class Code { NotInstalled = 2008, Cancelled = 2009, Failed = 2010 };
    Code code = Code::Failed;
    QString message;
};

// The completion of a share: no error is success, or, with a result that isHandedOver, a
// hand-over to another program whose outcome is not known here.
using SocialShareCompletion =
    std::function<void(const QVariant &result, const std::optional<SocialShareError> &error)>;

// The social platforms' client kit. Platforms are the kit's signed numbers (0 the micro-blog,
// 1 and 2 WeChat, 4 and 5 QQ, 6 Tencent's micro-blog, 13 SMS).
class SocialShareBackend
{
public:
    virtual ~SocialShareBackend() = default;
    virtual bool isInstalled(qint64 platform) = 0;
    // Whether the installed application takes shares from the kit (an old WeChat does not).
    virtual bool isSupported(qint64 platform) { return isInstalled(platform); }
    // The completion runs once, on the main thread, possibly before share returns.
    virtual void share(qint64 platform, const SocialShareMessage &message, ViewController *from,
                       SocialShareCompletion completion) = 0;
    // The kit's own share edit screen.
    virtual bool hasEditScreen() = 0;
    // An answer of a platform application coming back through a link; true when it was one.
    virtual bool handleOpenURL(const QUrl &url) = 0;
};

// The kit the application talks to. The default answers as a device with no platform
// application installed: nothing is installed and there is no edit screen; the micro-blog is
// shared through its web share page in the browser, SMS through the system composer, and any
// other platform fails with a clear error.
class SocialShare
{
public:
    static SocialShareBackend &kit();
    // Replaces the kit; null restores the default.
    static void setBackend(std::shared_ptr<SocialShareBackend> backend);
    // The micro-blog's web share page for a message: its link, its title and text, and its
    // picture's web address.
    static QUrl sinaWebShareUrl(const SocialShareMessage &message);
    // Whether the micro-blog shares through its web page here (no client to take it).
    static bool sharesSinaByWebPage();
    // The result of a share handed to another program (a browser, a message program).
    static QVariant handedOverResult();
    static bool isHandedOver(const QVariant &result);
};

// A kit for tests: records every share and answers with the outcome set.
class RecordingSocialShare : public SocialShareBackend
{
public:
    enum class Outcome { Success, Cancel, Failure };
    struct Shared
    {
        qint64 platform = -1;
        SocialShareMessage message;
        ViewController *from = nullptr;
    };
    // SMS, as in the default kit, whenever the system composer can send.
    bool isInstalled(qint64 platform) override;
    bool isSupported(qint64 platform) override { return isInstalled(platform) && !unsupported.contains(platform); }
    void share(qint64 platform, const SocialShareMessage &message, ViewController *from,
               SocialShareCompletion completion) override;
    bool hasEditScreen() override { return false; }
    bool handleOpenURL(const QUrl &url) override;

    QList<qint64> installed;
    QList<qint64> unsupported;
    Outcome outcome = Outcome::Success;
    // When set, completions wait in `pending` until the test runs them.
    bool deferCompletion = false;
    QList<std::function<void()>> pending;
    QList<Shared> shares;
    QList<QUrl> openedUrls;
};

} // namespace platform
