#pragma once

#include <QColor>
#include <QString>

#include <functional>

// How a service puts a text in the in-app banner without knowing who draws it: start-up
// installs the drawing; until then a posted banner shows nowhere. Any thread.
class InAppBanner
{
public:
    using Presenter = std::function<void(const QString &text, const QColor &color, std::function<void()> onTap)>;

    static void install(Presenter presenter);
    // White text; onTap runs when the user taps the banner.
    static void post(const QString &text, std::function<void()> onTap) { post(text, Qt::white, std::move(onTap)); }
    static void post(const QString &text, const QColor &color, std::function<void()> onTap);
};
