#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"

#include <QList>
#include <QObject>

#include <functional>

// Runs at most maxConcurrentOperationCount operations at a time, in the order they were
// added; the others wait. Main thread only.
class HQHTTPOperationQueue : public QObject
{
    Q_OBJECT
public:
    using Starter = std::function<void(HQHTTPRequestOperation &operation)>;

    explicit HQHTTPOperationQueue(int maxConcurrentOperationCount, QObject *parent = nullptr);

    void setStarter(Starter starter) { m_starter = std::move(starter); }
    int maxConcurrentOperationCount() const { return m_max; }
    void setMaxConcurrentOperationCount(int count);

    void addOperation(const HttpOperationPtr &operation);
    // Running and waiting operations, oldest first.
    QList<HttpOperationPtr> operations() const { return m_operations; }
    int operationCount() const { return int(m_operations.size()); }
    int runningCount() const;
    void cancelAllOperations();

signals:
    void becameEmpty();

private:
    void startWaiting();
    void remove(HQHTTPRequestOperation *operation);

    int m_max;
    Starter m_starter;
    QList<HttpOperationPtr> m_operations;
    bool m_starting = false;
};
