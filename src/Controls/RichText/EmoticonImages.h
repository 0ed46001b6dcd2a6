#pragma once

#include <QImage>
#include <QString>

// The emoticon pictures "smiley_<n>.png": the bundled file when the application carries one,
// else our own drawing of face n (each with its own colour, eyes and mouth). These are chat
// content, picked by the number a message carries, not icons: they stay out of the icon
// registry and are never tinted.
class EmoticonImages
{
public:
    static QImage imageNamed(const QString &fileName);
    static QImage drawnFace(int index);
};
