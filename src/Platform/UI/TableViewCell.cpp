/*
 * Lays out and paints one table row and turns mouse presses on it into signals. The row's state
 * sits in plain fields: setters that affect geometry store a value and run layoutSubviews(), which
 * places the content view, accessory, action strip and separator and then the labels, while purely
 * visual setters just ask for a repaint. The rect helpers are shared by layout, painting and hit
 * testing, so a control is drawn where it is pressed. The cell only reports taps through its
 * signals; what a tap does is up to whoever is connected.
 */
#include "Platform/UI/TableViewCell.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/SystemColors.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace platform {

namespace {
// Left and right padding inside the content view, also the distance from an accessory to the
// cell's right edge.
constexpr int kMargin = 15;
constexpr int kAccessoryGap = 10;
constexpr int kEditingControlWidth = 38;
constexpr int kReorderControlWidth = 40;
constexpr int kValue2TitleWidth = 67;

// Sizes are in pixels, not points, so text keeps its proportion to the pixel geometry used in the
// layout whatever the screen's DPI.
QFont pixelFont(int size, bool bold = false)
{
    QFont font;
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

void setTextColor(QLabel *label, const QColor &color)
{
    // Starts from the label's current palette so that the other colour roles survive; QLabel draws
    // its text with WindowText.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A screen's bare style sheet ("background: ...") reaches every widget under it and replaces
// the palette colour a cell gives its content view; the content paints the given colour itself.
class CellContentView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The sheet's style also turns the fill off, so the colour is painted here.
        const QColor given = property(kBackgroundColorProperty).value<QColor>();
        // An unset property yields an invalid colour. That and a fully transparent one paint
        // nothing, which leaves the background filled by the cell itself visible.
        if (given.isValid() && given.alpha() > 0)
            QPainter(this).fillRect(rect(), given);
    }
};

// The same sheet would box the row's own labels in the screen's colour.
void keepClear(QLabel *label)
{
    // In Qt a widget's own sheet wins over one inherited from its parents. It names only the
    // background, so font and text colour are left to the code that sets up the label.
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
}

// A widget of its own rather than a line in the cell's paintEvent, because child widgets such as
// the content view are drawn over whatever the cell paints.
class SeparatorLine : public QWidget
{
public:
    explicit SeparatorLine(QWidget *parent)
        : QWidget(parent)
    {
        // Presses on the line fall through to what lies beneath it, so the bottom pixel of a row
        // still reacts.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QColor color;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), color); }
};
} // namespace

TableViewCell::TableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
    , m_reuseIdentifier(reuseIdentifier)
{
    resize(320, 44);
    m_tint = Appearance::shared().tableCellTint.value_or(m_tint);
    m_contentView = new CellContentView(this);
    m_imageView = new ImageView(m_contentView);
    m_imageView->setContentMode(ImageView::ContentMode::Center);
    m_textLabel = new QLabel(m_contentView);
    keepClear(m_textLabel);
    m_textLabel->setFont(pixelFont(17));
    m_textLabel->setWordWrap(false);
    // Each style but Default gets a detail label. layoutLabels() relies on this and uses the label
    // without a null check in those styles, so a new style needs one too.
    if (style != Style::Default) {
        m_detailLabel = new QLabel(m_contentView);
        keepClear(m_detailLabel);
        switch (style) {
        case Style::Value1:
            m_detailLabel->setFont(pixelFont(17));
            setTextColor(m_detailLabel, platform::systemColor(platform::SystemColor::Grey));
            m_detailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            break;
        case Style::Value2:
            m_textLabel->setFont(pixelFont(12, true));
            setTextColor(m_textLabel, platform::systemColor(platform::SystemColor::Blue));
            m_textLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_detailLabel->setFont(pixelFont(15));
            break;
        case Style::Subtitle:
            m_detailLabel->setFont(pixelFont(12));
            break;
        case Style::Default:
            break;
        }
    }
    // Presses on the text go to the content view, which ignores them by default, and so reach the
    // cell's own mouse handlers.
    m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_detailLabel)
        m_detailLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
}

TableViewCell::~TableViewCell() = default;

