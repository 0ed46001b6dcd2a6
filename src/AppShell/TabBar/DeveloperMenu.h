#pragma once

namespace platform {
class AlertController;
class ViewController;
}

// The testers' menu behind three taps: the drafts of earlier recordings and the server
// console, each pushed on the host's stack. Nothing else opens them.
class DeveloperMenu
{
public:
    // The sheet, presented over host; null when host has no stack to push onto.
    static platform::AlertController *show(platform::ViewController *host);
};
