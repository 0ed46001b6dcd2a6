/*
 * Makes the labels and the speaker images that the voice popups share.
 */
#include "Media/Screens/Voice/VoicePopupParts.h"

#include "Controls/Icons/Icons.h"

#include <QLabel>

namespace voice_popup {

QLabel *label(QWidget *parent, const QRect &frame, int pixelSize, PaletteRole role)
{
    auto *label = new QLabel(parent);
    label->setGeometry(frame);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::color(role).name()));
    return label;
}

QImage speakerFrame(int frame)
{
    static constexpr IconId kFrames[] = {IconId::SoundLow, IconId::SoundMedium, IconId::Sound};
    // The remainder lets callers pass an ever-rising counter: 2, 3, 4 give frames 2, 0, 1. It must
    // not be negative.
    return Icons::image(kFrames[frame % 3], 40, PaletteRole::Brand, 1);
}

} // namespace voice_popup
