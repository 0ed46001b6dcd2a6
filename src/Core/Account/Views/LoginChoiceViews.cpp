/*
 * Builds two rows for the account screens from hand-placed child widgets: a check button with a
 * title, and a logo or text label followed by a divider and a male/female choice. Both are laid
 * out once, in the constructor, from the frame they are given. The check state lives in the button
 * itself, while a pick in the second row is passed straight on to its delegate.
 */
#include "Core/Account/Views/LoginChoiceViews.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Extensions/TextSizing.h"
#include "Core/Account/Views/AccountImages.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>
#include <QtMath>

ChoiceView::ChoiceView(const QRect &frame, const QString &title, QWidget *parent)
    : QWidget(parent), m_title(title)
{
    setGeometry(frame);
    const QImage normal = AccountImages::imageNamed(QStringLiteral("will_share_btn_normal.png"));
    const QImage selected = AccountImages::imageNamed(QStringLiteral("will_share_btn_selected.png"));
    m_checkButton = new KRButton(this);
    m_checkButton->setTitleFont(TextSizing::systemFontOfSize(15));
    for (unsigned state : {unsigned(KRButton::Normal), unsigned(KRButton::Selected)}) {
        m_checkButton->setTitle(title, state);
        m_checkButton->setTitleColor(QColor(120, 120, 120), state);
    }
    m_checkButton->setImage(normal, KRButton::Normal);
    m_checkButton->setImage(selected, KRButton::Selected);
    // Selected with Highlighted keeps the selected picture and Highlighted alone keeps the normal
    // one, so the picture changes when the click toggles the state, not while the button is
    // pressed.
    m_checkButton->setImage(selected, KRButton::Selected | KRButton::Highlighted);
    m_checkButton->setImage(normal, KRButton::Highlighted);
    m_checkButton->setTitleEdgeInsets({0, 10, 0, 0});
    // The button is sized to its content: a title 60 wide and a picture 20 wide give 60 + 20 + 10
    // = 90. The 10 is the title's left inset set above, so the two must change together.
    const QSizeF text = TextSizing::_sizeWithFont(title, TextSizing::systemFontOfSize(15), QSizeF(frame.width(), 1000));
    m_checkButton->setFrame(QRectF(11, 0, text.width() + normal.width() + 10, qMax(text.height(), double(normal.height()))));
    connect(m_checkButton, &KRButton::clicked, this, [this] { buttonClick(m_checkButton); });
}

void ChoiceView::buttonClick(KRButton *button)
{
    button->setSelected(!button->isSelected());
}

LoginChoiceView::LoginChoiceView(const QRect &frame, const QString &logoName, float padding, QWidget *parent)
    : QWidget(parent), m_logoName(logoName), m_padding(padding)
{
    setGeometry(frame);
    const int h = frame.height();
    const int w = frame.width();
    QRect left;
    const QImage image = AccountImages::imageNamed(logoName);
    if (!image.isNull()) {
        auto *logo = new QLabel(this);
        logo->setPixmap(QPixmap::fromImage(image));
        left = QRect(10, (h - image.height()) / 2, image.width(), image.height());
        logo->setGeometry(left);
    } else {
        // The name doubles as the visible text when it has no picture. Its measured size is
        // rounded up below so that a fractional width does not clip the last letter.
        auto *label = new QLabel(logoName, this);
        label->setFont(TextSizing::systemFontOfSize(15));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::gray);
        label->setPalette(palette);
        const QSizeF size = TextSizing::_sizeWithFont(logoName, label->font(), QSizeF(100, h));
        left = QRect(0, qRound((h - size.height()) / 2), qCeil(size.width()), qCeil(size.height()));
        label->setGeometry(left);
    }
    auto *separator = new QWidget(this);
    platform::setBackgroundColor(separator, QColor(200, 200, 200));
    // QRect::right() is the last column inside the rectangle, hence each + 1. With height 44,
    // padding 8 and a 24 x 24 logo, left spans x 10 to 33, the divider stands at 42 and the check
    // boxes start at 51.
    const QRect line(left.right() + 1 + qRound(padding), left.top() - 1, 1, left.height() + 2);
    separator->setGeometry(line);
    const int x = line.right() + 1 + qRound(padding);
    m_checkBoxControl = new UICheckBoxControl(QRect(x, (h - 30) / 2, w - x, 30), QStringLiteral("checkbox_unSelected.png"),
                                              QStringLiteral("checkbox_selected.png"), this);
    m_checkBoxControl->setAlignment(0);
    m_checkBoxControl->setItems({KRLocalizedString(QStringLiteral("male")), KRLocalizedString(QStringLiteral("female"))});
    m_checkBoxControl->setDelegate(this);
    m_bottomLine = new QWidget(this);
    platform::setBackgroundColor(m_bottomLine, QColor::fromRgbF(0.75, 0.75, 0.75));
    // The line takes the lowest pixel row, y 43 for a height of 44.
    m_bottomLine->setGeometry(0, h - 1, w, 1);
}

void LoginChoiceView::setShowHorizontalLine(bool show)
{
    m_showHorizontalLine = show;
    m_bottomLine->setVisible(show);
}

void LoginChoiceView::checkBoxControl(UICheckBoxControl *, int index)
{
    // A pick made while no delegate is set is dropped.
    if (m_delegate)
        m_delegate->didSelectedWithIndex(index);
}
