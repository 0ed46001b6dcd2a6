#include "Controls/Alerts/AlertView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/Window.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// Draws an image stretched with fixed borders (the cap insets).
void drawNinePatch(QPainter &p, const QRectF &target, const QImage &image, const QMargins &m)
{
    const QRectF src(image.rect());
    const double xs[] = {0, double(m.left()), src.width() - m.right(), src.width()};
    const double ys[] = {0, double(m.top()), src.height() - m.bottom(), src.height()};
    const double xt[] = {target.left(), target.left() + m.left(), target.right() - m.right(), target.right()};
    const double yt[] = {target.top(), target.top() + m.top(), target.bottom() - m.bottom(), target.bottom()};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            p.drawImage(QRectF(QPointF(xt[i], yt[j]), QPointF(xt[i + 1], yt[j + 1])), image,
                        QRectF(QPointF(xs[i], ys[j]), QPointF(xs[i + 1], ys[j + 1])));
}

class Card : public QWidget
{
public:
    explicit Card(AlertView *alert) : QWidget(alert), m_alert(alert) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QImage image = m_alert->backgroundImage();
        if (!image.isNull()) {
            drawNinePatch(p, rect(), image, property("capInsets").value<QMargins>());
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(property("cardColor").value<QColor>());
            p.drawRoundedRect(QRectF(rect()), 7, 7);
        }
        if (!m_alert->hideSeperator() && (m_alert->cancelButton()->isVisible() || m_alert->otherButton()->isVisible())) {
            p.setPen(QPen(Palette::color(PaletteRole::SeparatorAlert), 0.5));
            const double y = height() - AlertView::kButtonHeight;
            p.drawLine(QPointF(0, y), QPointF(width(), y));
            if (m_alert->cancelButton()->isVisible() && m_alert->otherButton()->isVisible())
                p.drawLine(QPointF(width() / 2.0, y), QPointF(width() / 2.0, height()));
        }
    }

private:
    AlertView *m_alert;
};

QPushButton *makeButton(QWidget *parent, const QString &title)
{
    auto *button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setFont(KitStyle::font(FontRole::Headline));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }").arg(Palette::css(PaletteRole::Link)));
    button->setVisible(!title.isEmpty());
    return button;
}

} // namespace

AlertView::AlertView(QWidget *parent) : QWidget(parent)
{
    build(QString(), QString(), QString(), QString());
}

AlertView::AlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                     const QString &otherButtonTitle)
    : QWidget(nullptr)
{
    build(title, message, cancelButtonTitle, otherButtonTitle);
}

AlertView::~AlertView() = default;

void AlertView::build(const QString &title, const QString &message, const QString &cancel, const QString &other)
{
    QWidget::hide();
    m_card = new Card(this);
    m_card->setProperty("cardColor", m_cardColor);
    m_title = new QLabel(title, m_card);
    m_title->setFont(KitStyle::boldFont(FontRole::Headline));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setStyleSheet(QStringLiteral("background: transparent;"));
    m_message = new QLabel(message, m_card);
    m_message->setFont(KitStyle::font(FontRole::Text));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(Palette::css(PaletteRole::Text)));
    m_cancel = makeButton(m_card, cancel);
    m_other = makeButton(m_card, other);
    connect(m_cancel, &QPushButton::clicked, this, &AlertView::tapCancelButton);
    connect(m_other, &QPushButton::clicked, this, &AlertView::tapOtherButton);
}

void AlertView::setContentView(QWidget *view)
{
    if (m_content && m_content != view)
        m_content->deleteLater();
    m_content = view;
    if (view) {
        view->setParent(m_card);
        view->show();
    }
    layoutCard();
}

void AlertView::setBackgroundImage(const QImage &image, const QMargins &capInsets)
{
    m_background = image;
    m_capInsets = capInsets;
    m_card->setProperty("capInsets", QVariant::fromValue(capInsets));
    m_card->update();
}

void AlertView::setCardBackgroundColor(const QColor &color)
{
    m_cardColor = color;
    m_card->setProperty("cardColor", color);
    m_card->update();
}

void AlertView::setHideSeperator(bool hide)
{
    m_hideSeparator = hide;
    m_card->update();
}

void AlertView::setTitleTopPadding(double padding)
{
    m_titleTop = padding;
    layoutCard();
}

void AlertView::setTitleBottomPadding(double padding)
{
    m_titleBottom = padding;
    layoutCard();
}

void AlertView::setMessageBottomPadding(double padding)
{
    m_messageBottom = padding;
    layoutCard();
}

double AlertView::cardWidth() const
{
    // A content view wider than the standard card widens it rather than being cut.
    if (m_frameSet)
        return m_frame.width();
    return std::max<double>(kCardWidth, m_content ? m_content->width() : 0);
}

