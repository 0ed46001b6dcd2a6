/*
 * Shows report names one after another beside a fixed badge, with two labels that take turns in a
 * clipped line. The host sets a delegate and calls reloadData, which puts the first name in place
 * and starts the timer when there is more than one. Each timer step asks the delegate for the next
 * report, slides the showing label up and out, and brings the other in from below. The current
 * index moves when a slide starts, the current label only when it ends. The delegate is asked
 * afresh at each step, so no copy of the list is held here.
 */
#include "Shop/Screens/ModuleCells/QXShopMallHotView.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ViewUtilities.h"
#include "Shop/Screens/ModuleCells/ShopModuleCellsSupport.h"
#include "Shop/Screens/ShopStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// The hot-report badge: a red plate with a flame and the words "热门快报" in white.
const Icons::Registrar kShopHotReportDrawing(IconId::ShopHotReport, [](QSize pixels, const QColor &tint, qreal dpr) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The size comes in device pixels. Dividing by the ratio and scaling the painter by it lets
    // the measures below be written in points.
    const QRectF box(QPointF(0, 0), QSizeF(pixels) / dpr);
    p.scale(dpr, dpr);
    // The plate is at most 24 high and stays centred. In a box of 130 by 49 it is 114 by 24 with
    // its top at 12.5, and the flame is 18 wide. The words start 26 from the plate's left, 2 past
    // the flame.
    const double plateHeight = std::min(box.height(), 24.0);
    const QRectF plate(box.left() + 8, box.center().y() - plateHeight / 2, box.width() - 16, plateHeight);
    QPainterPath path;
    path.addRoundedRect(plate, plateHeight / 2, plateHeight / 2);
    p.fillPath(path, tint);
    const double flame = plateHeight - 6;
    const QImage fire = Icons::image(IconId::ShopHotReportFlame, int(flame), PaletteRole::OnBrand, dpr);
    p.drawImage(QRectF(plate.left() + 6, plate.top() + 3, flame, flame), fire);
    QFont font;
    font.setPixelSize(std::max(8, int(plateHeight * 0.55)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Palette::color(PaletteRole::OnBrand));
    p.drawText(plate.adjusted(flame + 8, 0, -4, 0), Qt::AlignCenter, KRLocalizedString(QString::fromUtf8("热门快报")));
    p.end();
    // Set only after painting: a painter opened on an image that already has a ratio scales by
    // itself, and the scale above would then count twice.
    image.setDevicePixelRatio(dpr);
    return image;
});

} // namespace

QXShopMallHotView::QXShopMallHotView(QWidget *parent) : QWidget(parent)
{
    // This must come first, as the recognizer needs the content view. It sits on that view alone,
    // so a tap on the badge is not reported.
    setupSubViews();
    auto *tap = new platform::TapGestureRecognizer(m_contentView);
    tap->setAction([this](platform::GestureRecognizer &recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::Recognized)
            handleTapGesture();
    });
}

QXShopMallHotView::~QXShopMallHotView() = default;

double QXShopMallHotView::fontPointSizeForScreenWidth(double screenWidth)
{
    return screenWidth > 400 ? 15 : 13;
}

void QXShopMallHotView::setupSubViews()
{
    platform::setBackgroundColor(this, Palette::color(PaletteRole::Surface));
    m_iconButton = new QPushButton(this);
    m_iconButton->setFlat(true);
    m_iconButton->setFocusPolicy(Qt::NoFocus);
    m_iconButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));

    // Clips the labels that slide out of the line.
    m_contentView = new QWidget(this);
    // The screen width is read once, here; a later resize leaves the font as it is.
    const QFont font = shop_module_cells::systemFont(fontPointSizeForScreenWidth(shop_module_cells::screenWidth()));
    for (QPointer<QLabel> *label : {&m_label1, &m_label2}) {
        *label = new QLabel(m_contentView);
        (*label)->setFont(font);
        (*label)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QPalette palette = (*label)->palette();
        palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TextSubtle));
        (*label)->setPalette(palette);
        (*label)->hide();
    }
    m_loopTimer = new platform::Timer(this);
}

