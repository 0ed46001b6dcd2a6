/*
 * Builds a row of image-and-title buttons from a list of strings and keeps one of them chosen.
 * Each button carries its index plus a base as a property, and lookup, selection and taps all go
 * through that number. Alignment moves finished buttons without rebuilding them. A tap changes the
 * selection first and tells the delegate afterwards, while a selection made in code tells nobody.
 */
#include "Controls/Views/UICheckBoxControl.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

namespace {

constexpr double kTitleGap = 10;
const QColor kTitleGrey = Palette::color(PaletteRole::SecondaryTextMid);

} // namespace

UICheckBoxControl::UICheckBoxControl(const QRect &frame, const QString &normalImageName,
                                     const QString &selectedImageName, QWidget *parent)
    : QWidget(parent), m_normalImageName(normalImageName), m_selectedImageName(selectedImageName)
{
    setGeometry(frame);
}

KRButton *UICheckBoxControl::optionAt(int index) const
{
    // Replaced buttons stay children until the event loop deletes them and carry the same tags as
    // the new ones, so those marked as removed must be skipped.
    for (KRButton *option : findChildren<KRButton *>(Qt::FindDirectChildrenOnly))
        if (option->property("tag").toInt() == index + kTagBase && !option->property("removed").toBool())
            return option;
    return nullptr;
}

void UICheckBoxControl::setItems(const QStringList &items)
{
    // Options are rebuilt only for a different list; an equal one is the same options.
    if (m_built && items == m_items)
        return;
    m_items = items;
    m_built = true;
    setupViews();
}

void UICheckBoxControl::setupViews()
{
    // Deletion is put off because the delegate may set new items from inside a tap, while the
    // tapped button is still handling its click. Until then the mark keeps it out of lookup and
    // layout.
    for (KRButton *old : findChildren<KRButton *>(Qt::FindDirectChildrenOnly)) {
        old->setProperty("removed", true);
        old->hide();
        old->deleteLater();
    }
    const QImage normal = Icons::imageForName(m_normalImageName, 18);
    const QImage selected = Icons::imageForName(m_selectedImageName, 18);
    const QFont font = KitStyle::font(FontRole::Title);
    const float iw = float(normal.deviceIndependentSize().width());
    const float ih = float(normal.deviceIndependentSize().height());
    const float h = float(height());
    float x = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const QSizeF text = TextSizing::sizeWithFont(m_items[i], font, float(width()));
        // A title 50 wide with an 18 wide image makes an option of 50 + 18 + 10 = 78, and the next
        // one starts at 98.
        const float w = float(text.width()) + iw + float(kTitleGap);
        auto *option = new KRButton(this);
        option->setProperty("tag", i + kTagBase);
        option->setFrame(QRectF(x, (h - ih) / 2, w, std::max(float(text.height()), ih)));
        option->setTitleFont(font);
        option->setTitleEdgeInsets({2, kTitleGap, 0, 0});
        option->setImage(normal, KRButton::Normal);
        option->setImage(selected, KRButton::Selected);
        option->setTitle(m_items[i], KRButton::Normal);
        option->setTitle(m_items[i], KRButton::Selected);
        option->setTitleColor(kTitleGrey, KRButton::Normal);
        option->setTitleColor(kTitleGrey, KRButton::Selected);
        connect(option, &KRButton::clicked, this, [this, option] { optionTapped(option); });
        option->show();
        x += w + float(kSpacing);
    }
    // The loop adds a gap after the last option too, which is taken off here.
    m_totalWidth = x - kSpacing;
    layoutOptions();
}

void UICheckBoxControl::setAlignment(int alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    // Other values are stored but move nothing now; a later layout treats them like 0.
    if (alignment == 0 || alignment == 1)
        layoutOptions();
}

void UICheckBoxControl::layoutOptions()
{
    // Alignment is a shift of the whole group, so the options keep their own frames.
    const double shift = m_alignment == 1 ? width() - m_totalWidth : 0;
    for (KRButton *option : findChildren<KRButton *>(Qt::FindDirectChildrenOnly)) {
        if (option->property("removed").toBool())
            continue;
        // The first pass stores the x the option was built at, and later passes start from it, so
        // shifts never add up. With a width of 300 and a group 160 wide, alignment 1 moves each
        // option by 140, and going back to 0 restores the built position.
        const double builtX = option->property("builtX").isValid() ? option->property("builtX").toDouble()
                                                                   : option->geometry().x();
        option->setProperty("builtX", builtX);
        option->move(int(std::lround(builtX + shift)), option->y());
    }
}

void UICheckBoxControl::setSelectedIndex(int index)
{
    // The old choice is released before the new one is set, so choosing the same index again ends
    // with it still selected. An index without an option clears the choice and is only remembered.
    if (KRButton *old = optionAt(m_selectedIndex)) {
        old->setSelected(false);
        old->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    if (KRButton *chosen = optionAt(index)) {
        chosen->setSelected(true);
        // The chosen option takes no taps: choosing it again changes nothing.
        chosen->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    m_selectedIndex = index;
}

void UICheckBoxControl::optionTapped(KRButton *option)
{
    const int index = option->property("tag").toInt() - kTagBase;
    // The selection is updated before the call, so the delegate already reads the new index from
    // the control.
    setSelectedIndex(index);
    if (m_delegate)
        m_delegate->checkBoxControl(this, index);
}