double AlertView::cardHeight() const
{
    const double inner = cardWidth() - 30;
    double h = m_titleTop;
    if (!m_title->text().isEmpty())
        h += std::ceil(TextSizing::boundingSize(m_title->text(), m_title->font(), {inner, 0}).height()) + m_titleBottom;
    else
        h = untitledContentTop();
    if (m_content)
        h += m_content->height();
    else if (!m_message->text().isEmpty())
        h += std::ceil(TextSizing::boundingSize(m_message->text(), m_message->font(), {inner, 0}).height());
    h += m_messageBottom;
    if (m_cancel->isVisibleTo(m_card) || m_other->isVisibleTo(m_card))
        h += kButtonHeight;
    return h;
}

// The background's top band is the title's place: on such a background an alert without a
// title keeps the title's one-line row empty rather than writing its message on the band.
double AlertView::untitledContentTop() const
{
    if (m_background.isNull() || m_capInsets.top() <= 0)
        return m_titleTop;
    const double row = std::ceil(TextSizing::boundingSize(QStringLiteral("M"), m_title->font(), {0, 0}).height());
    return std::max<double>(m_titleTop + row + m_titleBottom, m_capInsets.top());
}

void AlertView::layoutCard()
{
    const double w = cardWidth();
    const double inner = w - 30;
    double y = m_titleTop;
    if (!m_title->text().isEmpty()) {
        const double th = std::ceil(TextSizing::boundingSize(m_title->text(), m_title->font(), {inner, 0}).height());
        m_title->setGeometry(15, int(y), int(inner), int(th));
        m_title->show();
        y += th + m_titleBottom;
    } else {
        m_title->hide();
        y = untitledContentTop();
    }
    if (m_content) {
        m_content->move((int(w) - m_content->width()) / 2, int(y));
        y += m_content->height();
        m_message->hide();
    } else if (!m_message->text().isEmpty()) {
        const double mh = std::ceil(TextSizing::boundingSize(m_message->text(), m_message->font(), {inner, 0}).height());
        m_message->setGeometry(15, int(y), int(inner), int(mh));
        m_message->show();
        y += mh;
    } else {
        m_message->hide();
    }
    y += m_messageBottom;
    const bool both = m_cancel->isVisibleTo(m_card) && m_other->isVisibleTo(m_card);
    if (both) {
        m_cancel->setGeometry(0, int(y), int(w / 2), int(kButtonHeight));
        m_other->setGeometry(int(w / 2), int(y), int(w - w / 2), int(kButtonHeight));
    } else {
        m_cancel->setGeometry(0, int(y), int(w), int(kButtonHeight));
        m_other->setGeometry(0, int(y), int(w), int(kButtonHeight));
    }
    if (!m_frameSet && parentWidget()) {
        const double h = cardHeight();
        m_frame = QRectF((parentWidget()->width() - w) / 2, (parentWidget()->height() - h) / 2, w, h);
    }
    if (!m_frame.isEmpty())
        m_card->setGeometry(m_frame.toRect());
    m_card->update();
}

void AlertView::setCustomFrame(const QRectF &frame)
{
    m_frame = frame;
    m_frameSet = true;
    layoutCard();
}

void AlertView::show()
{
    showInWindow(platform::Window::keyWindow());
}

void AlertView::showInWindow(QWidget *window)
{
    if (window) {
        setParent(window);
        setGeometry(window->rect());
        window->installEventFilter(this);
    }
    m_shown = true;
    layoutCard();
    QWidget::show();
    raise();
}

void AlertView::dismiss()
{
    if (!m_shown)
        return;
    m_shown = false;
    QWidget::hide();
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    deleteLater();
}

void AlertView::tapCancelButton()
{
    QPointer<AlertView> self(this);
    if (m_cancelAction)
        m_cancelAction(this);
    if (self && m_dismissOnButton)
        dismiss();
}

void AlertView::tapOtherButton()
{
    QPointer<AlertView> self(this);
    if (m_otherAction)
        m_otherAction(this);
    if (self && m_dismissOnButton)
        dismiss();
}

void AlertView::tapBackground()
{
    if (m_dismissOnOutside)
        dismiss();
}

void AlertView::paintEvent(QPaintEvent *)
{
    if (!m_dim)
        return;
    QPainter p(this);
    p.fillRect(rect(), Palette::color(PaletteRole::DimmingAlert));
}

void AlertView::mousePressEvent(QMouseEvent *event)
{
    if (!m_card->geometry().contains(event->position().toPoint()))
        tapBackground();
}

bool AlertView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        layoutCard();
    }
    return false;
}
