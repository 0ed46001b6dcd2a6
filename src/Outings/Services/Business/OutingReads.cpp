#include "Outings/Services/Business/OutingReads.h"

#include "Core/Network/HttpClientEngine.h"
#include "Platform/Foundation/Dispatch.h"

#include <QHash>
#include <QList>

#include <memory>

namespace {

using OutingReads::Done;
using OutingReads::End;

// One running read and the callers waiting on it.
struct Read
{
    QString path;
    QString question; // the query as sent, keys in order
    std::weak_ptr<HQHTTPRequestOperation> operation;
    QList<Done> waiters;
    bool ended = false;
};
using ReadPtr = std::shared_ptr<Read>;

// The running read of each path, main thread only.
QHash<QString, ReadPtr> &running()
{
    static QHash<QString, ReadPtr> reads;
    return reads;
}

void end(const ReadPtr &read, End how, const QVariant &reply)
{
    if (read->ended)
        return;
    read->ended = true;
    QHash<QString, ReadPtr> &reads = running();
    // A newer read of the path may stand there already.
    if (reads.value(read->path) == read)
        reads.remove(read->path);
    const QList<Done> waiters = std::exchange(read->waiters, {});
    for (const Done &done : waiters) {
        if (done)
            done(how, reply);
    }
}

void endLater(const ReadPtr &read, End how)
{
    platform::Dispatch::asyncOnMain([read, how] { end(read, how, QVariant()); });
}

bool joinable(const ReadPtr &read, const QString &question)
{
    if (!read || read->ended || read->question != question)
        return false;
    const HttpOperationPtr operation = read->operation.lock();
    return operation && !operation->isCancelled() && !operation->isFinished();
}

} // namespace

HttpOperationPtr OutingReads::read(const QString &path, const QVariantMap &parameters, Done done)
{
    Q_ASSERT(platform::Dispatch::isMainThread());
    const QString question = HttpClientEngine::queryStringFromParameters(parameters);
    QHash<QString, ReadPtr> &reads = running();
    if (const ReadPtr current = reads.value(path); joinable(current, question)) {
        current->waiters.append(std::move(done));
        return current->operation.lock();
    }
    // A read of another question is the engine's to cancel below; its callers hear of it when
    // it ends.
    reads.remove(path);
    auto read = std::make_shared<Read>();
    read->path = path;
    read->question = question;
    read->waiters.append(std::move(done));
    HttpOperationPtr operation = HttpClientEngine::shareClientEngine().sessionRequest(
        "GET", path, parameters, true, [read](const QVariant &, const QVariant &reply, bool success) {
            end(read, success ? End::Answered : End::Failed, reply);
        });
    if (!operation) {
        endLater(read, End::Failed);
        return operation;
    }
    read->operation = operation;
    reads.insert(path, read);
    // The engine tells a cancelled call nothing; its callers hear it here, after the call that
    // cancelled it has returned. A request dropped unfinished ends the same way.
    HQHTTPRequestOperation *op = operation.get();
    QObject::connect(op, &HQHTTPRequestOperation::finished, op, [op, read] {
        if (op->isCancelled())
            endLater(read, End::Cancelled);
    });
    QObject::connect(op, &QObject::destroyed, [read] { endLater(read, End::Cancelled); });
    return operation;
}
