#pragma once

#include "Controls/Style/Palette.h"

#include <QImage>
#include <QRect>

class QLabel;
class QWidget;

// What the recording and the playback popups draw alike.
namespace voice_popup {

// A centred label of a pixel size in a palette colour.
QLabel *label(QWidget *parent, const QRect &frame, int pixelSize, PaletteRole role);
// One of the three frames of the speaker animation.
QImage speakerFrame(int frame);

} // namespace voice_popup
