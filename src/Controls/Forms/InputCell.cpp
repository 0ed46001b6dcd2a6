#include "Controls/Forms/InputCell.h"

#include "Controls/Cells/CellStyle.h"
#include "Controls/Editors/EditableLineEdit.h"
#include "Controls/Extensions/TextSizing.h"
#include "Controls/Views/ControlImages.h"

#include <QLabel>
#include <QPushButton>

InputCell::InputCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_nameLabel = new QLabel(contentView());
    m_nameLabel->setFont(TextSizing::systemFontOfSize(17));
    m_textField = new EditableLineEdit(contentView());
    m_textField->setFont(TextSizing::systemFontOfSize(16));
    CellStyle::setTextColor(m_textField, CellStyle::kGray);
    m_accessoryButton = new QPushButton(contentView());
    m_accessoryButton->setFlat(true);
    m_accessoryButton->setFocusPolicy(Qt::NoFocus);
    m_accessoryButton->hide();
    connect(m_accessoryButton, &QPushButton::clicked, this, &InputCell::accessoryButtonClick);
    // Only this cell's own field: a form of several rows hears each field once, from its row.
    connect(m_textField, &QLineEdit::textEdited, this, &InputCell::textDidChange);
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
    m_textField->setText(model.text);
    m_textField->setKeyboardType(qint64(model.keyboardType));
    m_textField->setPlaceholderText(model.placeHolder);
    if (model.showAccessoryButton) {
        const QImage image = ControlImages::imageNamed(model.accessoryImageName);
        m_accessoryButton->setIcon(QIcon(QPixmap::fromImage(image)));
        m_accessoryButton->setIconSize(image.isNull() ? QSize(24, 24) : image.size());
        m_accessoryButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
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
    const int fieldLeft = m_nameLabel->geometry().right() + 1 + 5;
    int fieldRight = w - 15;
    if (!m_accessoryButton->isHidden()) {
        const QSize button = m_accessoryButton->sizeHint().boundedTo(QSize(200, h));
        m_accessoryButton->setGeometry(w - (button.width() + 15 + 5), (h - button.height()) / 2, button.width(),
                                       button.height());
        fieldRight = m_accessoryButton->x() - 5;
    }
    m_textField->setGeometry(fieldLeft, 0, qMax(0, fieldRight - fieldLeft), h);
}
