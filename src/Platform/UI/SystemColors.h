#pragma once

#include <QColor>
#include <QString>

namespace platform {

// The stock colours of the platform's own controls, before the application's look is applied.
// The platform sits below the application's palette, so it keeps its own small table; the
// application's start-up look (Appearance::applicationLook) is here too and is checked against
// the palette.
enum class SystemColor {
    Blue,                     // tint of buttons, bars and cells
    BlueHalo,                 // rim of the accuracy circle
    Red,                      // badges and destructive row actions
    Green,                    // switch on tint and insert controls
    Grey,                     // detail text and the grey activity indicator
    SwitchOff,                // switch track when off
    Separator,                // hairlines between rows
    Chevron,                  // disclosure and check marks, normal row actions
    SelectedCell,             // background of a highlighted row
    SectionHeaderText,        // grouped table section headers
    SectionHeaderBackground,  // plain table section headers
    GroupedBackground,        // grouped table background
    BarTint,                  // navigation and tab bars
    UnselectedTab,            // tab items that are not selected
    ProgressTrack,            // track of the default progress view
    BarHairline,              // line between a bar and the content
    PickerLine,               // lines around a picker's chosen row
    ScrollIndicator,
    AlertBackdrop,            // veil behind an alert
    PageIndicator,            // page dots that are not current
    MapBackground,            // standard map before tiles arrive
    MapBackgroundDark,        // satellite map before tiles arrive
    MapPin,
    MapPinSelected,
    MapPlateRim,              // rim of plates drawn on the map
    MapPlate,                 // white plates drawn on the map
    MapMarker,                // red marker of the map widget
    MapMarkerInactive,
    MapInk,                   // strokes over map plates
    BannerBackground,         // in-app notification banner
    AlertCard,                // card of an alert or action sheet
    AlertButtonPressed,       // an alert button while pressed
    AlertButtonDisabled,      // title of an alert button that cannot be used
    Yellow,                   // confirming titles on a dark bar
    StartupBrand,             // the application's green (start-up appearance)
    StartupNavigationBar,     // the application's bar tint (start-up appearance)
};

QColor systemColor(SystemColor color);
// The colour as a style sheet writes it ("#rrggbb", or rgba() when translucent).
QString systemColorCss(SystemColor color);

// What the simulated camera shows: a landscape, not the application's look.
struct SimulatedSceneColours
{
    QColor frontSkyTop, frontSkyBottom, backSkyTop, backSkyBottom;
    QColor sun, cloud, farHills, nearHills, ground;
};
const SimulatedSceneColours &simulatedSceneColours();

} // namespace platform