void TableViewCell::setAccessoryType(AccessoryType type)
{
    m_accessoryType = type;
    layoutSubviews();
    update();
}

void TableViewCell::setAccessoryView(QWidget *view)
{
    // Without this return, setting the same view again would schedule the view being installed for
    // deletion.
    if (m_accessoryView == view)
        return;
    if (m_accessoryView)
        m_accessoryView->deleteLater();
    // The cell becomes the parent and so the owner; replacing the view later deletes it. Its
    // current size is what accessoryWidth() and accessoryRect() read, so size it before passing it
    // in.
    m_accessoryView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    layoutSubviews();
    update();
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    update();
}

void TableViewCell::setSelectedBackgroundColor(const QColor &color)
{
    m_selectedBackground = color;
    update();
}

void TableViewCell::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void TableViewCell::setTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

// The second argument is ignored: the new state simply shows at the next paint. The same holds for
// setHighlighted().
void TableViewCell::setSelected(bool selected, bool)
{
    m_selected = selected;
    update();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    m_highlighted = highlighted;
    update();
}

// Clears only highlight, selection and the swipe state; setRevealOffset(0) also drops the action
// strip. Texts, image, accessory and colours stay as the last row left them, so whoever reuses the
// cell must set them again.
void TableViewCell::prepareForReuse()
{
    m_highlighted = false;
    m_selected = false;
    setRevealOffset(0);
    update();
}

void TableViewCell::setSeparator(bool shown, const QColor &color, const QMargins &inset)
{
    m_separatorShown = shown;
    m_separatorColor = color;
    m_separatorInset = inset;
    // The line is created when first wanted and afterwards only hidden, which also keeps the
    // static_cast below valid: nothing but a SeparatorLine is stored here.
    if (shown && !m_separatorLine)
        m_separatorLine = new SeparatorLine(this);
    if (m_separatorLine) {
        static_cast<SeparatorLine *>(m_separatorLine)->color = color;
        m_separatorLine->setVisible(shown);
        m_separatorLine->update();
    }
    layoutSubviews();
}

int TableViewCell::accessoryWidth() const
{
    if (m_accessoryView)
        return m_accessoryView->width();
    switch (m_accessoryType) {
    case AccessoryType::None:
        return 0;
    case AccessoryType::DisclosureIndicator:
        return 8;
    case AccessoryType::Checkmark:
        return 14;
    case AccessoryType::DetailButton:
        return 22;
    case AccessoryType::DetailDisclosureButton:
        // Room for the 22 wide button, a gap of 10 and the 8 wide chevron, 40 in all.
        return 22 + 8 + 10;
    }
    return 0;
}

TableView *TableViewCell::tableView() const
{
    return m_table;
}

QRect TableViewCell::accessoryRect() const
{
    // The grip takes the accessory's place while the row can be moved.
    const int width = m_showsReorderControl ? 0 : accessoryWidth();
    if (width == 0)
        return {};
    const int height = m_accessoryView ? m_accessoryView->height() : std::min(22, this->height());
    // Example: in a cell 320 wide, a disclosure indicator 8 wide starts at 320 - 15 - 8 = 297.
    // With 74 revealed by a swipe it moves along to 223.
    const int x = this->width() - kMargin - width - int(m_reveal);
    return QRect(x, (this->height() - height) / 2, width, height);
}

QRect TableViewCell::editingControlRect() const
{
    // The null rect returned here contains no point, so mousePressEvent() can test it without
    // asking whether the row is being edited.
    if (!m_editing || m_editingStyle == EditingStyle::None)
        return {};
    return QRect(0, 0, kEditingControlWidth, height());
}

QRect TableViewCell::reorderControlRect() const
{
    if (!m_showsReorderControl)
        return {};
    return QRect(width() - kReorderControlWidth, 0, kReorderControlWidth, height());
}

void TableViewCell::setShowsReorderControl(bool shows)
{
    if (m_showsReorderControl == shows)
        return;
    m_showsReorderControl = shows;
    layoutSubviews();
    update();
}

void TableViewCell::setEditing(bool editing, EditingStyle style)
{
    m_editing = editing;
    // Outside editing the style is forced to None, so a style passed along with false has no
    // effect.
    m_editingStyle = editing ? style : EditingStyle::None;
    layoutSubviews();
    update();
}

