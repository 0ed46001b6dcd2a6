/*
 * Shows a name with a "×" as one bordered button sized to its text. A click anywhere on it, not
 * just on the "×", asks the delegate to delete; the cell doesn't remove itself.
 */
#include "Outings/Screens/PublishEditors/CVCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QFontMetrics>
#include <QPushButton>

CVCell::CVCell(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
{
    m_button = new QPushButton(name + QStringLiteral("  ×"), this);
    m_button->setStyleSheet(QStringLiteral("QPushButton { color: %2; font-size: %1; border: 1px solid %2; "
                                           "border-radius: 12px; background: white; padding: 0 6px; }")
                                .arg(KitStyle::cssFontSize(FontRole::Detail))
                                .arg(Palette::color(PaletteRole::Brand).name()));
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->cvCellDidDeleteButtonClick(this);
    });
    setFixedWidth(widthForName(name));
}

int CVCell::widthForName(const QString &name)
{
    // Only the bare name is measured, in the button's font size; the added 25 pixels make room for
    // the "×" suffix and padding. A name 40 pixels wide gives 65.
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Detail));
    return QFontMetrics(font).horizontalAdvance(name) + 25;
}
