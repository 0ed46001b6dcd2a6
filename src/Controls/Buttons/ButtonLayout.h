#pragma once

class KRButton;

// One-shot relayouts of a button by its edge insets, measured from its current title and
// image; call them again after either changes. A button without an image or a title is left
// as it is.
class ButtonLayout
{
public:
    static void relayoutImageTopTextBottom(KRButton &button);
    static void relayoutTextLeftImageRight(KRButton &button);
};
