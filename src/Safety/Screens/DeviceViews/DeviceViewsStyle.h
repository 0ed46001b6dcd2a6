#pragma once

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QColor>
#include <QString>

// Colours, notices and shared calls of the hand-microphone screens.
namespace device_views {

inline QColor listBackground() { return Palette::color(PaletteRole::FillLight); }
inline QColor separator() { return Palette::color(PaletteRole::Separator); }
inline QColor greyText() { return Palette::color(PaletteRole::SecondaryTextGrey); }
inline QColor lightGreyText() { return Palette::color(PaletteRole::TertiaryText); }
inline QColor brandGreen() { return Palette::color(PaletteRole::Brand); }
inline QColor loadedGreen() { return Palette::color(PaletteRole::LoadedBadge); }
inline QColor unconnectedBackground() { return QColor(251, 225, 179); }

// Posted by the screens (the traffic manager's own notices are in AprsMessageManager.h).
inline const QString kHandConnectBlueToothNote = QStringLiteral("handConnectBlueTooth");
inline const QString kRefreshSendTimeIntervalNote = QStringLiteral("refreshSendTimeInterval");

// The location service's status: only 0 (located) lets the own position go out.
inline constexpr quint32 kLocated = 0;
inline constexpr quint32 kLocating = 1;

} // namespace device_views

namespace device_views {
// A short message over the application's key window.
void showKeyWindowMessage(const QString &text);
} // namespace device_views