void QXShopMallHotView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_iconButton->setGeometry(0, 0, int(kIconWidth), height());
    m_iconButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::ShopHotReport, QSize(int(kIconWidth), height()),
                                                                Palette::color(PaletteRole::Price)))));
    m_iconButton->setIconSize(QSize(int(kIconWidth), height()));
    const QRect content(int(kIconWidth), 0, std::max(0, width() - int(kIconWidth)), height());
    m_contentView->setGeometry(content);
    // The showing label fills the line; the other waits just below it.
    const QRect line(QPoint(0, 0), content.size());
    // There is no current label before the first reloadData or when the list is empty, so there is
    // nothing to place. Otherwise the waiting label goes one line height down, where the next
    // slide starts.
    if (m_currentLabel) {
        m_currentLabel->setGeometry(line);
        QLabel *other = m_currentLabel == m_label1 ? m_label2 : m_label1;
        other->setGeometry(line.translated(0, line.height()));
    }
}

void QXShopMallHotView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(QRectF(0, 0, width(), 0.5), ShopStyle::tickerLine());
}

bool QXShopMallHotView::isTicking() const
{
    return m_loopTimer->isValid();
}

void QXShopMallHotView::stopTimer()
{
    m_loopTimer->invalidate();
}

// Gives null without a delegate; the callers then show an empty text.
ShopMallReportPtr QXShopMallHotView::reportAt(qint64 index)
{
    return m_delegate ? m_delegate->reportInfoAtIndex(this, index) : nullptr;
}

void QXShopMallHotView::reloadData()
{
    // Running slides are stopped before the labels are placed again, or they would go on moving
    // them away from their new positions.
    platform::Animation::stop(m_label1, "geometry");
    platform::Animation::stop(m_label2, "geometry");
    m_label1->hide();
    m_label2->hide();
    stopTimer();
    m_currentIndex = 0;
    m_currentLabel = nullptr;
    const qint64 count = m_delegate ? m_delegate->numberOfItems(this) : 0;
    if (count <= 0)
        return;
    const QRect line(QPoint(0, 0), m_contentView->size());
    const ShopMallReportPtr first = reportAt(0);
    m_label1->setText(first ? first->name : QString());
    m_label1->setGeometry(line);
    m_label1->show();
    m_currentLabel = m_label1;
    if (count > 1) {
        m_label2->setGeometry(line.translated(0, line.height()));
        m_label2->show();
        // Common mode: the ticker keeps going while the page is dragged.
        m_loopTimer->start(kStepInterval, true, [this] { loopView(); }, platform::RunLoopMode::Common);
    }
}

// The slide takes 0.5 of the 2 seconds between steps, so the labels have normally changed roles
// well before the next step.
void QXShopMallHotView::loopView()
{
    const qint64 count = m_delegate ? m_delegate->numberOfItems(this) : 0;
    ++m_currentIndex;
    // With three reports the index runs 0, 1, 2, 0. The count is read again at each step, so a
    // list that has become shorter also leads back to 0.
    if (qint64(m_currentIndex) >= count)
        m_currentIndex = 0;
    const ShopMallReportPtr report = reportAt(qint64(m_currentIndex));
    // With no current label, label2 stands in as the leaving one, so label1 is the first to
    // arrive.
    QLabel *current = m_currentLabel ? m_currentLabel.data() : m_label2.data();
    QLabel *next = current == m_label1 ? m_label2 : m_label1;
    const QRect line(QPoint(0, 0), m_contentView->size());
    // A slide still running from the last step ends where it was going.
    platform::Animation::stop(current, "geometry");
    platform::Animation::stop(next, "geometry");
    next->setText(report ? report->name : QString());
    next->setGeometry(line.translated(0, line.height()));
    next->show();
    platform::Animation::animate(current, "geometry", line.translated(0, -line.height()), kSlideDuration);
    // The end of the slide comes later, when the view or the label may be gone; the guarded
    // pointers then turn the handler into nothing.
    QPointer<QXShopMallHotView> self(this);
    QPointer<QLabel> arriving(next);
    platform::Animation::animate(next, "geometry", line, kSlideDuration, platform::Animation::Curve::EaseInOut,
                                 [self, arriving](bool) {
                                     if (self && arriving)
                                         self->m_currentLabel = arriving;
                                 });
}

void QXShopMallHotView::handleTapGesture()
{
    // The index has already moved on when a slide starts, so a tap in mid-slide reports the
    // arriving name, not the leaving one.
    if (m_delegate)
        m_delegate->didTapAtIndex(this, qint64(m_currentIndex));
}
