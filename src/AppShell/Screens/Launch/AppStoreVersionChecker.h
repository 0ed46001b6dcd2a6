#pragma once

#include "Controls/Alerts/QXAlertView.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Platform/Foundation/Shared.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

// Asks the application store, once per launch, which version it offers, and when that is
// newer than the running one prompts the user to update ("更新" opens the store page).
//
// The store is the deployment's: the "appStore" section of services.json, whose "baseUrl" is
// the product's store page and whose "appId" names the product. The store answers
// GET <scheme://host of baseUrl>/lookup?id=<appId> with
//   { "resultCount": 1, "results": [ { "version": "5.2.0", "releaseNotes": "…" } ] }.
// Without a baseUrl there is nothing to ask: the check is skipped and the log says so.
class AppStoreVersionChecker : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kMaxReplyBytes = 256 * 1024;
    static constexpr int kMaxNotesLength = 300;

    // Dropped at a memory warning while the application runs: off the main thread it is reached
    // through hold(), which keeps it alive for the call.
    static constexpr bool kSharedReleasedAtRuntime = true;
    static platform::Shared<AppStoreVersionChecker>::Hold hold();

    static AppStoreVersionChecker &sharedInstance();
    static bool hasSharedInstance();
    // Memory warnings let the checker go; a lookup still on its way then prompts nothing.
    static void releaseSharedInstance();

    void checkVersion();
    // A question to the store is on its way.
    bool isChecking() const { return m_lookup != nullptr; }

    // Dotted numbers compared part by part ("5.10" is newer than "5.9", "5.1.0" is "5.1");
    // false when either is not such a version.
    static bool isNewerVersion(const QString &offered, const QString &running);
    // Where the store is asked; empty without a usable base address.
    static QUrl lookupUrl(const QUrl &storePage);

    // The prompt on screen, until the user answers it.
    QXAlertView *prompt() const { return m_prompt; }

private:
    friend class platform::Shared<AppStoreVersionChecker>;
    AppStoreVersionChecker() = default;
    ~AppStoreVersionChecker() override;

    void handleReply(const QUrl &storePage, const QVariant &reply, bool success);
    void showPrompt(const QString &version, const QString &notes, const QUrl &storePage);

    HttpOperationPtr m_lookup;
    QPointer<QXAlertView> m_prompt;
};