void TableViewCell::setActionButtons(const QList<QAbstractButton *> &buttons)
{
    // The old strip goes through deleteLater() because this may be running inside a click of one
    // of its buttons. Its buttons are its children and go with it.
    if (m_actionStrip) {
        m_actionStrip->hide();
        m_actionStrip->deleteLater();
        m_actionStrip = nullptr;
    }
    if (buttons.isEmpty())
        return;
    m_actionStrip = new QWidget(this);
    int x = 0;
    for (QAbstractButton *button : buttons) {
        button->setParent(m_actionStrip);
        // At least 74 wide, otherwise the hint plus 30 of padding: a hint of 30 gives 74, a hint
        // of 60 gives 90. The sum of the widths becomes the strip's width, reported by
        // actionsWidth().
        const int width = std::max(74, button->sizeHint().width() + 30);
        button->setGeometry(x, 0, width, height());
        x += width;
        button->show();
    }
    m_actionStrip->resize(x, height());
    // Kept at the bottom of the stack; layoutSubviews() moves the content aside to uncover it.
    m_actionStrip->lower();
    m_actionStrip->show();
    layoutSubviews();
}

QList<QAbstractButton *> TableViewCell::actionButtons() const
{
    return m_actionStrip ? m_actionStrip->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly)
                         : QList<QAbstractButton *>{};
}

double TableViewCell::actionsWidth() const
{
    return m_actionStrip ? m_actionStrip->width() : 0;
}

void TableViewCell::setRevealOffset(double offset)
{
    // Negative offsets count as closed. Reaching zero discards the strip, so setActionButtons()
    // has to be called again before the next reveal.
    m_reveal = std::max(0.0, offset);
    if (m_reveal == 0 && m_actionStrip) {
        // Later: this may run inside a click of one of the strip's buttons.
        m_actionStrip->hide();
        m_actionStrip->deleteLater();
        m_actionStrip = nullptr;
    }
    layoutSubviews();
    update();
}

void TableViewCell::layoutSubviews()
{
    // The reveal is truncated in the same way here, in accessoryRect() and for the strip, so that
    // their edges move by the same whole pixels and no gap opens between them.
    const int shift = -int(m_reveal);
    const int editingInset = m_editing && m_editingStyle != EditingStyle::None ? kEditingControlWidth : 0;
    const QRect accessory = accessoryRect();
    if (m_accessoryView) {
        m_accessoryView->setGeometry(accessory);
        m_accessoryView->setVisible(!m_showsReorderControl);
    }
    // kMargin is added back because layoutLabels() takes it off again. With an accessory at 297
    // the content ends at 302 and the labels at 287, which is 10 short of the accessory.
    int contentRight = accessory.isNull() ? width() + shift : accessory.left() - kAccessoryGap + kMargin;
    if (m_showsReorderControl)
        contentRight = width() - kReorderControlWidth + shift;
    // Subtracting the shift cancels the one in contentRight, so a swipe moves the content without
    // changing its width. With 74 revealed and no accessory, 246 + 74 is still 320, and the labels
    // don't reflow.
    m_contentView->setGeometry(editingInset + shift, 0, std::max(0, contentRight - editingInset - shift), height());
    if (m_actionStrip) {
        // The strip's left edge follows the reveal: at 0 it lies just past the cell's right edge,
        // at its full width it is entirely in view. Buttons change only in height, keeping the
        // places given in setActionButtons().
        m_actionStrip->setGeometry(width() - int(m_reveal), 0, m_actionStrip->width(), height());
        for (QAbstractButton *button : actionButtons())
            button->resize(button->width(), height());
    }
    layoutLabels(m_contentView->rect());
    if (m_separatorLine) {
        m_separatorLine->setGeometry(m_separatorInset.left(), height() - 1,
                                     std::max(0, width() - m_separatorInset.left() - m_separatorInset.right()), 1);
        // Raised on each layout so that neither the content view nor a newly made strip covers it.
        // It isn't shifted by a swipe.
        m_separatorLine->raise();
    }
}

