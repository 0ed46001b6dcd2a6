#include "Controls/Containers/TabStrip.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Containers/ViewTags.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewUtilities.h"

namespace TabStrip {

platform::ScrollView *make(QWidget *owner)
{
    auto *strip = new platform::ScrollView(owner);
    ViewGeometry::setFrame(strip, QRectF(0, 0, owner->width(), kHeight));
    strip->setPagingEnabled(false);
    strip->setShowsHorizontalScrollIndicator(false);
    strip->setShowsVerticalScrollIndicator(false);
    platform::setBackgroundColor(strip, Palette::color(PaletteRole::TabStrip));
    ViewDrawing::drawLineFromPoint(strip, QPointF(0, 35.7), QPointF(owner->width(), 35.7), 0.3, Qt::lightGray);
    return strip;
}

void clear(platform::ScrollView *strip, QWidget *&underline)
{
    for (QWidget *child : strip->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<KRButton *>(child) || child == underline) {
            child->setParent(nullptr);
            child->deleteLater();
        }
    }
    underline = nullptr;
}

KRButton *button(platform::ScrollView *strip, int tag, const QRectF &frame, const QColor &normal,
                 const QColor &selected)
{
    for (QWidget *child : strip->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (auto *button = qobject_cast<KRButton *>(child); button && ViewTags::tag(button) == tag)
            return button;
    auto *button = new KRButton;
    button->setTitleColor(normal, KRButton::Normal);
    button->setTitleColor(selected, KRButton::Selected);
    button->setTitleColor(selected, KRButton::Selected | KRButton::Highlighted);
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Headline));
    button->setTitleFont(font);
    ViewTags::setTag(button, tag);
    strip->addSubviewInContent(button, frame);
    return button;
}

QWidget *addUnderline(platform::ScrollView *strip)
{
    auto *underline = new QWidget;
    platform::setBackgroundColor(underline, Palette::color(PaletteRole::Brand));
    strip->addSubviewInContent(underline, QRectF());
    return underline;
}

} // namespace TabStrip
