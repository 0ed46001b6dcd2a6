#pragma once

#include <QColor>

#include <optional>

namespace platform {

// The process-wide look of the standard controls: each control takes these when it is made,
// so a change reaches the controls made afterwards, not those already on screen.
struct Appearance
{
    std::optional<QColor> navigationBarTint;     // the bar's fill
    std::optional<QColor> navigationTint;        // its buttons
    std::optional<QColor> navigationTitleColor;
    std::optional<QColor> tableCellTint;         // check marks and accessories
    std::optional<QColor> tableBackground;
    std::optional<QColor> switchTint;            // the outline while off
    std::optional<QColor> switchOnTint;

    bool operator==(const Appearance &) const = default;

    static Appearance &shared();
    // The application's own look: the green bar with white buttons and titles, green tints.
    // Start-up installs it; the test fixture starts every test from it, so a screen under test
    // looks as the user sees it.
    static Appearance applicationLook();
};

} // namespace platform
