#pragma once

#include <QString>

// How a mark's texts are shown, shared by every list and pager of marks.
class TrackMarkText
{
public:
    // The name as rich text: web addresses become links, everything else stays plain text.
    static QString htmlForName(const QString &name);
};
