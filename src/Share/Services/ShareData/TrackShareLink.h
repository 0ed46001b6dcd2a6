#pragma once

#include <QString>

// The web page of a track on the server: the web base, then the track id enciphered with the
// link key and form-encoded. Empty when the id cannot be enciphered.
class TrackShareLink
{
public:
    static QString make(const QString &webBase, qint64 trackId);
    // Under the environment's web base.
    static QString make(qint64 trackId);
};
