#pragma once

#include <QtGlobal>

// Caps of the track file readers: files handed over by other applications are outside input.
// They are checked while the document is read, so what a reader holds grows with the points it
// keeps, never with the file. A recorded track of ten million points passes all of them.
namespace trackfilelimits {

constexpr qint64 kMaxDocumentBytes = qint64(8) << 30; // one KML or GPX document on disk
constexpr qint64 kMaxPoints = 20'000'000;             // points of one document: segments and marks
constexpr qint64 kMaxElementChars = 1 << 20;          // text of one element (names, descriptions, values)
constexpr int kMaxNesting = 512;                      // depth of elements

// What the reader meets at once: one tag, comment or run of text. A character takes at most
// four bytes, so an element's text within its cap always fits.
constexpr qint64 kMaxPieceBytes = 4 * kMaxElementChars + 4096;
// Long text (the coordinates of a line, the speeds of a track) reaches the reader in pieces of
// about this size, so it is read as it goes rather than held whole.
constexpr qint64 kTextPieceBytes = 64 * 1024;

} // namespace trackfilelimits

// What a reader passed over. Points with a coordinate that is not a finite number within
// ±90 degrees of latitude and ±180 of longitude are never stored.
struct TrackFileReadReport
{
    qint64 pointsRead = 0; // every point met, waypoints and marks included, kept or not
    qint64 skippedPoints = 0;
};
