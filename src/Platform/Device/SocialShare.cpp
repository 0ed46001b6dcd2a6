/*
 * Passes share messages to one current kit, and holds both the default kit and a recording one for
 * tests. Callers reach the kit through kit(), which creates the default on first need, and the
 * platform number then decides the route: text message, web page or an error. The outcome comes
 * back through the completion as a result and an optional error, where a special result marks a
 * share that was handed over without a known end. Completions may be empty, so they are checked
 * before they are called.
 */
#include "Platform/Device/SocialShare.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/MessageComposer.h"

#include <QLoggingCategory>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcSocialShare, "pendari.device.socialshare")

constexpr qint64 kSinaPlatform = 0;
constexpr qint64 kSmsPlatform = 13;

// A device without any platform application: SMS goes to the system composer, and the
// micro-blog, which takes shares without its application, to its web share page.
class NoClientSocialShare : public SocialShareBackend
{
public:
    // The micro-blog counts as not installed although share() accepts it; sharesSinaByWebPage()
    // relies on that answer to tell the web route apart.
    bool isInstalled(qint64 platform) override
    {
        return platform == kSmsPlatform && MessageComposer::canSendText();
    }
    void share(qint64 platform, const SocialShareMessage &message, ViewController *from,
               SocialShareCompletion completion) override
    {
        if (platform == kSmsPlatform) {
            shareBySms(message, from, std::move(completion));
            return;
        }
        if (platform == kSinaPlatform) {
            shareByWebPage(message, std::move(completion));
            return;
        }
        qCInfo(lcSocialShare) << "no client of platform" << platform << "installed";
        const SocialShareError error{SocialShareError::Code::NotInstalled,
                                     QStringLiteral("The platform's application is not installed.")};
        // Posted rather than called here, so this failure reaches the caller by the same path as
        // the web page's outcome.
        Dispatch::asyncOnMain([completion = std::move(completion), error] {
            if (completion)
                completion(QVariant(), error);
        });
    }
    bool hasEditScreen() override { return false; }
    bool handleOpenURL(const QUrl &) override { return false; }

private:
    // Handed over once the page is open in the browser; what the user does there is the page's.
    static void shareByWebPage(const SocialShareMessage &message, SocialShareCompletion completion)
    {
        // Opened before the completion is posted, so the completion can report whether the browser
        // took the page.
        const bool opened = Application::sharedApplication().openURL(SocialShare::sinaWebShareUrl(message));
        if (!opened)
            qCInfo(lcSocialShare) << "the micro-blog's share page could not be opened";
        Dispatch::asyncOnMain([completion = std::move(completion), opened] {
            if (!completion)
                return;
            if (opened)
                completion(SocialShare::handedOverResult(), std::nullopt);
            else
                completion(QVariant(), SocialShareError{SocialShareError::Code::Failed,
                                                        QStringLiteral("The share page could not be opened.")});
        });
    }

    // A page link replaces the description instead of joining it, and the title is not used. A
    // message without an object still opens the composer, with an empty body.
    static void shareBySms(const SocialShareMessage &message, ViewController *from, SocialShareCompletion completion)
    {
        // The text message carries what the wrapper put in the page link (text and link),
        // else the description.
        QString body;
        if (message.object)
            body = message.object->url.isEmpty() ? message.object->description : message.object->url;
        MessageComposer::compose({}, body, from, [completion = std::move(completion)](MessageComposer::Result result) {
            if (!completion)
                return;
            switch (result) {
            case MessageComposer::Result::Sent:
                // An empty result without an error is plain success; the hand-over below differs
                // from it only by its result.
                completion(QVariant(), std::nullopt);
                break;
            // Not an error, but not known to be sent either.
            case MessageComposer::Result::HandedOver:
                completion(SocialShare::handedOverResult(), std::nullopt);
                break;
            case MessageComposer::Result::Cancelled:
                completion(QVariant(), SocialShareError{SocialShareError::Code::Cancelled, QStringLiteral("Cancelled.")});
                break;
            case MessageComposer::Result::Failed:
                completion(QVariant(),
                           SocialShareError{SocialShareError::Code::Failed, QStringLiteral("The message could not be sent.")});
                break;
            }
        });
    }
};

// Per process, and fresh for every test.
struct SocialShareSlot
{
    std::shared_ptr<SocialShareBackend> backend;
};

