#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {

class ViewController;

// The system's text message composer. On the desktop the message goes to the program the
// desktop registers for sms: links, where there is one; tests install a fake.
class MessageComposer
{
public:
    // HandedOver: another program took the message; whether it was sent is not known here.
    enum class Result { Cancelled = 0, Sent = 1, Failed = 2, HandedOver = 3 };
    using Completion = std::function<void(Result result)>;

    class Backend
    {
    public:
        virtual ~Backend() = default;
        virtual bool canSendText() = 0;
        virtual void compose(const QStringList &recipients, const QString &body, ViewController *from,
                             Completion completion) = 0;
    };

    static bool canSendText();
    // The completion runs once, on the main thread.
    static void compose(const QStringList &recipients, const QString &body, ViewController *from,
                        Completion completion);
    // Null restores the desktop's.
    static void setBackend(std::shared_ptr<Backend> backend);
    // The sms: link the desktop is handed.
    static QString smsUrl(const QStringList &recipients, const QString &body);
};

} // namespace platform
