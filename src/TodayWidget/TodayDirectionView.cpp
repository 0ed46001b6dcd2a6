/*
 * Draws a compass: a fixed background, a rose turned on top of it, and labels for the degrees and
 * the sector name. setDirectionAngle() is the one input and updates both labels and the rose
 * together from the same heading. The rose only stores its angle and applies it when it paints.
 * Positions are worked out from the centre of the view on each resize.
 */
#include "TodayWidget/TodayDirectionView.h"

#include "Platform/Foundation/Localization.h"
#include "TodayWidget/TodayWidgetLook.h"

#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {
constexpr int kRoseSize = 49;
constexpr int kDirectionLabelHeight = 20;

// Zero is a valid heading, north. The finite test is needed because NaN or infinity has no defined
// conversion to qint64 in cornerValueForHeading().
bool isHeading(double heading)
{
    return std::isfinite(heading) && heading >= 0;
}
} // namespace

// The two pictures in one square: the still background and the rose turned on top of it.
class Rose : public QWidget
{
public:
    explicit Rose(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setRotation(double degrees)
    {
        m_rotation = degrees;
        // Only schedules a repaint; the turning itself happens in paintEvent().
        update();
    }
    double rotation() const { return m_rotation; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), todaylook::image(QStringLiteral("icon_today_direction_bg"), size()));
        // Rotation works about the origin, so the origin is moved to the centre, turned and moved
        // back; otherwise the rose would swing about its top left corner. The background is drawn
        // before this and stays still.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(m_rotation);
        painter.translate(-width() / 2.0, -height() / 2.0);
        painter.drawPixmap(rect(), todaylook::image(QStringLiteral("icon_today_direction"), size()));
    }

private:
    double m_rotation = 0;
};

TodayDirectionView::TodayDirectionView(QWidget *parent)
    : QWidget(parent)
{
    setupSubViews();
}

void TodayDirectionView::setupSubViews()
{
    m_container = new QWidget(this);
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_directionImageView = new Rose(m_container);
    auto label = [this](int points) {
        auto *view = new QLabel(this);
        view->setFont(todaylook::systemFont(points));
        view->setAlignment(Qt::AlignCenter);
        QPalette palette = view->palette();
        palette.setColor(QPalette::WindowText, todaylook::colours().text);
        view->setPalette(palette);
        return view;
    };
    m_directionValueLabel = label(12);
    m_directionStringLabel = label(10);
    layoutSubViews();
}

void TodayDirectionView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubViews();
}

void TodayDirectionView::layoutSubViews()
{
    const QRect rose(width() / 2 - kRoseSize / 2, height() / 2 - kRoseSize / 2, kRoseSize, kRoseSize);
    m_container->setGeometry(rose);
    m_directionImageView->setGeometry(0, 0, kRoseSize, kRoseSize);
    m_directionValueLabel->setGeometry(0, rose.top() - kDirectionLabelHeight, width(), kDirectionLabelHeight);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 to start right below it.
    m_directionStringLabel->setGeometry(0, rose.bottom() + 1, width(), kDirectionLabelHeight);
}

void TodayDirectionView::setDirectionAngle(double heading)
{
    // Kept as given, even when it is no heading; only the display replaces it.
    m_directionAngle = heading;
    m_directionValueLabel->setText(cornerValueForHeading(heading));
    // Turned by the heading against its own direction, so the rose's north stays north.
    m_directionImageView->setRotation(isHeading(heading) ? -heading : 0);
    m_directionStringLabel->setText(directionStringForHeading(heading));
}

double TodayDirectionView::roseRotation() const
{
    return m_directionImageView->rotation();
}

QString TodayDirectionView::cornerValueForHeading(double heading)
{
    if (!isHeading(heading))
        return QStringLiteral("--");
    // Cut off rather than rounded, so 359.9 shows as 359° and not as 360°.
    return QStringLiteral("%1°").arg(qint64(heading));
}

QString TodayDirectionView::directionStringForHeading(double heading)
{
    if (!isHeading(heading))
        return QStringLiteral("--");
    // Sixteen sectors of 22.5° centred on the compass points; north takes both ends.
    static const char *const names[] = {"正北", "东北偏北", "东北", "东北偏东", "正东", "东南偏东", "东南", "东南偏南",
                                        "正南", "西南偏南", "西南", "西南偏西", "正西", "西北偏西", "西北", "西北偏北"};
    for (int i = 0; i < 16; ++i) {
        // An upper edge belongs to its own sector: 11.25 is still north. A heading of 50 passes
        // 11.25 and 33.75 and stops at 56.25, i = 2, northeast. Above 348.75 the loop runs out and
        // north is returned.
        if (heading <= 11.25 + 22.5 * i)
            return KRLocalizedString(QString::fromUtf8(names[i]));
    }
    return KRLocalizedString(QString::fromUtf8(names[0]));
}
