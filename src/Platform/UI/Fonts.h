#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The application's type: Latin and digits in one family, Chinese in another, both from the
// fonts the project installs, so that text measures the same whatever else the machine has.
// Without it, Qt takes the desktop's own choice for each name a screen asks for (Nimbus Sans
// for Helvetica where URW's fonts are installed, Droid for Chinese ...), and figures measure
// wider on one machine than on another.
namespace Fonts {

// The families every text is drawn with, in order: "DejaVu Sans" for Latin and digits,
// "Noto Sans CJK SC" for what it lacks.
QStringList applicationFamilies();

// The names the screens ask for that are not installed here, resolved to the application's
// families rather than to whatever the desktop aliases them to.
QStringList substitutedFamilies();

// The colour emoji family ("Noto Color Emoji", Debian's fonts-noto-color-emoji): the pictures
// of the emoticons, and the last fallback of every text for the emoji its families lack.
QString emojiFamily();
bool hasEmojiFamily();

// Makes the application's families the default font and the substitutes of the names above,
// with the emoji family after them. Call once, after the application object exists; answers
// false when a text family is missing, leaving Qt's own choice for it. A missing emoji family
// is logged; emoji then take whatever font the desktop has for them.
bool install();

} // namespace Fonts
} // namespace platform
