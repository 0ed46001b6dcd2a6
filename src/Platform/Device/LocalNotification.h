#pragma once

#include <QString>

#include <functional>

namespace platform {

// A notice shown at once outside the application: through the desktop's notification service
// when the session has one, else written to the log (once said why). Tests may install a
// recorder in place of the desktop.
class LocalNotification
{
public:
    using Presenter = std::function<void(const QString &body, const QString &sound)>;

    // body: the text; sound: its name, empty for the default sound.
    static void fire(const QString &body, const QString &sound = {});
    static void setPresenter(Presenter presenter);
};

} // namespace platform
