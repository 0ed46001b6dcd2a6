/*
 * Shows tags as push buttons that wrap into lines, and turns taps on them into two callbacks. Each
 * chip carries its tag in the "tagText" property, from which the label is rebuilt whenever its
 * state changes. A tap goes to onTapChip, or to onConfirmDelete if that chip is the one asking for
 * confirmation; removing it is left to the owner. layoutChips places the chips and records the
 * height they need, but the owner must read contentHeight and resize the list.
 */
#include "Tracks/Screens/Detail/TagListView.h"

#include "Controls/Icons/Icons.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/Screens/TracksStyle.h"

#include <algorithm>

QFont TagListView::chipFont()
{
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));
    return font;
}

TagListView::TagListView(Look look, QWidget *parent) : QWidget(parent), m_look(look)
{
}

QStringList TagListView::tags() const
{
    QStringList texts;
    // The property is read, not the button's label, which also holds the delete word while the
    // chip asks for confirmation.
    for (QPushButton *chip : m_chips)
        texts << chip->property("tagText").toString();
    return texts;
}

void TagListView::styleChip(QPushButton *chip, bool confirming) const
{
    if (m_look == Look::Chosen) {
        chip->setText(chip->property("tagText").toString() + (confirming ? QStringLiteral("  ") + KRLocalizedString(QStringLiteral("删除"))
                                                                         : QString()));
        // A chosen tag shows the remove mark after its text until a tap asks to confirm.
        chip->setLayoutDirection(Qt::RightToLeft);
        chip->setIconSize(QSize(12, 12));
        chip->setIcon(confirming ? QIcon() : QIcon(QPixmap::fromImage(Icons::image(IconId::Close, 12, PaletteRole::OnBrand))));
        chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 3px solid %1; border-radius: 6px; padding: 0 7px; }")
                                .arg(confirming ? QStringLiteral("%1").arg(Palette::css(TracksStyle::sliderUpperHandle())) : QStringLiteral("%1").arg(Palette::css(PaletteRole::Brand))));
    } else {
        chip->setText(chip->property("tagText").toString());
        chip->setIcon(QIcon());
        chip->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid transparent; padding: 0 7px; }").arg(Palette::css(PaletteRole::Brand)));
    }
}

QPushButton *TagListView::addTag(const QString &text, bool layout)
{
    auto *chip = new QPushButton(this);
    chip->setFont(TagListView::chipFont());
    chip->setProperty("tagText", text);
    chip->setFocusPolicy(Qt::NoFocus);
    styleChip(chip, false);
    // A child added to a parent that is already visible stays hidden until it is shown.
    chip->show();
    QPointer<QPushButton> weak(chip);
    connect(chip, &QPushButton::clicked, this, [this, weak] {
        if (weak)
            chipTapped(weak);
    });
    m_chips.append(chip);
    if (layout)
        layoutChips();
    return chip;
}

void TagListView::chipTapped(QPushButton *chip)
{
    // m_confirming is a weak pointer, so it turns null once its chip is destroyed and cannot match
    // a later one.
    if (chip == m_confirming) {
        if (onConfirmDelete)
            onConfirmDelete(chip);
        return;
    }
    if (onTapChip)
        onTapChip(chip);
}

void TagListView::showDeleteConfirmation(QPushButton *chip)
{
    // One chip at most asks at a time; the earlier one gets its normal look back. Null just
    // cancels the question. The layout follows because the label and icon change the chip's width.
    if (m_confirming && m_confirming != chip)
        styleChip(m_confirming, false);
    m_confirming = chip;
    if (chip)
        styleChip(chip, true);
    layoutChips();
}

void TagListView::removeChip(QPushButton *chip)
{
    if (!m_chips.removeOne(chip))
        return;
    chip->hide();
    // Removal can run inside this chip's own clicked signal, so deletion waits for the event loop,
    // and hiding it takes it off the screen meanwhile.
    chip->deleteLater();
    layoutChips();
}

void TagListView::removeAllTags()
{
    for (QPushButton *chip : m_chips) {
        chip->hide();
        chip->deleteLater();
    }
    m_chips.clear();
    layoutChips();
}

void TagListView::layoutChips()
{
    const int W = std::max(1, width());
    int x = 0, y = 0;
    int bottom = 0;
    for (QPushButton *chip : m_chips) {
        // The 14 and 6 match the 7 px padding and 3 px border on both sides of a chosen chip; an
        // icon adds its 12 px and 8 more. A text 30 px wide with the remove mark gives 70.
        const int w = std::min(W, int(TextSizing::widthWithFont(chip->text(), TagListView::chipFont())) + 14 + 6
                                     + (chip->icon().isNull() ? 0 : chip->iconSize().width() + 8));
        // With W = 200, three chips 80 wide start at x 0, 88 and, as 176 + 80 passes 200, at 0 in
        // the next line, y 36; the height becomes 64. The x > 0 test keeps a chip as wide as the
        // list from leaving an empty line above it.
        if (x > 0 && x + w > W) {
            x = 0;
            y += kChipHeight + kSpacing;
        }
        chip->setGeometry(x, y, w, kChipHeight);
        x += w + kSpacing;
        bottom = y + kChipHeight;
    }
    m_contentHeight = bottom;
}

void TagListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChips();
}
