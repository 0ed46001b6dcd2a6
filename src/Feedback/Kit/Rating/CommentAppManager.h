#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;
class QXPopupView;

// The rating prompt: counts the launches of each build version and, on the tenth, shows the
// card; opens the product's review page on the application store. Class operations only.
//
// The store is deployment configuration in services.json ("appStore" section): the host of
// "appStore.baseUrl" is the store's host and "appStore.appId" the product's store id; the
// built-in values stand in when they are not set.
class CommentAppManager
{
public:
    static constexpr const char *kDefaultStoreHost = "apps.pendari.app";
    static constexpr const char *kDefaultStoreId = "pendari";

    // Counts one launch of the current build version; true when the prompt is due.
    static bool checkIfNeedShowCommentAleartView();
    // The card over view, in a popup whose backdrop does not close it. The popup is returned
    // for the caller's reference only (it deletes itself once hidden); null without a view.
    static QXPopupView *showCommentViewInView(QWidget *view);
    // The alert form over the top-most screen; index 1 is "去评价", which the delegate answers
    // (usually with gotoCommentForApp).
    static void showCommentAleartViewWithDelegate(std::function<void(int buttonIndex)> delegate);
    // Prompts after particular actions: none are made.
    static void showCommentViewByType(qint64 type, qint64 typeId);
    // Opens the review page; when it cannot be opened, says the store is not available.
    static void gotoCommentForApp();

    static QString storeHost();
    static QString storeId();
    static QUrl reviewUrl();
    // Opens a page of the application store through the desktop's URL handlers; when none
    // takes it, shows storeNotAvailableMessage() and answers false.
    static bool openStoreUrl(const QUrl &url);
    static QString storeNotAvailableMessage();
};