// Returns a reference to the slot's pointer, so kit() can fill it and setBackend() can replace it
// in place.
std::shared_ptr<SocialShareBackend> &installedSocialShare()
{
    return Shared<SocialShareSlot>::instance().backend;
}

} // namespace

// The slot owns the kit, so the reference should not be kept across a call of setBackend(), which
// may destroy it.
SocialShareBackend &SocialShare::kit()
{
    auto &backend = installedSocialShare();
    if (!backend)
        backend = std::make_shared<NoClientSocialShare>();
    return *backend;
}

// Builds up to three parameters. Title "Run" with description "5 km" gives title=Run%205%20km,
// while title and description both "Run" give title=Run. A link ending in ?a=1&b=2 ends in
// %3Fa%3D1%26b%3D2, so its & does not start a new parameter of the page.
QUrl SocialShare::sinaWebShareUrl(const SocialShareMessage &message)
{
    QStringList words;
    QString link;
    QString picture;
    if (message.object) {
        const SocialShareObject &object = *message.object;
        for (const QString &part : {object.title.trimmed(), object.description.trimmed()})
            if (!part.isEmpty() && !words.contains(part))
                words.append(part);
        link = object.url;
        // The page fetches the picture itself: only a web address will do.
        const QUrl address(object.imageUrl);
        // QUrl lowercases the scheme, so the spelling of the address does not matter. A local path
        // leaves the picture out.
        if (address.scheme() == u"http" || address.scheme() == u"https")
            picture = object.imageUrl;
    }
    // Each value encoded on its own, so a link's own query stays inside its parameter.
    QByteArray query;
    // An empty value drops its whole parameter. The separator depends on what is already there, so
    // the query does not begin with & when the link is missing.
    const auto add = [&query](const char *key, const QString &value) {
        if (value.isEmpty())
            return;
        if (!query.isEmpty())
            query += '&';
        query += key;
        query += '=';
        query += QUrl::toPercentEncoding(value);
    };
    add("url", link);
    add("title", words.join(QLatin1Char(' ')));
    add("pic", picture);
    QUrl url(QStringLiteral("https://service.weibo.com/share/share.php"));
    // The query is already encoded and pure ASCII, so the Latin-1 conversion loses nothing and
    // strict parsing has nothing to correct.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

bool SocialShare::sharesSinaByWebPage()
{
    return !kit().isInstalled(kSinaPlatform);
}

QVariant SocialShare::handedOverResult()
{
    return QStringLiteral("handedOver");
}

// The type is checked first because toString() would also convert other types. The empty result of
// a plain success is not a hand-over.
bool SocialShare::isHandedOver(const QVariant &result)
{
    return result.typeId() == QMetaType::QString && result.toString() == u"handedOver";
}

void SocialShare::setBackend(std::shared_ptr<SocialShareBackend> backend)
{
    installedSocialShare() = std::move(backend);
}

// The list makes a platform installed for a test; SMS also follows the composer.
bool RecordingSocialShare::isInstalled(qint64 platform)
{
    return installed.contains(platform) || (platform == kSmsPlatform && MessageComposer::canSendText());
}

void RecordingSocialShare::share(qint64 platform, const SocialShareMessage &message, ViewController *from,
                                 SocialShareCompletion completion)
{
    // Recorded before any answer, so a completion that looks at shares finds its own entry.
    shares.append({platform, message, from});
    // The outcome is read when the answer comes, so a test may change it meanwhile.
    auto answer = [this, completion = std::move(completion)] {
        // Success leaves the error empty. The answer reads the recorder's members, so the recorder
        // has to outlive the answers in pending.
        std::optional<SocialShareError> error;
        if (outcome == Outcome::Cancel)
            error = SocialShareError{SocialShareError::Code::Cancelled, QStringLiteral("Cancelled.")};
        else if (outcome == Outcome::Failure)
            error = SocialShareError{SocialShareError::Code::Failed, QStringLiteral("Failed.")};
        if (completion)
            completion(QVariant(), error);
    };
    // Nothing here takes an answer out of pending again; running the same entry twice calls its
    // completion twice.
    if (deferCompletion)
        pending.append(std::move(answer));
    else
        answer();
}

// Links are recorded whether or not they are recognised. A scheme such as wx123 is taken as a
// platform's answer, https is not.
bool RecordingSocialShare::handleOpenURL(const QUrl &url)
{
    openedUrls.append(url);
    return url.scheme().startsWith(QLatin1String("wx")) || url.scheme().startsWith(QLatin1String("tencent"));
}

} // namespace platform
