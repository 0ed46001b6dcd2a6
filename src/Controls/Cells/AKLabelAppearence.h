#pragma once

#include <QColor>
#include <QFont>

#include <memory>
#include <optional>

// The look of one label of a data-driven row.
class AKLabelAppearence
{
public:
    // Measuring width; 0 derives it from the screen width.
    double width = 0;
    // None: measured with the system font of 14 points.
    std::optional<QFont> font;
    QColor textColor;
    QColor disabledTextColor;
    // 0: no limit.
    qint64 numberOfLine = 0;

    static std::shared_ptr<AKLabelAppearence> defaultTitleAppearence();
    static std::shared_ptr<AKLabelAppearence> defaultDetailAppearence();

    // Width, font, colour and lines; the disabled colour is not carried over.
    std::shared_ptr<AKLabelAppearence> copy() const;
};

using AKLabelAppearencePtr = std::shared_ptr<AKLabelAppearence>;
