#pragma once

#include "Platform/UI/Fonts.h"

#include <QImage>
#include <QString>

// The emoticon pictures "smiley_<n>.png": the bundled file when the application carries one,
// else the colour emoji of emoticon n, drawn from the emoji font. These are chat content,
// picked by the number a message carries, not icons: they stay out of the icon registry and
// are never tinted.
class EmoticonImages
{
public:
    static QImage imageNamed(const QString &fileName);
    // Emoticon n's emoji as a square picture whose ink fills it; null past the table's end or
    // where no installed font has the emoji. Drawn from family; where that is not installed
    // (said once in the log), from whichever font the desktop has for the emoji.
    static QImage emojiPicture(int index, const QString &family = platform::Fonts::emojiFamily());
};