void TableViewCell::layoutLabels(const QRect &area)
{
    int left = kMargin;
    const QImage image = m_imageView->image();
    if (!image.isNull()) {
        // Width and height are limited separately: a 100 x 60 image in a row 44 high gets a 100 x
        // 44 box, and the text then starts at 15 + 100 + 15 = 130.
        const QSize size = image.size().boundedTo(area.size());
        m_imageView->setGeometry(kMargin, (area.height() - size.height()) / 2, size.width(), size.height());
        m_imageView->show();
        left = kMargin + size.width() + kMargin;
    } else {
        m_imageView->setGeometry(kMargin, area.height() / 2, 0, 0);
        m_imageView->hide();
    }
    const int right = area.width() - kMargin;
    const int available = std::max(0, right - left);
    const bool hasDetail = m_detailLabel && !m_detailLabel->text().isEmpty();
    switch (m_style) {
    case Style::Default:
        m_textLabel->setGeometry(left, 0, available, area.height());
        break;
    case Style::Value1: {
        // The detail gets its wanted width first and the title what remains. With 290 available, a
        // detail of 120 and a title wanting 200, the title is cut to 290 - 120 - 8 = 162.
        const int detailWidth = hasDetail ? std::min(available, m_detailLabel->sizeHint().width()) : 0;
        const int textWidth = std::min(m_textLabel->sizeHint().width(), available - detailWidth - (hasDetail ? 8 : 0));
        m_textLabel->setGeometry(left, 0, std::max(0, textWidth), area.height());
        m_detailLabel->setGeometry(right - detailWidth, 0, detailWidth, area.height());
        break;
    }
    case Style::Value2:
        m_textLabel->setGeometry(left, 0, kValue2TitleWidth, area.height());
        // The title column has a fixed width and right-aligned text, so details line up from row
        // to row: without an image they start at 15 + 67 + 6 = 88.
        m_detailLabel->setGeometry(left + kValue2TitleWidth + 6, 0,
                                   std::max(0, available - kValue2TitleWidth - 6), area.height());
        break;
    case Style::Subtitle: {
        // A wrapping label's own hint guesses a width; its height is the one at the room it gets.
        auto heightAt = [available](const QLabel *label) {
            // heightForWidth() gives -1 when a label has no such height; the size hint is used
            // then.
            const int fitted = label->wordWrap() ? label->heightForWidth(available) : -1;
            return fitted >= 0 ? fitted : label->sizeHint().height();
        };
        const int textHeight = heightAt(m_textLabel);
        const int detailHeight = hasDetail ? heightAt(m_detailLabel) : 0;
        // Both labels are centred as one block. Heights of 21 and 15 in a row of 44 put the top at
        // 4; an empty detail counts as 0, which centres the title alone.
        const int top = (area.height() - textHeight - detailHeight) / 2;
        m_textLabel->setGeometry(left, top, available, textHeight);
        m_detailLabel->setGeometry(left, top + textHeight, available, detailHeight);
        break;
    }
    }
}

bool TableViewCell::selectable() const
{
    // A cell that belongs to no table goes by its selection style alone.
    return m_selectionStyle != SelectionStyle::None && (!m_table || m_table->allowsSelection());
}

void TableViewCell::resizeEvent(QResizeEvent *)
{
    layoutSubviews();
}

void TableViewCell::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint point = event->position().toPoint();
    // The target is larger than the drawn button: 22 x 22 grows to 38 x 44, the full height of a
    // standard row. A custom accessory view is left out because it stands in place of the drawn
    // one.
    m_pressInAccessory = (m_accessoryType == AccessoryType::DetailButton
                          || m_accessoryType == AccessoryType::DetailDisclosureButton)
                         && !m_accessoryView && accessoryRect().adjusted(-8, -11, 8, 11).contains(point);
    m_pressInEditingControl = editingControlRect().contains(point);
    m_pressInReorderControl = reorderControlRect().contains(point);
    if (m_pressInReorderControl)
        return; // the table's reorder drag takes it from here; a tap there selects nothing
    // A row with its actions uncovered doesn't light up, nor does one that can't be selected. The
    // release may still emit tapped(), so the receiver has to check whether selecting is allowed.
    if (!m_pressInAccessory && !m_pressInEditingControl && m_reveal == 0 && selectable())
        setHighlighted(true, false);
}

