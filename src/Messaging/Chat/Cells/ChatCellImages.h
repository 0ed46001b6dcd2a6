#pragma once

#include "Controls/Images/ImageCategory.h"

#include <QImage>
#include <QString>

// The chat cells' pictures, drawn here: the bubbles "Message_bubble_mine.png",
// "Message_bubble_others.png" and "Message_bubble_atMe.png", the failed mark
// "msg_state_failed.png" and the gender marks "userGender_man_img" and "userGender_woman_img".
// Unknown names give a null image.
class ChatCellImages
{
public:
    static QImage imageNamed(const QString &name);
    // A bubble picture that stretches about the pixel at (leftCap, topCap), its caps kept.
    static ResizableImage stretchableImageNamed(const QString &name, double leftCap, double topCap);
};
