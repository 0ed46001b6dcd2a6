#pragma once

#include "Core/Network/NetworkSession.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class QWidget;

// Posted when the logged-in user's profile changed (name, avatar, body data...).
inline const QString kDidChangeUserProfileNote = QStringLiteral("DidChangeUserProfileNotification");

// Opens and closes the login session on the device: stores the session, switches the per-user
// folder and stores, starts or stops the per-user services in their fixed order and opens or
// closes the socket. Main thread.
class LoginManager
{
public:
    // Per-user services, in the order a login starts them.
    enum class LogInStep {
        DeleteUnsyncedSteps,
        LoadUnfinishedMessages,
        TrackBusiness,
        TeamBusiness,
        OutdoorActivities,
        FriendBusiness,
        DynamicBusiness,
        ActivityBusiness, // after the account handler
        FeedbackBusiness,
        LevelAchievement,
        FetchCloudSteps, // on a background queue, before the unowned tracks move to the user
    };
    // Per-user services, in the order a logout stops them.
    enum class LogOutStep {
        StopTrackBusiness,
        StopDynamicBusiness,
        StopBackUps,
        ResetLoadingTeam,
        ReleaseFriendBusiness,
        RemoveBackedUpSteps,
        ReleaseActivityBusiness,
        ReleaseFeedbackBusiness, // after "DidFinishSignOutBusinessHandleNotification"
        ReleaseLevelAchievement,
    };

    // Subsystems install their part of a login or logout here. An empty slot is skipped, with
    // one warning per process naming it.
    static void setLogInStep(LogInStep step, std::function<void()> action);
    static void setLogOutStep(LogOutStep step, std::function<void()> action);
    // The application delegate's socket opening (now, or after a delay in seconds).
    static void setOpenSocket(std::function<void(double delaySeconds)> openSocket);
    // Screens of the login entry: the password login (for reLogin) and the yes/no question.
    static void setPresentPasswordLogin(std::function<void()> present);
    static void setYesOrNoPresenter(
        std::function<void(const QString &title, const QString &message, std::function<void(int index)> done)> presenter);

    static void handleForLogIn(const DidReceivedUserLogResponseNote &login);
    static void handleForLogOut();
    // While a logout runs: the folder of the user logging out, taken before the folder is
    // switched to that of nobody. Empty otherwise.
    static QString loggedOutUserDirectory();
    static void updateUserDirectory();
    static void showUnLoggedAlert(const QString &message, std::function<void(bool yes)> handleBlock);
    // That alert with its default text, its "yes" opening the log-in screen.
    static void showUnLoggedAlertOpeningLogin();
    // True while a user is logged in; otherwise that alert, and false at once.
    static bool checkLoggedInOrAsk();
    static void receiveUpdateAPNSSettingNotification(bool enabled);
    // Push messages on and off, through the push client kit.
    static void openApns();
    static void closeApns();
    static void reLogin();
    // The password login screen, presented over the top screen; false when none is installed.
    static bool presentLoginScreen();
    static void loginThirdPlatform(int accountType);

    static QString nameOfStep(LogInStep step);
    static QString nameOfStep(LogOutStep step);
};
