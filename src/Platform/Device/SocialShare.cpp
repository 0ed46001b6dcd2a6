#include "Platform/Device/SocialShare.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/MessageComposer.h"

#include <QLoggingCategory>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcSocialShare, "pendari.device.socialshare")

constexpr qint64 kSmsPlatform = 13;

// A device without any platform application: only SMS, which the system composer sends, works.
class NoClientSocialShare : public SocialShareBackend
{
public:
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
        qCInfo(lcSocialShare) << "no client of platform" << platform << "installed";
        const SocialShareError error{SocialShareError::Code::NotInstalled,
                                     QStringLiteral("The platform's application is not installed.")};
        Dispatch::asyncOnMain([completion = std::move(completion), error] {
            if (completion)
                completion(QVariant(), error);
        });
    }
    bool hasEditScreen() override { return false; }
    bool handleOpenURL(const QUrl &) override { return false; }

private:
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
                completion(QVariant(), std::nullopt);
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

std::shared_ptr<SocialShareBackend> &installedSocialShare()
{
    return Shared<SocialShareSlot>::instance().backend;
}

} // namespace

SocialShareBackend &SocialShare::kit()
{
    auto &backend = installedSocialShare();
    if (!backend)
        backend = std::make_shared<NoClientSocialShare>();
    return *backend;
}

void SocialShare::setBackend(std::shared_ptr<SocialShareBackend> backend)
{
    installedSocialShare() = std::move(backend);
}

void RecordingSocialShare::share(qint64 platform, const SocialShareMessage &message, ViewController *from,
                                 SocialShareCompletion completion)
{
    shares.append({platform, message, from});
    // The outcome is read when the answer comes, so a test may change it meanwhile.
    auto answer = [this, completion = std::move(completion)] {
        std::optional<SocialShareError> error;
        if (outcome == Outcome::Cancel)
            error = SocialShareError{SocialShareError::Code::Cancelled, QStringLiteral("Cancelled.")};
        else if (outcome == Outcome::Failure)
            error = SocialShareError{SocialShareError::Code::Failed, QStringLiteral("Failed.")};
        if (completion)
            completion(QVariant(), error);
    };
    if (deferCompletion)
        pending.append(std::move(answer));
    else
        answer();
}

bool RecordingSocialShare::handleOpenURL(const QUrl &url)
{
    openedUrls.append(url);
    return url.scheme().startsWith(QLatin1String("wx")) || url.scheme().startsWith(QLatin1String("tencent"));
}

} // namespace platform
