#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The application's type: one family for Latin, digits and Chinese alike, chosen from the
// fonts the project installs, so that text measures the same whatever else the machine has.
// Without it, Qt takes the desktop's default sans for Latin and digits (DejaVu, Nimbus ...)
// and falls back to the CJK font only for Chinese.
namespace Fonts {

// The family every screen draws with ("Noto Sans CJK SC").
QString applicationFamily();

// The names the screens ask for that are not installed here, resolved to the application's
// family rather than to whatever the desktop aliases them to.
QStringList substitutedFamilies();

// Makes the application's family the default font and the substitute of the names above.
// Call once, after the application object exists; answers false when the family is missing,
// leaving Qt's own choice.
bool install();

} // namespace Fonts
} // namespace platform
