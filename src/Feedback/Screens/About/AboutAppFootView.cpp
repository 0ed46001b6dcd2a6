/*
 * Builds the contact lines at the foot of the about page and reports taps on their values. Each
 * localized contact text is split into a label and a value, which go into two parallel lists.
 * layoutSubviews places the pairs by index, once after they are made and again on every resize. A
 * tap goes on to the delegate, which decides what happens with the value.
 */
#include "Feedback/Screens/About/AboutAppFootView.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Feedback/Logic/About/AboutAppLogic.h"

#include <QLabel>

namespace {
constexpr double kAboutFootFontSize = KitStyle::fontSize(FontRole::Body);
}

AboutAppFootView::AboutAppFootView(QWidget *parent) : QWidget(parent)
{
    initViews();
}

void AboutAppFootView::initViews()
{
    const QFont font = TextSizing::systemFontOfSize(kAboutFootFontSize);
    for (const QString &key : AboutAppLogic::contactKeys()) {
        const AboutAppLogic::Contact contact = AboutAppLogic::contactFromText(KRLocalizedString(key));
        auto *label = new QLabel(contact.label, this);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(font);
        QPalette grey = label->palette();
        grey.setColor(QPalette::WindowText, Palette::color(PaletteRole::PlaceholderText));
        label->setPalette(grey);
        m_labels.append(label);

        auto *button = new KRButton(this);
        button->setTitle(contact.value, KRButton::Normal);
        button->setTitleColor(Palette::color(PaletteRole::Brand), KRButton::Normal);
        button->setTitleFont(font);
        connect(button, &QAbstractButton::clicked, this, [this, button] { buttonClick(button); });
        m_buttons.append(button);
    }
    layoutSubviews();
}

void AboutAppFootView::buttonClick(KRButton *button)
{
    // The delegate is a plain pointer that this view does not own; whoever sets it must clear it
    // before going away. Without one, taps do nothing.
    if (m_delegate)
        m_delegate->buttonClick(this, button);
}

void AboutAppFootView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void AboutAppFootView::layoutSubviews()
{
    const double width = this->width();
    double y = 20;
    for (int line = 0; line < m_labels.size(); ++line) {
        QLabel *label = m_labels.at(line);
        // Label and button share an index because initViews appends one of each per contact;
        // adding to one list alone would break the pairing.
        KRButton *button = m_buttons.at(line);
        const double labelWidth = TextSizing::_sizeWithFont(label->text(), label->font(), QSizeF(200, 0)).width();
        const double buttonWidth = button->sizeThatFits(QSizeF(200, 0)).width();
        // Label and value are centred as one block: with width 320, a label of 60 and a value of
        // 100, the label starts at 80 and the value at 140. Lines begin at y 20, 50, 80 and so on.
        const float x = float((width - (labelWidth + buttonWidth)) * 0.5);
        label->setGeometry(QRectF(x, y, labelWidth, 20).toRect());
        button->setFrame(QRectF(x + labelWidth, y + 1, buttonWidth, 20));
        y += 20 + 10;
    }
}
