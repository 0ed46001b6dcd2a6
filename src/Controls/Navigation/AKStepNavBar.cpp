/*
 * Builds a horizontal row of step buttons, each followed by an arrow, inside a scroll view.
 * setItems discards the previous widgets, lays the new ones out from left to right and scrolls to
 * the end. Two dynamic properties carry the state: one marks the widgets belonging to the steps,
 * the other holds the step index that itemButtons sorts by and itemTapped reports.
 */
#include "Controls/Navigation/AKStepNavBar.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"

#include <QVariant>

#include <algorithm>
#include <cmath>

AKStepNavBar::AKStepNavBar(QWidget *parent)
    : platform::ScrollView(parent)
{
    setBounces(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
}

QList<KRButton *> AKStepNavBar::itemButtons() const
{
    QList<KRButton *> buttons = findChildren<KRButton *>(QString(), Qt::FindDirectChildrenOnly);
    std::sort(buttons.begin(), buttons.end(), [](const KRButton *a, const KRButton *b) {
        return a->property("tag").toInt() < b->property("tag").toInt();
    });
    return buttons;
}

void AKStepNavBar::setItems(const QStringList &items)
{
    // m_built lets the first call through even for an empty list, which equals the initial
    // m_items.
    if (m_built && items == m_items)
        return;
    m_built = true;
    m_items = items;
    // Taken out at once, deleted later: the tapped button may be the one asking for this.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The scroll view may have other direct children; only marked ones are removed.
        if (!child->property("pendari-step").toBool())
            continue;
        child->hide();
        // Detached at once so that itemButtons doesn't list old steps beside the new ones.
        child->setParent(nullptr);
        child->deleteLater();
    }

    double x = 0;
    const int last = int(items.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        auto *button = new KRButton(this);
        button->setProperty("pendari-step", true);
        button->setProperty("tag", i);
        button->setTitleFont(KitStyle::font(FontRole::Body));
        button->setTitle(items.at(i), KRButton::Normal);
        button->sizeToFit();
        connect(button, &QAbstractButton::clicked, this, [this, button] { itemTapped(button); });
        // A fitted width of 51.3 becomes 52 + 20 = 72, so with the arrow the next step starts 92
        // further on.
        const double buttonWidth = std::ceil(button->sizeThatFits({}).width()) + 20;
        addSubviewInContent(button, QRectF(x, 0, buttonWidth, kBarHeight));

        auto *arrow = new platform::ImageView(this);
        arrow->setProperty("pendari-step", true);
        IconId arrowId = IconId::StepHeadEmpty;
        QString arrowName;
        if (i == last) {
            platform::setBackgroundColor(button, Palette::color(PaletteRole::Brand));
            button->setTitleColor(Qt::white, KRButton::Normal);
            arrowId = IconId::StepHeadSolid;
            arrowName = QStringLiteral("solid_head");
        } else {
            platform::setBackgroundColor(button, Qt::white);
            button->setTitleColor(Palette::color(PaletteRole::Brand), KRButton::Normal);
            // With three steps the arrows are empty head, solid tail and solid head: the one
            // before the last step leads into its brand-coloured button.
            arrowId = i == last - 1 ? IconId::StepTailSolid : IconId::StepHeadEmpty;
            arrowName = i == last - 1 ? QStringLiteral("solid_tail") : QStringLiteral("empty_head");
            platform::setBackgroundColor(arrow, Qt::white);
        }
        // One pixel a point, the size of the arrow's view.
        arrow->setImage(Icons::image(arrowId, QSize(20, 44), PaletteRole::Brand, 1));
        arrow->setObjectName(arrowName);
        addSubviewInContent(arrow, QRectF(x + buttonWidth, 0, kArrowWidth, kBarHeight));
        button->show();
        arrow->show();
        x += buttonWidth + kArrowWidth;
    }
    setContentSize(QSizeF(x, kBarHeight));
    // Content 400 wide in a bar of 320 is scrolled by 80; content that fits stays at 0.
    setContentOffset(QPointF(std::max(x - width(), 0.0), 0));
}

void AKStepNavBar::itemTapped(KRButton *button)
{
    // A delegate that is only a scroll view delegate fails the cast, and the tap is ignored.
    if (auto *delegate = dynamic_cast<AKStepNavBarDelegate *>(this->delegate()))
        delegate->didSelectItemAtIndex(this, button->property("tag").toInt());
}
