/*
 * Hands a text message to a replaceable backend and reports the outcome through a completion. The
 * static calls go to the installed backend; when there is none, the first call creates the desktop
 * one, which opens an sms: link through the application. The installed backend lives in a shared
 * slot, so a replacement affects every later call.
 */
#include "Platform/UI/MessageComposer.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/Application.h"

#include <QUrl>
#include <QUrlQuery>

namespace platform {

namespace {

// The desktop has no composer of its own: the message goes to the program registered for sms:
// links, which tells nothing back.
class DesktopMessageComposer : public MessageComposer::Backend
{
public:
    bool canSendText() override { return Application::sharedApplication().canOpenURL(QUrl(QStringLiteral("sms:"))); }
    void compose(const QStringList &recipients, const QString &body, ViewController *,
                 MessageComposer::Completion completion) override
    {
        const bool opened = Application::sharedApplication().openURL(QUrl(MessageComposer::smsUrl(recipients, body)));
        // The result is known already, but it is delivered through the main queue, so the
        // completion doesn't run inside the caller's compose().
        Dispatch::asyncOnMain([completion = std::move(completion), opened] {
            if (completion)
                completion(opened ? MessageComposer::Result::HandedOver : MessageComposer::Result::Failed);
        });
    }
};

// Per process, and fresh for every test.
struct MessageComposerSlot
{
    std::shared_ptr<MessageComposer::Backend> backend;
};

// Returns a reference to the slot itself, which lets setBackend() and the lazy default below write
// to it.
std::shared_ptr<MessageComposer::Backend> &installedComposer()
{
    return Shared<MessageComposerSlot>::instance().backend;
}

MessageComposer::Backend &composerBackend()
{
    auto &installed = installedComposer();
    if (!installed)
        installed = std::make_shared<DesktopMessageComposer>();
    return *installed;
}

} // namespace

bool MessageComposer::canSendText()
{
    return composerBackend().canSendText();
}

void MessageComposer::compose(const QStringList &recipients, const QString &body, ViewController *from,
                              Completion completion)
{
    composerBackend().compose(recipients, body, from, std::move(completion));
}

void MessageComposer::setBackend(std::shared_ptr<Backend> backend)
{
    // A null pointer leaves the slot empty, and the next call then builds the desktop backend.
    installedComposer() = std::move(backend);
}

QString MessageComposer::smsUrl(const QStringList &recipients, const QString &body)
{
    QUrl url;
    url.setScheme(QStringLiteral("sms"));
    url.setPath(recipients.join(QLatin1Char(',')));
    if (!body.isEmpty()) {
        QUrlQuery query;
        // The body is encoded before it enters the query, so a plus sign goes in as %2B and can't
        // be read as a space. Recipients 123 and 456 with the body "a b" give
        // sms:123,456?body=a%20b.
        query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(body)));
        url.setQuery(query);
    }
    return url.toString(QUrl::FullyEncoded);
}

} // namespace platform
