#pragma once

class QString;

namespace platform {
class ViewController;
}

namespace routes {

// The screen a route starts from: `from`, or the top-most screen when it is null.
platform::ViewController *origin(platform::ViewController *from);
// Pushed onto the stack of `from`, or shown wherever the user is when it is null; deleted
// when there is no stack to push onto.
void push(platform::ViewController *from, platform::ViewController *screen);
// The same, with the tab bar hidden while the screen is up.
void pushWithoutTabBar(platform::ViewController *from, platform::ViewController *screen);
// In a navigation stack of its own, presented over the origin.
void present(platform::ViewController *from, platform::ViewController *screen);
// A route's title for its screen, when the caller gave one; the screen keeps its own otherwise.
void setTitleIfGiven(platform::ViewController *screen, const QString &title);

} // namespace routes
