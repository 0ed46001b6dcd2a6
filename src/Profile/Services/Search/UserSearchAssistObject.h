#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"
#include "Tracks/Services/Cloud/SearchAssistObject.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class HttpClientEngine;

// The "searchUser" request of the user search. The session's authCode travels in a header
// (the engine's session call), never in the query; a new search cancels an unfinished one.
class UserSearchAssistObject
{
public:
    // (code, error text, requested page, users): code 0 with the users, else the code and
    // its text; a transport failure is -10000 with "网络错误".
    using Completion = SearchAssistObject::UserCompletion;

    explicit UserSearchAssistObject(HttpClientEngine &engine) : m_engine(engine) {}
    ~UserSearchAssistObject(); // cancels its search
    UserSearchAssistObject(const UserSearchAssistObject &) = delete;
    UserSearchAssistObject &operator=(const UserSearchAssistObject &) = delete;

    // The last page answered without an error; a failed page leaves it as it was.
    quint64 currentPage() const { return m_currentPage; }

    // An empty key completes at once with code 0 and no users; nothing is sent.
    void searchUser(const QString &key, quint64 pageIndex, quint64 pageSize, Completion completion);
    void cancelHttps();

private:
    HttpClientEngine &m_engine;
    quint64 m_currentPage = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    HttpOperationPtr m_request;
};
