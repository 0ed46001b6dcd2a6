/*
 * Builds a row of a vertical caption and three icon buttons, and passes each click on to a
 * callback that the host assigns. Each button carries its tag as a property and in its click
 * handler; shareClick turns the tag into one of the public callbacks, and buttonWithTag searches
 * the same button list by the property. The order of that list is also the left-to-right order
 * that resizeEvent lays out.
 */
#include "Profile/Screens/Medals/ArchivementShareView.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

#include <QLabel>
#include <QPushButton>

ArchivementShareView::ArchivementShareView(QWidget *parent) : QWidget(parent)
{
    // A white bar with rounded corners, under the card.
    setAttribute(Qt::WA_StyledBackground, true);
    // The class selector keeps the bar's background off the child widgets.
    setStyleSheet(QStringLiteral("ArchivementShareView { background: %1; border-radius: 3px; }")
                      .arg(Palette::css(PaletteRole::OnBrand)));
    m_label = new QLabel(this);
    m_label->setFont(KitStyle::font(FontRole::Footnote));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::SecondaryText)));
    m_label->setWordWrap(true);
    m_label->setText(KRLocalizedString(QStringLiteral("分\n享\n到")));
    const struct
    {
        int tag;
        IconId icon;
        QColor tint;
    } buttons[] = {{QQTag, IconId::BindQq, Palette::color(PaletteRole::ServiceQQ)},
                   {TimelineTag, IconId::ShareWechatTimeline, Palette::color(PaletteRole::Success)},
                   {WechatTag, IconId::BindWechat, Palette::color(PaletteRole::ServiceWeChat)}};
    for (const auto &entry : buttons) {
        auto *button = new QPushButton(this);
        button->setFlat(true);
        button->setIcon(QIcon(QPixmap::fromImage(Icons::image(entry.icon, 34, entry.tint))));
        button->setIconSize(QSize(34, 34));
        button->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
        button->setProperty("tag", entry.tag);
        const int tag = entry.tag;
        connect(button, &QPushButton::clicked, this, [this, tag] { shareClick(tag); });
        m_buttons.append(button);
    }
}

QPushButton *ArchivementShareView::buttonWithTag(int tag) const
{
    for (QPushButton *button : m_buttons)
        if (button->property("tag").toInt() == tag)
            return button;
    return nullptr;
}

void ArchivementShareView::shareClick(int tag)
{
    // Points at the member instead of copying it, so the callback assigned at the time of the
    // click is the one that runs; an unassigned one is skipped.
    const std::function<void()> *block = nullptr;
    switch (tag) {
    case QQTag: block = &qqClick; break;
    case TimelineTag: block = &frendClick; break;
    case WechatTag: block = &wechatClick; break;
    default: return;
    }
    if (*block)
        (*block)();
}

void ArchivementShareView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_label->setGeometry(20, 9, 11, 40);
    // 88 is the 51 left of the first button plus 37 right of the last, 102 the three buttons of
    // 34. At width 290 the gap is 50, so the buttons start at 51, 135 and 219 and the last ends at
    // 253.
    const double gap = (width() - 88.0 - 102.0) / 2;
    double x = m_label->geometry().right() + 1 + 20;
    for (QPushButton *button : m_buttons) {
        button->setGeometry(QRectF(x, 12, 34, 34).toAlignedRect());
        x += 34 + gap;
    }
}
