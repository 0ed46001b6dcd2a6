/*
 * Lays out two small rows by hand, without Qt layouts: a name beside its value, and a footer
 * button pinned to the bottom. The line view keeps each text both as a string, for measuring, and
 * in its label, for drawing. A change of text or type, or a resize, leads to the same layout pass,
 * which measures the value first and gives the name what is left.
 */
#include "Controls/Views/LineViews.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr double kEdgeRoom = 10;
constexpr double kAfterName = 15;
constexpr int kRangeType = 1;
constexpr int kEventTypeWithTerms = 2;

// Wrapping and top-left alignment let the label break and place text within the box that
// layoutSubviews measures for it.
QLabel *lineLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFont(KitStyle::font(FontRole::Body));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

TwoLabelLineView::TwoLabelLineView(int type, QWidget *parent)
    : QWidget(parent), m_type(type), m_titleLabel(lineLabel(this)), m_subTitleLabel(lineLabel(this))
{
}

void TwoLabelLineView::setType(int type)
{
    m_type = type;
    layoutSubviews();
}

void TwoLabelLineView::setTitle(const QString &title)
{
    m_title = title;
    m_titleLabel->setText(title);
    layoutSubviews();
}

void TwoLabelLineView::setSubTitle(const QString &subTitle)
{
    m_subTitle = subTitle;
    m_subTitleLabel->setText(subTitle);
    layoutSubviews();
}

// The type is set directly because both setters below lay the row out again. For event type 2 the
// name "Fee" becomes "Fee:" and the description follows it.
void TwoLabelLineView::setEvent(int eventType, const QString &name, const QString &description)
{
    const bool terms = eventType == kEventTypeWithTerms;
    m_type = terms ? kRangeType : 0;
    setTitle(terms ? QStringLiteral("%1:").arg(name) : name);
    setSubTitle(description);
}

void TwoLabelLineView::layoutSubviews()
{
    const double w = width();
    const double h = height();
    // The value is measured first because the name wraps in the rest: at width 300 with a value 80
    // wide, the name gets 300 - 10 - 80 = 210.
    const QSizeF sub = TextSizing::_sizeWithFont(m_subTitle, m_subTitleLabel->font(), QSizeF(w - kEdgeRoom, h));
    const QSizeF title = TextSizing::_sizeWithFont(m_title, m_titleLabel->font(), QSizeF(w - kEdgeRoom - sub.width(), h));
    m_titleLabel->setGeometry(QRectF(QPointF(0, 0), title).toRect());
    // With the same numbers, type 1 and a name 60 wide put the value at 75, while another type
    // puts it at 220.
    const double x = m_type == kRangeType ? title.width() + kAfterName : w - sub.width();
    m_subTitleLabel->setGeometry(QRectF(QPointF(x, 0), sub).toRect());
}

void TwoLabelLineView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

ButtonFootView::ButtonFootView(QWidget *parent) : QWidget(parent)
{
    button();
}

QPushButton *ButtonFootView::button()
{
    // Created on first use and then reused, so the constructor, the owner and resizeEvent share
    // one button.
    if (!m_button) {
        m_button = new QPushButton(this);
        m_button->setStyleSheet(QStringLiteral(
            "QPushButton { background-color: %1; border: none; border-radius: 2px; color: white; }").arg(Palette::css(PaletteRole::Brand)));
        m_button->show();
    }
    return m_button;
}

void ButtonFootView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    button()->setGeometry(10, height() - kButtonHeight, width() - 20, kButtonHeight);
}
