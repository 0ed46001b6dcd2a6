/*
 * Draws two stacked rows, start and end, that each move between a prompt, a spinner and a chosen
 * place. A click on a row only notifies the delegate; the row changes when updateViewWithType is
 * called, first with geocoderFinish false and later with the located model. Clearing a row goes
 * through deletePoint, which hides the place and tells the delegate. The row type, 0 or 1, indexes
 * m_rows throughout and is not range checked.
 */
#include "Tracks/Screens/Discover/SelectPointView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// The start and end marks: a green and a red pin.
QPixmap pinImage(const QColor &color, const QString &letter)
{
    // 60 by 60 pixels at ratio 2 make a 30 by 30 image, sharp on dense screens. The ratio is set
    // before the painter starts, so the drawing below uses the 30 unit scale: the circle spans 4
    // to 26, centred on 15.
    QPixmap pixmap(30 * 2, 30 * 2);
    pixmap.setDevicePixelRatio(2);
    // A new pixmap has undefined content, so the area outside the circle has to be cleared first.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(4, 4, 22, 22));
    p.setPen(Qt::white);
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Caption));
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(4, 4, 22, 22), Qt::AlignCenter, letter);
    return pixmap;
}

} // namespace

SelectPointView::SelectPointView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    // Comes before buildRow, which reads width().
    setGeometry(frame);
    setAttribute(Qt::WA_StyledBackground);
    // A QWidget subclass paints its style sheet background only with WA_StyledBackground, and the
    // class selector stops the white from spreading to the children.
    setStyleSheet(QStringLiteral("SelectPointView { background: white; }"));
    buildRow(0, 10);
    buildRow(1, 60);
    m_hint = new QLabel(KRLocalizedString(QStringLiteral("仅选择起点或终点，搜索周边轨迹")), this);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::css(PaletteRole::TertiaryText)));
    m_bottomLine = new QWidget(this);
    m_bottomLine->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::Divider)));
    // Qt holds back the resize event of a hidden widget until it is shown, so the layout is also
    // done here to give correct geometry before that. The rows fill 10 to 60 and 60 to 110, the
    // hint 110 to 140, and the line takes the last pixel row of the default height of 140.
    layoutRow(0);
    layoutRow(1);
    m_hint->setGeometry(0, 110, width(), 30);
    m_bottomLine->setGeometry(0, 139, width(), 1);
}

// The view is often built before its host has its final width; everything follows the width.
void SelectPointView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutRow(0);
    layoutRow(1);
    m_hint->setGeometry(0, 110, width(), 30);
    m_bottomLine->setGeometry(0, 139, width(), 1);
}

void SelectPointView::layoutRow(int type)
{
    const int w = width();
    Row &r = m_rows[type];
    // Only the size changes; the y position given in buildRow stays.
    r.row->resize(w, 50);
    r.info->setGeometry(50, 0, w - 50, 50);
    r.name->setGeometry(0, 4, w - 100, 23);
    r.address->setGeometry(0, 23, w - 100, 23);
    // Relative to the info view, which starts at 50: at width 375 it is 325 wide, the texts take
    // 275 and the button the last 50.
    r.clear->setGeometry(w - 100, 0, 50, 50);
    r.line->setGeometry(50, 49, w - 60, 1);
}

// Creation order is stacking order here. The info view comes after the prompt and the spinner and
// has an opaque white background, so showing it covers the prompt, which is never hidden. The line
// comes last and stays visible over the info view's bottom edge.
void SelectPointView::buildRow(int type, int y)
{
    Row &r = m_rows[type];
    r.row = new QWidget(this);
    r.row->setObjectName(type == 0 ? QStringLiteral("startRow") : QStringLiteral("endRow"));
    r.row->setGeometry(0, y, width(), 50);
    // Labels ignore mouse events, so a click on the icon, prompt or texts travels up to the row
    // and is seen by this filter. The clear button consumes its own clicks, so clearing does not
    // also select the row.
    r.row->installEventFilter(this);
    auto *icon = new QLabel(r.row);
    icon->setObjectName(type == 0 ? QStringLiteral("map_start_img") : QStringLiteral("map_end_img"));
    icon->setPixmap(type == 0 ? pinImage(Palette::color(PaletteRole::Brand), KRLocalizedString(QStringLiteral("起")))
                              : pinImage(Palette::color(PaletteRole::Danger), KRLocalizedString(QStringLiteral("终"))));
    icon->setAlignment(Qt::AlignCenter);
    icon->setGeometry(10, 0, 30, 50);
    r.prompt = new QLabel(KRLocalizedString(type == 0 ? QStringLiteral("点击选择起点") : QStringLiteral("点击选择终点")), r.row);
    r.prompt->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Text)).arg(Palette::css(PaletteRole::TertiaryText)));
    r.prompt->setGeometry(50, 0, 150, 50);
    r.indicator = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, r.row);
    r.indicator->setGeometry(50, 0, 150, 50);
    r.indicator->hide();
    r.info = new QWidget(r.row);
    r.info->setAttribute(Qt::WA_StyledBackground);
    r.info->setStyleSheet(QStringLiteral("background: white;"));
    r.info->hide();
    r.name = new QLabel(r.info);
    r.name->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Text)).arg(Palette::css(PaletteRole::Text)));
    r.address = new QLabel(r.info);
    r.address->setStyleSheet(QStringLiteral("color: grey; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Caption)));
    r.clear = new QPushButton(QStringLiteral("\u00D7"), r.info);
    r.clear->setObjectName(QStringLiteral("clean_words"));
    r.clear->setFocusPolicy(Qt::NoFocus);
    r.clear->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %2;"
                                          " font-size: %1; }").arg(KitStyle::cssFontSize(FontRole::LargeFigure)).arg(Palette::css(PaletteRole::HintText)));
    connect(r.clear, &QPushButton::clicked, this, [this, type] { deletePoint(type); });
    r.line = new QWidget(r.row);
    r.line->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(TracksStyle::pinPressed())));
}

bool SelectPointView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_rows[0].row)
            setStartPoint();
        else if (watched == m_rows[1].row)
            setEndPoint();
    }
    // The base returns false, so the event still reaches the row after the delegate was told.
    return QWidget::eventFilter(watched, event);
}

bool SelectPointView::isShowingPoint(int type) const
{
    // isVisibleTo asks whether the info view would show once its row does, so the answer is right
    // even while the whole view is off screen; isVisible would be false then.
    return m_rows[type].info->isVisibleTo(m_rows[type].row);
}

void SelectPointView::deletePoint(int type)
{
    // The label texts stay behind, so whether a row holds a point is judged by isShowingPoint and
    // not by its name label.
    m_rows[type].info->hide();
    if (m_delegate)
        m_delegate->selectPointViewDeletePointType(this, type);
}

void SelectPointView::updateViewWithType(int type, bool geocoderFinish, const SearchStartEndModel &model)
{
    Row &r = m_rows[type];
    // While the place is being located the model is not read and the other row is left alone.
    if (!geocoderFinish) {
        r.info->hide();
        r.indicator->show();
        r.indicator->startAnimating();
        return;
    }
    r.name->setText(model.name);
    r.address->setText(model.address);
    r.info->show();
    r.indicator->stopAnimating();
    r.indicator->hide();
    // One place cannot be both start and end.
    const int other = 1 - type;
    // Compared by name text. If the start row shows "Station" and the end row is given "Station",
    // deletePoint(0) empties the start row and the delegate hears type 0. The visibility test
    // comes first because a cleared row still holds its old name.
    if (isShowingPoint(other) && m_rows[other].name->text() == model.name)
        deletePoint(other);
}
