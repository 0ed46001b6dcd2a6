/*
 * A form row that fills a name, a text field and an optional button from its model and passes the
 * user's actions on to a delegate. Typing, the start of editing and button clicks each end in one
 * delegate call, skipped when no delegate is set. setInputObject decides whether the button shows
 * before it calls layoutSubviews, because the field's width depends on that.
 */
#include "Controls/Forms/InputCell.h"

#include "Controls/Buttons/TouchButton.h"
#include "Controls/Cells/CellStyle.h"
#include "Controls/Editors/EditableLineEdit.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"

#include <QLabel>

InputCell::InputCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_nameLabel = new QLabel(contentView());
    m_nameLabel->setFont(KitStyle::font(FontRole::Headline));
    m_textField = new EditableLineEdit(contentView());
    m_textField->setFont(KitStyle::font(FontRole::Title));
    CellStyle::setTextColor(m_textField, CellStyle::kGray);
    m_accessoryButton = new TouchButton(contentView());
    // Clicking the button leaves the keyboard focus where it is, so typing in the field can go on.
    m_accessoryButton->setFocusPolicy(Qt::NoFocus);
    m_accessoryButton->hide();
    connect(m_accessoryButton, &QAbstractButton::clicked, this, &InputCell::accessoryButtonClick);
    // Only this cell's own field: a form of several rows hears each field once, from its row.
    connect(m_textField, &QLineEdit::textEdited, this, &InputCell::textDidChange);
    // Runs as editing is about to start; the delegate is told but cannot refuse, since the answer
    // is true either way.
    m_textField->setShouldBeginEditing([this] {
        if (m_delegate)
            m_delegate->didSelectedWithTextField(this, m_textField);
        return true;
    });
}

void InputCell::setInputObject(const NSInputObjectPtr &inputObject)
{
    m_inputObject = inputObject;
    const NSInputObject empty;
    const NSInputObject &model = inputObject ? *inputObject : empty;
    m_nameLabel->setText(model.title);
    // setText does not emit textEdited, so filling the row from its model is not reported as
    // typing.
    m_textField->setText(model.text);
    m_textField->setKeyboardType(qint64(model.keyboardType));
    m_textField->setPlaceholderText(model.placeHolder);
    if (model.showAccessoryButton) {
        m_accessoryButton->setImage(Icons::imageForName(model.accessoryImageName, 22), KRButton::Normal);
        m_accessoryButton->show();
    } else {
        m_accessoryButton->hide();
    }
    layoutSubviews();
}

void InputCell::textDidChange()
{
    if (m_delegate)
        m_delegate->didUpdateText(this, m_textField->text());
}

void InputCell::accessoryButtonClick()
{
    if (m_delegate)
        m_delegate->didAccessoryButtonClick(this, m_accessoryButton);
}

void InputCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_nameLabel)
        return;
    const int w = width();
    const int h = height();
    const QSizeF name = TextSizing::boundingSize(m_nameLabel->text(), m_nameLabel->font(), QSizeF(200, 0));
    m_nameLabel->setGeometry(15, 0, int(std::ceil(name.width())), h);
    // QRect::right() is one less than the true edge, hence the 1; the 5 is the gap. A name 60 wide
    // gives 15 + 60 + 5 = 80.
    const int fieldLeft = m_nameLabel->geometry().right() + 1 + 5;
    int fieldRight = w - 15;
    // isHidden reads the button's own flag; isVisible would also be false while the cell itself is
    // not yet shown, and the button would go unplaced.
    if (!m_accessoryButton->isHidden()) {
        const QSizeF fitted = m_accessoryButton->sizeThatFits(QSizeF(200, 0));
        const int bw = int(std::ceil(fitted.width()));
        const int bh = int(std::ceil(fitted.height()));
        m_accessoryButton->setGeometry(w - (bw + 15 + 5), (h - bh) / 2, bw, bh);
        // A small icon is hard to hit: the row's full height and a margin either side count.
        const double vertical = (h - bh) / 2.0;
        m_accessoryButton->setTouchInset({vertical, 10, vertical, 15});
        // With w 375 and a button 22 wide, the button starts at 333 and the field ends at 328
        // instead of 360.
        fieldRight = m_accessoryButton->x() - 5;
    }
    m_textField->setGeometry(fieldLeft, 0, qMax(0, fieldRight - fieldLeft), h);
}
