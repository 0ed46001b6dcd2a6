#pragma once

#include "Base/Navigation/Route.h"

#include <QString>

#include <functional>

namespace platform {
class ViewController;
}

// The routes to the account screens: login, password, phone and account bindings. `from` is the
// screen the user is on: a route pushes onto its stack (or presents over it); null means the
// top-most screen.
class AccountRoutes : public RouteGroup
{
public:
    static AccountRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    Route<void()> openLogin{this, "the login screen"};
    // The same, for a caller that waits for the login: `loggedIn` once a login made there has
    // been applied, never when the user leaves without one.
    Route<void(std::function<void()> loggedIn)> openLoginForResult{this, "the login screen, with its result"};
    // The password reset by a code sent to the account's phone, presented in a stack of its own.
    Route<void(platform::ViewController *from)> openPasswordReset{this, "the password reset"};
    // The binding of the account's phone, presented in a stack of its own; `phone` is filled in
    // (may be empty) and `hint` explains why a phone is needed. `done` with the check's outcome.
    Route<void(platform::ViewController *from, const QString &phone, const QString &hint,
               std::function<void(bool bound)> done)>
        openPhoneBinding{this, "the phone binding"};
    // The same for an account that has a phone already (`current`): titled "更换手机" and saying
    // which number is bound. `done` with the check's outcome and the new number.
    Route<void(platform::ViewController *from, const QString &current,
               std::function<void(bool bound, const QString &phone)> done)>
        openPhoneChange{this, "the phone change"};
    // The binding of a partner-community account to the logged-in one, presented in a stack of
    // its own (the outing comments that need such an account offer it).
    Route<void(platform::ViewController *from)> presentPartnerBinding{this, "the partner community binding"};
    Route<void(platform::ViewController *from, std::function<void()> changed)> openAccountBinding{
        this, "the account binding"};
    // The phone code check, presented in a stack of its own: code type 1 binds the number to the
    // account, 2 binds the partner community's phone, 3 only verifies it. `done` with whether the
    // check finished and the checked number.
    Route<void(platform::ViewController *from, const QString &phone, int codeType,
               std::function<void(bool finished, const QString &phone)> done)>
        presentOutingPhoneCheck{this, "the phone check of a sign-up"};
};
