/*
 * Lays out toggle buttons in rows that wrap at the widget's width. A new tag is first measured
 * together with those already there, so a refusal leaves the widget unchanged; an accepted one
 * gets its button and a fresh layout of the whole list. The selection is kept by text, apart from
 * the buttons, and a click updates it before the listener is called.
 */
#include "Outings/Screens/Rating/ActivityImpressionTagList.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <cmath>

ActivityImpressionTagList::ActivityImpressionTagList(QWidget *parent)
    : QWidget(parent)
{
}

// The text width is rounded up so that a fraction of a pixel does not clip the title: 40.2 becomes
// 41, plus 8 on either side gives 57.
int ActivityImpressionTagList::widthOf(const QString &title) const
{
    return int(std::ceil(TextSizing::widthWithFont(title, KitStyle::font(FontRole::Caption)))) + 2 * kTextPadding;
}

// Fills rows greedily and returns their number; with null frames it just counts. At width 100,
// tags of 40, 50 and 30 give two rows: the second ends exactly at 100 and fits, the third wraps.
int ActivityImpressionTagList::layoutRows(const QList<int> &widths, QList<QRect> *frames) const
{
    const int available = std::max(1, width());
    int x = 0, row = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const int w = std::min(widths.at(i), available);
        // The x > 0 test keeps a tag as wide as the view from leaving an empty row before it.
        if (x > 0 && x + w > available) {
            ++row;
            x = 0;
        }
        if (frames)
            frames->append(QRect(x, row * (kTagHeight + kSpacing), w, kTagHeight));
        x += w + kSpacing;
    }
    return widths.isEmpty() ? 0 : row + 1;
}

bool ActivityImpressionTagList::addTag(const QString &text, const QString &title, bool selected)
{
    QList<int> widths;
    for (const Tag &tag : std::as_const(m_tags))
        widths.append(widthOf(tag.button->text()));
    widths.append(widthOf(title));
    // A limit of zero or less means no limit. The check comes before the button is created, so
    // there is nothing to undo.
    if (m_maxRows > 0 && layoutRows(widths, nullptr) > m_maxRows)
        return false;
    auto *button = new QPushButton(title, this);
    button->setFont(KitStyle::font(FontRole::Caption));
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, button] { toggle(button); });
    m_tags.append({text, button});
    if (selected)
        m_selected.append(text);
    styleTag(button, selected);
    button->show();
    relayout();
    return true;
}

QStringList ActivityImpressionTagList::tagTexts() const
{
    QStringList texts;
    for (const Tag &tag : m_tags)
        texts.append(tag.text);
    return texts;
}

QList<QPushButton *> ActivityImpressionTagList::tagButtons() const
{
    QList<QPushButton *> buttons;
    for (const Tag &tag : m_tags)
        buttons.append(tag.button);
    return buttons;
}

void ActivityImpressionTagList::setTagsEnabled(bool enabled)
{
    for (const Tag &tag : std::as_const(m_tags))
        tag.button->setEnabled(enabled);
}

void ActivityImpressionTagList::toggle(QPushButton *button)
{
    for (const Tag &tag : std::as_const(m_tags)) {
        if (tag.button != button)
            continue;
        // A tag that is deselected and chosen again moves to the end of the selection order.
        const bool selected = !m_selected.contains(tag.text);
        if (selected)
            m_selected.append(tag.text);
        else
            m_selected.removeAll(tag.text);
        styleTag(button, selected);
        if (onSelectionChanged)
            onSelectionChanged();
        return;
    }
}

void ActivityImpressionTagList::styleTag(QPushButton *button, bool selected) const
{
    const QString fill = selected ? Palette::css(PaletteRole::LeaderTagFill) : QStringLiteral("white");
    const QString ink = selected ? Palette::css(PaletteRole::LeaderTagInk) : Palette::css(PaletteRole::PlaceholderLight);
    const QString text = selected ? ink : Palette::css(PaletteRole::SecondaryTextGrey);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 0.5px solid %3; "
                                         "border-radius: 2px; padding: 0 %4px; }")
                              .arg(fill, text, ink)
                              .arg(kTextPadding));
}

void ActivityImpressionTagList::relayout()
{
    QList<int> widths;
    for (const Tag &tag : std::as_const(m_tags))
        widths.append(widthOf(tag.button->text()));
    QList<QRect> frames;
    const int rows = layoutRows(widths, &frames);
    for (qsizetype i = 0; i < m_tags.size(); ++i)
        m_tags.at(i).button->setGeometry(frames.at(i));
    // Spacing lies between rows, not after the last: three rows need 3 * 26 + 2 * 10 = 98.
    m_contentHeight = rows == 0 ? 0 : rows * kTagHeight + (rows - 1) * kSpacing;
}

void ActivityImpressionTagList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}
