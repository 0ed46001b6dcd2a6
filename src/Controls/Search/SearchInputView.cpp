/*
 * Lays out a magnifier and a text field inside a rounded, painted background. Both children are
 * created in the constructor and placed by layoutSubviews, which runs at the end of construction,
 * on each resize and when an update ends. While beginUpdate is set that placement is skipped, so
 * an animation can move the children without a resize putting them back. Return in the field is
 * passed on as a signal when there is text.
 */
#include "Controls/Search/SearchInputView.h"

#include "Base/Images/ColorHSB.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

SearchInputView::SearchInputView(QWidget *parent)
    : SearchInputView(QRect(), parent)
{
}

SearchInputView::SearchInputView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    // On a widget not shown yet this leaves the resize event pending, so layoutSubviews does not
    // run before the children exist. That is also why the constructor calls it itself at the end.
    setGeometry(frame);
    m_logoView = new QLabel(this);
    const QImage icon = Icons::image(IconId::Search, 15, PaletteRole::OnBrand);
    m_logoView->setPixmap(QPixmap::fromImage(icon));
    // The logical size, not the pixel size, so that a high-density icon does not take up more room
    // in the layout.
    m_logoView->resize(icon.deviceIndependentSize().toSize());

    m_textField = new QLineEdit(this);
    QFont font = m_textField->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Text));
    m_textField->setFont(font);
    m_textField->setFrame(false);
    m_textField->setClearButtonEnabled(true);
    m_textField->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_textField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: white; "
                                              "selection-background-color: %1; }").arg(Palette::css(PaletteRole::FrostFaint)));
    QPalette palette = m_textField->palette();
    palette.setColor(QPalette::Text, Qt::white);
    m_textField->setPalette(palette);
    // The keyboard's Search key stays disabled while there is nothing to search for.
    connect(m_textField, &QLineEdit::returnPressed, this, [this] {
        // Only an empty text is held back; spaces count as text.
        if (!m_textField->text().isEmpty())
            emit returnPressedWithText();
    });
    layoutSubviews();
}

QColor SearchInputView::backgroundColor()
{
    return ColorHSB::appendMaskRGBColor(Palette::color(PaletteRole::Brand), Palette::color(PaletteRole::TertiaryText));
}

void SearchInputView::setBeginUpdate(bool beginUpdate)
{
    m_beginUpdate = beginUpdate;
    // Resizes that came during the update were not laid out, so one pass here catches up with the
    // current size.
    if (!beginUpdate)
        layoutSubviews();
}

void SearchInputView::setPlaceholder(const QString &placeholder)
{
    m_textField->setPlaceholderText(placeholder);
    QPalette palette = m_textField->palette();
    palette.setColor(QPalette::PlaceholderText, Palette::color(PaletteRole::FrostPanel));
    m_textField->setPalette(palette);
}

void SearchInputView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(backgroundColor());
    // At a height of 30 this radius makes the two ends half circles.
    p.drawRoundedRect(QRectF(rect()), 15, 15);
}

void SearchInputView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void SearchInputView::layoutSubviews()
{
    if (m_beginUpdate)
        return;
    const QSize icon = m_logoView->size();
    m_logoView->move(10, (height() - icon.height()) / 2);
    // QRect::right() is the last column inside the icon, hence the 1 before the gap of 5. With an
    // icon 15 wide in a field 200 wide, right() is 24, the text starts at 30 and is 165 wide,
    // which leaves 5 free at the right edge.
    const int x = m_logoView->geometry().right() + 1 + 5;
    m_textField->setGeometry(x, (height() - 30) / 2, width() - x - 5, 30);
}