void TableViewCell::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Done before the bounds check, so a press dragged off the row and released there also loses
    // its highlight, though it emits nothing.
    if (m_highlighted)
        setHighlighted(false, false);
    if (!rect().contains(event->position().toPoint()) || std::exchange(m_pressInReorderControl, false))
        return;
    // A connected slot may delete this cell, for example by rebuilding the table. The guard keeps
    // the code after the signals from writing to a dead object.
    QPointer<TableViewCell> self(this);
    if (m_pressInAccessory)
        emit accessoryButtonTapped();
    else if (m_pressInEditingControl)
        emit editingControlTapped();
    else
        emit tapped();
    if (self) {
        m_pressInAccessory = false;
        m_pressInEditingControl = false;
    }
}

void TableViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With selection style None the flags may be set, yet the row keeps its normal background.
    const bool lit = (m_highlighted || m_selected) && m_selectionStyle != SelectionStyle::None;
    painter.fillRect(rect(), lit ? m_selectedBackground : m_background);

    if (m_editing && m_editingStyle != EditingStyle::None) {
        const QPointF centre(kEditingControlWidth / 2.0 + 4, height() / 2.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_editingStyle == EditingStyle::Delete ? platform::systemColor(platform::SystemColor::Red) : platform::systemColor(platform::SystemColor::Green));
        painter.drawEllipse(centre, 11, 11);
        painter.setPen(QPen(Qt::white, 2));
        // The horizontal bar alone makes the minus of Delete; Insert adds the vertical one to make
        // a plus.
        painter.drawLine(centre - QPointF(6, 0), centre + QPointF(6, 0));
        if (m_editingStyle == EditingStyle::Insert)
            painter.drawLine(centre - QPointF(0, 6), centre + QPointF(0, 6));
    }
    if (m_showsReorderControl) {
        // Three grey bars, the grip of a movable row.
        const QRect grip = reorderControlRect();
        painter.setPen(QPen(platform::systemColor(platform::SystemColor::Chevron), 2, Qt::SolidLine, Qt::RoundCap));
        const double left = grip.center().x() - 8, right = grip.center().x() + 8, mid = grip.center().y() + 0.5;
        for (double dy : {-5.0, 0.0, 5.0})
            painter.drawLine(QPointF(left, mid + dy), QPointF(right, mid + dy));
    }
    if (!m_accessoryView && !m_showsReorderControl && m_accessoryType != AccessoryType::None) {
        const QRect box = accessoryRect();
        // QRect::right() is one less than left plus width, so 1 is added to get the true edge. The
        // chevron and the checkmark are drawn leftwards from it, which lets the chevron share its
        // code between both disclosure types.
        const QPointF mid(box.right() + 1, box.center().y() + 0.5);
        if (m_accessoryType == AccessoryType::DisclosureIndicator
            || m_accessoryType == AccessoryType::DetailDisclosureButton) {
            painter.setPen(QPen(platform::systemColor(platform::SystemColor::Chevron), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(QPolygonF{mid + QPointF(-7, -6), mid + QPointF(-1, 0), mid + QPointF(-7, 6)});
        }
        if (m_accessoryType == AccessoryType::Checkmark) {
            painter.setPen(QPen(m_tint, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(QPolygonF{mid + QPointF(-13, 0), mid + QPointF(-8, 5), mid + QPointF(0, -6)});
        }
        if (m_accessoryType == AccessoryType::DetailButton || m_accessoryType == AccessoryType::DetailDisclosureButton) {
            // Measured from the left of the box, so that in the combined type the circle stays
            // clear of the chevron at the right end.
            const QPointF centre(box.left() + 11, box.center().y() + 0.5);
            painter.setPen(QPen(m_tint, 1.2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(centre, 10, 10);
            QFont font = painter.font();
            font.setPixelSize(13);
            font.setItalic(true);
            painter.setFont(font);
            painter.drawText(QRectF(centre - QPointF(10, 10), QSizeF(20, 20)), Qt::AlignCenter, QStringLiteral("i"));
        }
    }
}

} // namespace platform
