#pragma once

#include <QtGlobal>

// Caps of the track file readers: files handed over by other applications are outside input.
namespace trackfilelimits {

constexpr qint64 kMaxDocumentBytes = qint64(1) << 30; // one KML or GPX document
constexpr qint64 kMaxPoints = 20'000'000;             // points of one document, all segments

} // namespace trackfilelimits
