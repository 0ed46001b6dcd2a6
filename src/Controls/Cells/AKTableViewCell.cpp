/*
 * Draws selection and highlight as a background colour that is set at once or faded in. Both
 * overrides first update the base class state, then hand the colour change to showLit.
 */
#include "Controls/Cells/AKTableViewCell.h"

#include "Platform/UI/Animation.h"

AKTableViewCell::AKTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
}

void AKTableViewCell::setSelected(bool selected, bool animated)
{
    // The base state changes without animation, because showLit does the fade.
    platform::TableViewCell::setSelected(selected, false);
    showLit(selected, animated);
}

void AKTableViewCell::setHighlighted(bool highlighted, bool animated)
{
    platform::TableViewCell::setHighlighted(highlighted, false);
    showLit(highlighted, animated);
}

void AKTableViewCell::showLit(bool lit, bool animated)
{
    const QColor target = lit ? litColor() : QColor(Qt::white);
    const QColor from = backgroundColor();
    // Both colours follow, so the table's own selected look never shows.
    auto apply = [this](const QColor &color) {
        setBackgroundColor(color);
        setSelectedBackgroundColor(color);
    };
    if (!animated || from == target) {
        apply(target);
        return;
    }
    // The cell can be deleted during the 0.3 seconds of the fade. apply holds a plain this, so
    // self has to be checked before each call to it.
    QPointer<AKTableViewCell> self(this);
    platform::Animation::animateSteps(this, 0.3, platform::Animation::Curve::EaseInOut, [self, from, target, apply](double t) {
        if (!self)
            return;
        // A straight mix per channel: going from white 1.0 to 0.866, t = 0.5 gives 0.933.
        apply(QColor::fromRgbF(float(from.redF() + (target.redF() - from.redF()) * t),
                               float(from.greenF() + (target.greenF() - from.greenF()) * t),
                               float(from.blueF() + (target.blueF() - from.blueF()) * t)));
    });
}
