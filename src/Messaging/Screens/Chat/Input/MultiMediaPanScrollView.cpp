/*
 * Lays out a grid of picture buttons with captions and reports a press as a number. The static
 * item list decides what is shown and in which order; the constructor walks it once, placing a
 * button and a label for each entry. A button's place in the button array, plus one, is the number
 * emitted, so list order, array order and the Item values have to agree.
 */
#include "Messaging/Screens/Chat/Input/MultiMediaPanScrollView.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/MenuSupport.h"
#include "Messaging/Screens/Chat/Input/InputStyle.h"
#include "Platform/Foundation/Localization.h"

#include <QLabel>

namespace {
constexpr double kMediaButtonSize = 55;
// A row holds the 55 high button, a gap of 4 and a label of 20, which leaves 16 before the next
// row.
constexpr double kRowHeight = 95;
}

QList<MultiMediaPanScrollView::ItemInfo> MultiMediaPanScrollView::itemsForType(unsigned itemType)
{
    QList<ItemInfo> items{
        {KRLocalizedString(QStringLiteral("图片")), QStringLiteral("send_media_1")},
        {KRLocalizedString(QStringLiteral("位置")), QStringLiteral("send_media_2")},
        {KRLocalizedString(QStringLiteral("轨迹")), QStringLiteral("send_media_3")},
        {KRLocalizedString(QStringLiteral("兴趣点")), QStringLiteral("send_media_4")},
    };
    // The extra entry goes last so that the first four keep their numbers. Its grey form for
    // members is still a live button and also reports 5.
    if (itemType == TeamMember || itemType == TeamLeader)
        items.append({KRLocalizedString(QStringLiteral("队长指令")),
                      itemType == TeamLeader ? QStringLiteral("send_media_5") : QStringLiteral("send_media_5_gray")});
    return items;
}

MultiMediaPanScrollView::MultiMediaPanScrollView(const QRect &frame, unsigned itemType, QWidget *parent)
    : platform::ScrollView(parent), m_itemType(itemType)
{
    setGeometry(frame);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, InputStyle::panelBackground());
    setPalette(colours);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);

    m_page1 = new QWidget;
    addSubviewInContent(m_page1, QRectF(QPointF(0, 0), QSizeF(frame.size())));
    setContentSize(QSizeF(frame.size()));

    // Columns are a quarter of the screen, not of the frame. With both 320 wide, a column is 80,
    // the first button starts at x 12.5, and a fifth item wraps to x 12.5, y 115.
    const double columnWidth = MenuSupport::screenWidth() / 4;
    // A frame narrower than one column would give 0, and the modulo and division below need at
    // least 1.
    const int columns = qMax(1, int(frame.width() / columnWidth));
    const QList<ItemInfo> items = itemsForType(itemType);
    for (int n = 0; n < items.size(); ++n) {
        const double x = (columnWidth - kMediaButtonSize) / 2 + columnWidth * (n % columns);
        const double y = kRowHeight * (n / columns) + 20;
        auto *button = new KRButton(m_page1);
        button->setFrame(QRectF(x, y, kMediaButtonSize, kMediaButtonSize));
        button->setAutoFillBackground(true);
        QPalette plate = button->palette();
        plate.setColor(QPalette::Window, InputStyle::mediaButton());
        button->setPalette(plate);
        button->setImage(Icons::imageForName(items.at(n).image, 32), KRButton::Normal);
        connect(button, &QAbstractButton::pressed, this, [this, button] {
            // The index is looked up at press time, since the button joins the array only after
            // this connection is made.
            const qsizetype index = m_btnArray.indexOf(button);
            if (index >= 0)
                emit clickBtn(int(index) + 1);
        });
        m_btnArray.append(button);

        auto *label = new QLabel(items.at(n).title, m_page1);
        label->setGeometry(QRect(int(x), int(y + kMediaButtonSize + 4), int(kMediaButtonSize), 20));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(InputStyle::systemFont(13));
        QPalette grey = label->palette();
        grey.setColor(QPalette::WindowText, InputStyle::mediaLabel());
        label->setPalette(grey);
        m_lbArray.append(label);
    }
}
