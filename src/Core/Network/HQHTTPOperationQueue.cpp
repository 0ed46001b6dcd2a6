/*
 * Keeps running and waiting operations in one list and starts the oldest waiting ones while slots
 * are free. Adding an operation, raising the limit and the finish of an operation all lead to
 * startWaiting, and a finished operation leaves the list through remove.
 */
#include "Core/Network/HQHTTPOperationQueue.h"

#include <algorithm>

HQHTTPOperationQueue::HQHTTPOperationQueue(int maxConcurrentOperationCount, QObject *parent)
    : QObject(parent)
    , m_max(std::max(1, maxConcurrentOperationCount))
{
}

void HQHTTPOperationQueue::setMaxConcurrentOperationCount(int count)
{
    // Lowering the limit stops nothing that already runs; it only holds back new starts until
    // enough operations have ended.
    m_max = std::max(1, count);
    startWaiting();
}

void HQHTTPOperationQueue::addOperation(const HttpOperationPtr &operation)
{
    if (!operation || operation->isFinished())
        return;
    m_operations.append(operation);
    connect(operation.get(), &HQHTTPRequestOperation::finished, this,
            [this, raw = operation.get()] { remove(raw); });
    startWaiting();
}

int HQHTTPOperationQueue::runningCount() const
{
    return int(std::count_if(m_operations.cbegin(), m_operations.cend(),
                             [](const HttpOperationPtr &operation) { return operation->isExecuting() && !operation->isCancelled(); }));
}

void HQHTTPOperationQueue::cancelAllOperations()
{
    // Iterates over a copy, since a cancel that finishes an operation at once changes m_operations
    // through remove.
    const QList<HttpOperationPtr> operations = m_operations;
    for (const HttpOperationPtr &operation : operations)
        operation->cancel();
}

void HQHTTPOperationQueue::remove(HQHTTPRequestOperation *operation)
{
    const auto it = std::find_if(m_operations.begin(), m_operations.end(),
                                 [operation](const HttpOperationPtr &item) { return item.get() == operation; });
    if (it == m_operations.end())
        return;
    // Must come before the erase, which may release the last reference to the operation.
    disconnect(operation, nullptr, this, nullptr);
    m_operations.erase(it);
    startWaiting();
    // Checked after startWaiting, because an operation started there may finish immediately and
    // empty the list.
    if (m_operations.isEmpty())
        emit becameEmpty();
}

void HQHTTPOperationQueue::startWaiting()
{
    // An operation that fails while starting re-enters through remove; start from the top.
    if (m_starting)
        return;
    m_starting = true;
    bool started = true;
    while (started) {
        started = false;
        int running = runningCount();
        for (int i = 0; i < m_operations.size() && running < m_max; ++i) {
            // This copy keeps the operation alive if it finishes inside the starter and is removed
            // from the list.
            HttpOperationPtr operation = m_operations.at(i);
            if (operation->isExecuting() || operation->isFinished() || operation->isCancelled())
                continue;
            // The starter has to leave the operation executing, finished or cancelled; otherwise
            // the next pass picks the same one again.
            if (m_starter)
                m_starter(*operation);
            started = true;
            break;
        }
    }
    m_starting = false;
}
