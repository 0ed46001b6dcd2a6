#include "Account/Screens/Views/LoginChoiceViews.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Icons/Icons.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>
#include <QtMath>

ChoiceView::ChoiceView(const QRect &frame, const QString &title, QWidget *parent)
    : QWidget(parent), m_title(title)
{
    setGeometry(frame);
    const QImage normal = Icons::image(IconId::WillShare, 18, PaletteRole::IconInkLight, 1);
    const QImage selected = Icons::image(IconId::WillShareSelected, 18, PaletteRole::Brand, 1);
    m_checkButton = new KRButton(this);
    m_checkButton->setTitleFont(KitStyle::font(FontRole::Text));
    for (unsigned state : {unsigned(KRButton::Normal), unsigned(KRButton::Selected)}) {
        m_checkButton->setTitle(title, state);
        m_checkButton->setTitleColor(Palette::color(PaletteRole::SecondaryTextMid), state);
    }
    m_checkButton->setImage(normal, KRButton::Normal);
    m_checkButton->setImage(selected, KRButton::Selected);
    m_checkButton->setImage(selected, KRButton::Selected | KRButton::Highlighted);
    m_checkButton->setImage(normal, KRButton::Highlighted);
    m_checkButton->setTitleEdgeInsets({0, 10, 0, 0});
    const QSizeF text = TextSizing::_sizeWithFont(title, KitStyle::font(FontRole::Text), QSizeF(frame.width(), 1000));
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
    bool known = false;
    const IconId logo = Icons::idForName(logoName, &known);
    const QImage image = known ? Icons::image(logo, 18, Icons::defaultRole(logo), 1) : QImage();
    if (!image.isNull()) {
        auto *logo = new QLabel(this);
        logo->setPixmap(QPixmap::fromImage(image));
        left = QRect(10, (h - image.height()) / 2, image.width(), image.height());
        logo->setGeometry(left);
    } else {
        auto *label = new QLabel(logoName, this);
        label->setFont(KitStyle::font(FontRole::Text));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::gray);
        label->setPalette(palette);
        const QSizeF size = TextSizing::_sizeWithFont(logoName, label->font(), QSizeF(100, h));
        left = QRect(0, qRound((h - size.height()) / 2), qCeil(size.width()), qCeil(size.height()));
        label->setGeometry(left);
    }
    auto *separator = new QWidget(this);
    platform::setBackgroundColor(separator, Palette::color(PaletteRole::Divider));
    const QRect line(left.right() + 1 + qRound(padding), left.top() - 1, 1, left.height() + 2);
    separator->setGeometry(line);
    const int x = line.right() + 1 + qRound(padding);
    m_checkBoxControl = new UICheckBoxControl(QRect(x, (h - 30) / 2, w - x, 30), QStringLiteral("checkbox_unSelected.png"),
                                              QStringLiteral("checkbox_selected.png"), this);
    m_checkBoxControl->setAlignment(0);
    m_checkBoxControl->setItems({KRLocalizedString(QStringLiteral("male")), KRLocalizedString(QStringLiteral("female"))});
    m_checkBoxControl->setDelegate(this);
    m_bottomLine = new QWidget(this);
    platform::setBackgroundColor(m_bottomLine, Palette::color(PaletteRole::FieldLine));
    m_bottomLine->setGeometry(0, h - 1, w, 1);
}

void LoginChoiceView::setShowHorizontalLine(bool show)
{
    m_showHorizontalLine = show;
    m_bottomLine->setVisible(show);
}

void LoginChoiceView::checkBoxControl(UICheckBoxControl *, int index)
{
    if (m_delegate)
        m_delegate->didSelectedWithIndex(index);
}
