/*
 * Shows a logo above a white card with a title and three number fields, inside a scroll view.
 * Positions depend on the width and m_yPos, and layoutTargetSubviews works them out again after a
 * change of either. When the keyboard is about to show, the view computes how far the card must
 * rise and passes that to the keyboard handler, which is made on first use.
 */
#include "Sport/Screens/SportTargetView.h"

#include "Base/Helpers/TextFormat.h"
#include "Controls/Editors/CustomTextFieldView.h"
#include "Controls/Keyboard/KeyboardHandler.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/ViewUtilities.h"
#include "Controls/Icons/Icons.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

SportTargetView::SportTargetView(QWidget *parent) : platform::ScrollView(parent)
{
    m_logoView = new platform::ImageView(this);
    m_containerView = new QWidget(this);
    m_containerView->setObjectName(QStringLiteral("targetCard"));
    // The selector names the card, so the white background and round corners do not spread to its
    // children.
    m_containerView->setStyleSheet(QStringLiteral("#targetCard { background: white; border-radius: 5px; }"));
    m_titleLabel = new QLabel(m_containerView);
    QFont bold = KitStyle::font(FontRole::Heading);
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // The order sets the row numbers setValue takes: 0 energy, 1 distance, 2 steps. The titles are
    // localization keys, and one is not Latin text, hence fromUtf8 for them.
    const struct { const char *title, *unit; } rows[] = {{"heat_consumption", "kcal"}, {"sport_mileage", "km"}, {"运动步数", "Step"}};
    for (int i = 0; i < 3; ++i) {
        m_rows[i] = new CustomTextFieldView(m_containerView);
        m_rows[i]->setTitle(formatText(QStringLiteral("%@:"), {KRLocalizedString(QString::fromUtf8(rows[i].title))}));
        m_rows[i]->setSubTitle(QString::fromLatin1(rows[i].unit));
        m_rows[i]->setTextFieldWidth(100);
        m_rows[i]->textField()->setAlignment(Qt::AlignCenter);
        // The number pad: digits only.
        m_rows[i]->textField()->setValidator(new QIntValidator(0, 999999999, m_rows[i]->textField()));
    }
    // The observer holds a guarded pointer, so a note that comes after the view is gone does
    // nothing.
    QPointer<SportTargetView> self(this);
    m_observers.observe<platform::KeyboardWillShowNote>([self](const platform::KeyboardWillShowNote &note) {
        if (!self)
            return;
        self->keyboardHandler()->setScrollHeight(self->heightForScroll(float(note.keyboard.frameEnd.height())));
    });
}

SportTargetView::~SportTargetView()
{
    m_observers.unobserveForAllNotifications();
}

KeyboardHandler *SportTargetView::keyboardHandler()
{
    if (!m_keyboardHandler)
        m_keyboardHandler = new KeyboardHandler(this, this);
    return m_keyboardHandler;
}

void SportTargetView::setTitle(const QString &title)
{
    m_title = title;
    m_titleLabel->setText(title);
}

void SportTargetView::setColor(const QColor &color)
{
    m_color = color;
    QPalette p = m_titleLabel->palette();
    p.setColor(QPalette::WindowText, color);
    m_titleLabel->setPalette(p);
    for (CustomTextFieldView *row : m_rows)
        row->setColor(color);
}

void SportTargetView::setLogoName(const QString &name)
{
    m_logoName = name;
    m_logoView->setImage(Icons::imageForName(name, 90));
    layoutTargetSubviews();
}

// row must be 0 to 2, as it indexes both arrays directly.
void SportTargetView::setValue(int row, quint64 value)
{
    m_values[row] = value;
    m_rows[row]->textField()->setText(QString::number(value));
}

void SportTargetView::setYPos(float y)
{
    m_yPos = y;
    layoutTargetSubviews();
}

void SportTargetView::closeKeyboard()
{
    for (CustomTextFieldView *row : m_rows)
        row->textField()->clearFocus();
}

float SportTargetView::heightForScroll(float keyboardHeight) const
{
    // bottom() is the last row of pixels inside the card, so 1 is added to get its edge.
    const float bottom = float(m_containerView->geometry().bottom() + 1);
    // How far the card reaches below the keyboard's top, plus 74 of room. With a height of 600, a
    // keyboard of 300 and a card ending at 400, it is 400 - 300 + 74 = 174; a card ending at 200
    // gives -26 and so no lift.
    const float lift = bottom - (float(height()) - keyboardHeight) + 64 + 10;
    return lift > 0 ? lift : 0;
}

void SportTargetView::layoutTargetSubviews()
{
    const int W = width();
    const QSize logo = m_logoView->sizeHint().isValid() ? QSize(90, 90) : QSize(90, 90);
    m_logoView->setGeometry((W - logo.width()) / 2, int(m_yPos), logo.width(), logo.height());
    // The card starts 20 below the logo: with m_yPos at 20 the logo ends at 110 and the card
    // begins at 130.
    m_containerView->setGeometry(30, m_logoView->geometry().bottom() + 1 + 20, W - 60, 160);
    m_titleLabel->setGeometry(0, 12, m_containerView->width(), 20);
    // The title ends at 32, so the rows start at 37, 74 and 111. The last ends at 143, within the
    // card's 160; a fourth row would need a taller card.
    int y = m_titleLabel->geometry().bottom() + 1 + 5;
    for (CustomTextFieldView *row : m_rows) {
        row->setGeometry(30, y, m_containerView->width() - 60, 32);
        y += 32 + 5;
    }
}

void SportTargetView::resizeEvent(QResizeEvent *event)
{
    platform::ScrollView::resizeEvent(event);
    layoutTargetSubviews();
}

void SportTargetView::mousePressEvent(QMouseEvent *event)
{
    // A press that reaches the view itself, outside the fields, takes the focus from whichever
    // field has it.
    closeKeyboard();
    platform::ScrollView::mousePressEvent(event);
}
