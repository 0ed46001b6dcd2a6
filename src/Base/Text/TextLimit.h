#pragma once

#include <QString>

// Text limits count UTF-16 units; a cut to a limit never leaves half a character behind.
namespace TextLimit {

// The longest start of text that is at most maxUnits units long and ends between two whole
// characters as the user sees them (surrogate pairs, combining marks and joined emoji stay
// whole). The text itself when it is short enough.
QString cutToLength(const QString &text, qsizetype maxUnits);

// Where the character before (or after) position ends, in units; position itself at an end.
qsizetype previousCharacterBoundary(const QString &text, qsizetype position);
qsizetype nextCharacterBoundary(const QString &text, qsizetype position);

} // namespace TextLimit
