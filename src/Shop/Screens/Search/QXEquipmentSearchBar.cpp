/*
 * Puts a text field and a cancel button side by side and passes on what the user does with them.
 * Return in the field leads to searchButtonClicked and a click on the button to
 * cancelButtonClicked, while an event filter turns the field's gain of focus into
 * textDidBeginEditing. The code here neither searches nor clears the text on cancel. Editing means
 * nothing more than the field having keyboard focus.
 */
#include "Shop/Screens/Search/QXEquipmentSearchBar.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>

#include <algorithm>

namespace {

constexpr int kSearchBarCancelWidth = 44;
constexpr int kSearchBarGap = 6;
constexpr int kSearchBarMarkSide = 16;

} // namespace

QXEquipmentSearchBar::QXEquipmentSearchBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QXEquipmentSearchBar"));
    setAttribute(Qt::WA_TranslucentBackground);

    m_textField = new QLineEdit(this);
    m_textField->setObjectName(QStringLiteral("QXEquipmentSearchField"));
    m_textField->setPlaceholderText(KRLocalizedString(QStringLiteral("搜索户外商城")));
    m_textField->setClearButtonEnabled(true);
    m_textField->setFont(KitStyle::font(FontRole::Body));
    m_textField->addAction(QIcon(QPixmap::fromImage(Icons::image(IconId::Search, kSearchBarMarkSide, PaletteRole::PlaceholderText))),
                           QLineEdit::LeadingPosition);
    // The blue tint of the system's search bars: the caret and the selection.
    m_textField->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: none; border-radius: 5px; padding: 0 4px;"
                                              " color: %2; selection-background-color: %3; }")
                                   .arg(Palette::css(PaletteRole::OnBrand), Palette::css(PaletteRole::Text),
                                        Palette::css(PaletteRole::Link)));
    // QLineEdit has no signal for gaining focus, so eventFilter watches for the event itself.
    m_textField->installEventFilter(this);
    connect(m_textField, &QLineEdit::returnPressed, this, &QXEquipmentSearchBar::searchButtonClicked);

    m_cancelButton = new KRButton(this);
    m_cancelButton->setObjectName(QStringLiteral("QXEquipmentSearchCancel"));
    m_cancelButton->setTitle(KRLocalizedString(QStringLiteral("取消")), KRButton::Normal);
    m_cancelButton->setTitleFont(KitStyle::font(FontRole::Text));
    m_cancelButton->setTitleColor(Palette::color(PaletteRole::OnBrand), KRButton::Normal);
    m_cancelButton->setTitleColor(Palette::color(PaletteRole::FrostGlow), KRButton::Highlighted);
    connect(m_cancelButton, &KRButton::clicked, this, &QXEquipmentSearchBar::cancelButtonClicked);

    // Gives the bar a first width of at least 132. Qt holds back the resize event of a widget that
    // isn't shown yet, hence the direct call to layoutSubviews.
    resize(sizeHint());
    layoutSubviews();
}

QString QXEquipmentSearchBar::text() const
{
    return m_textField->text();
}

void QXEquipmentSearchBar::setText(const QString &text)
{
    m_textField->setText(text);
}

bool QXEquipmentSearchBar::isEditing() const
{
    return m_textField->hasFocus();
}

void QXEquipmentSearchBar::endEditing()
{
    m_textField->clearFocus();
}

QSize QXEquipmentSearchBar::sizeHint() const
{
    // The hint doesn't go below the present width: 320 stays 320, while 100 becomes 3 × 44 = 132.
    return {std::max(width(), kSearchBarCancelWidth * 3), kHeight};
}

void QXEquipmentSearchBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void QXEquipmentSearchBar::layoutSubviews()
{
    // A bar 320 wide has a field of 320 − 44 − 6 = 270 and the cancel button from 276 to 320.
    // Under 50 the field is 0 wide and the button keeps its 44.
    const int fieldWidth = std::max(0, width() - kSearchBarCancelWidth - kSearchBarGap);
    m_textField->setGeometry(0, 0, fieldWidth, height());
    m_cancelButton->setFrame(QRectF(fieldWidth + kSearchBarGap, 0, kSearchBarCancelWidth, height()));
}

bool QXEquipmentSearchBar::eventFilter(QObject *watched, QEvent *event)
{
    // The event is observed, not consumed: the base call returns false, so the field still handles
    // its focus. Each gain of focus counts, including one set by code or by the window becoming
    // active again.
    if (event->type() == QEvent::FocusIn && watched == m_textField)
        emit textDidBeginEditing();
    return QWidget::eventFilter(watched, event);
}
