/*
 * Covers a window with a dimmed layer and a small panel that shows the microphone level, the
 * recording time and a hint. setProgress and setDuration feed the panel; showCancelRecord and
 * resetCancelRecord swap it with a cancel view in the same place. layoutPanel keeps panel, cancel
 * view and close button together whenever the size or vertical offset changes. The delegate hears
 * only from finishRecord and cancelRecord, and neither of them hides the layer. After hide the
 * object deletes itself, so each one is shown for a single use.
 */
#include "Media/Screens/Voice/LCVoiceHud.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Window.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

using platform::keytext::text;

// The children of the panel have fixed positions worked out from these sizes, without a layout, so
// a change here moves them too.
constexpr int kHudPanelWidth = 150;
constexpr int kHudPanelHeight = 130;
constexpr int kHudTimeLabelTag = 11;

// The wave in the microphone, revealed from the bottom in proportion to the level.
class VoiceHudLevelView : public QWidget
{
public:
    // The wave lets mouse events through to what lies beneath it.
    explicit VoiceHudLevelView(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void setLevel(float level)
    {
        m_level = level;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Expects a level from 0 to 1, which setProgress ensures. At height 10 a level of 0.4
        // fills the lowest 4 rows, from y = 6.
        const int shown = qRound(height() * m_level);
        painter.fillRect(QRect(0, height() - shown, width(), shown), Palette::color(PaletteRole::Brand));
    }

private:
    float m_level = 0;
};

} // namespace

LCVoiceHud::LCVoiceHud()
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_hudView = new QWidget(this);
    m_hudView->setObjectName(QStringLiteral("voiceHudPanel"));
    m_hudView->setAutoFillBackground(true);
    QPalette panel = m_hudView->palette();
    panel.setColor(QPalette::Window, Palette::color(PaletteRole::FrostPanel));
    m_hudView->setPalette(panel);

    auto *hint = new QLabel(text("手指上滑,取消发送"), m_hudView);
    hint->setGeometry(0, kHudPanelHeight - 40, kHudPanelWidth, 24);
    hint->setAlignment(Qt::AlignCenter);
    QFont font = hint->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));
    hint->setFont(font);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::color(PaletteRole::Brand).name()));

    m_talkingImageView = new platform::ImageView(m_hudView);
    m_talkingImageView->setImage(Icons::image(IconId::AddVoice, 30, PaletteRole::SecondaryText, 1));
    // The image starts at x = (150 - 30) / 2 = 60 and its integer centre is (74, 39). The wave, 3
    // wide and 10 high, therefore starts at (73, 31).
    m_talkingImageView->setGeometry((kHudPanelWidth - 30) / 2, 25, 30, 30);
    auto *level = new VoiceHudLevelView(m_hudView);
    // The wave sits in the microphone's head, a little above its centre.
    level->setGeometry(m_talkingImageView->geometry().center().x() - 1, m_talkingImageView->geometry().center().y() - 3 - 5, 3, 10);
    // Must be a VoiceHudLevelView, since setProgress casts it back without a check.
    m_dynamicProgress = level;

    // A child of the whole layer, not of the panel, so it stays usable while the cancel view
    // replaces the panel.
    m_hideButton = new QPushButton(this);
    m_hideButton->setFlat(true);
    m_hideButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::Close, 24, PaletteRole::Brand))));
    m_hideButton->setIconSize(QSize(24, 24));
    m_hideButton->setFixedSize(40, 40);
    connect(m_hideButton, &QPushButton::clicked, this, &LCVoiceHud::hide);
}

LCVoiceHud::~LCVoiceHud() = default;

void LCVoiceHud::show()
{
    showInWindow(platform::Window::keyWindow());
}

void LCVoiceHud::showInWindow(QWidget *window)
{
    if (window) {
        // Setting a parent hides a widget, so the show below has to come after it. Without a
        // window the parent and size stay as they are.
        setParent(window);
        setGeometry(window->rect());
    }
    layoutPanel();
    // The base class is named because this class's own show() would lead straight back here.
    QWidget::show();
    raise();
}

void LCVoiceHud::hide()
{
    QWidget::hide();
    // Detached at once, the layer is no longer deleted along with the window.
    setParent(nullptr);
    // The deletion waits for the event loop, because hide also runs from the click of
    // m_hideButton, a child of this object that is still sending its signal.
    deleteLater();
}

void LCVoiceHud::setCenterYOffset(double offset)
{
    // A positive offset moves the panel down, a negative one up.
    m_centerYOffset = offset;
    layoutPanel();
}

void LCVoiceHud::layoutPanel()
{
    // 150, not the panel's 130, is taken off the height: the panel sits a little above centre.
    const int x = (width() - kHudPanelWidth) / 2;
    // In a window of 400 by 800 without an offset the panel starts at (125, 325), 10 higher than
    // the exact centre would put it.
    const int y = int((height() - 150) / 2 + m_centerYOffset);
    m_hudView->setGeometry(x, y, kHudPanelWidth, kHudPanelHeight);
    if (m_cancelView)
        m_cancelView->setGeometry(m_hudView->geometry());
    // right() is the last column inside, hence the + 1. With the panel at (125, 325) the button
    // starts at (245, 315); being 40 wide, it sticks out 10 to the right and 10 above.
    m_hideButton->move(m_hudView->geometry().right() + 1 - 30, y - 10);
    m_hideButton->raise();
}

void LCVoiceHud::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

void LCVoiceHud::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::color(PaletteRole::DimmingStrong));
}

void LCVoiceHud::setProgress(float level)
{
    // Held between 0 and 1, so the filled part never becomes taller than the wave or negative.
    m_progress = qBound(0.0f, level, 1.0f);
    static_cast<VoiceHudLevelView *>(m_dynamicProgress)->setLevel(m_progress);
}

void LCVoiceHud::setDuration(double seconds)
{
    m_duration = seconds;
    if (!m_timeLabel) {
        m_timeLabel = new QLabel(m_hudView);
        m_timeLabel->setProperty("tag", kHudTimeLabelTag);
        // The image ends at y = 55, so the time starts at 60 and ends at 84, above the hint at 90.
        m_timeLabel->setGeometry(0, m_talkingImageView->geometry().bottom() + 1 + 5, kHudPanelWidth, 24);
        m_timeLabel->setAlignment(Qt::AlignCenter);
        QFont font = m_timeLabel->font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Body));
        m_timeLabel->setFont(font);
        m_timeLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::color(PaletteRole::SecondaryText).name()));
        // A child made after its parent is already on screen stays hidden until it is shown.
        m_timeLabel->show();
    }
    // Fractions are cut off: 59.9 seconds with a maximum of 60 reads "00:59/01:00".
    const int whole = int(seconds);
    if (whole >= m_maxDur) {
        // The longest take is over: the recorder stops it, once.
        if (!m_finishAsked) {
            m_finishAsked = true;
            finishRecord();
        }
        // From the maximum on, the label keeps its last text.
        return;
    }
    m_timeLabel->setText(QStringLiteral("%1:%2/%3:%4")
                             .arg(whole / 60, 2, 10, QLatin1Char('0'))
                             .arg(whole % 60, 2, 10, QLatin1Char('0'))
                             .arg(m_maxDur / 60, 2, 10, QLatin1Char('0'))
                             .arg(m_maxDur % 60, 2, 10, QLatin1Char('0')));
}

void LCVoiceHud::showCancelRecord()
{
    // Built on first use and kept for the next time. It is a child of the layer because the panel
    // itself gets hidden.
    if (!m_cancelView) {
        m_cancelView = new QWidget(this);
        m_cancelView->setObjectName(QStringLiteral("voiceHudCancel"));
        m_cancelView->setAutoFillBackground(true);
        QPalette grey = m_cancelView->palette();
        grey.setColor(QPalette::Window, Palette::color(PaletteRole::SecondaryTextGrey));
        m_cancelView->setPalette(grey);
        m_cancelView->setGeometry(m_hudView->geometry());
        auto *image = new platform::ImageView(m_cancelView);
        image->setContentMode(platform::ImageView::ContentMode::Center);
        image->setImage(Icons::image(IconId::Undo, 40, PaletteRole::OnBrand, 1));
        image->setGeometry(0, 0, kHudPanelWidth, kHudPanelHeight * 2 / 3);
        auto *label = new QLabel(text("松开手指，取消发送"), m_cancelView);
        // The picture takes 130 * 2 / 3 = 86 rows and the text the 43 below it.
        label->setGeometry(0, kHudPanelHeight * 2 / 3, kHudPanelWidth - 5, kHudPanelHeight / 3);
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Body));
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::color(PaletteRole::OnBrand).name()));
    }
    m_cancelView->show();
    // A newly made cancel view lies above its older siblings and would cover part of the close
    // button.
    m_hideButton->raise();
    m_hudView->hide();
}

void LCVoiceHud::resetCancelRecord()
{
    if (m_cancelView)
        m_cancelView->hide();
    // Runs even if no cancel view was ever made; the panel is then simply shown.
    m_hudView->show();
}

void LCVoiceHud::finishRecord()
{
    // Only passes the request on; setDuration also comes here when the maximum is reached. Without
    // a delegate nothing happens.
    if (m_delegate)
        m_delegate->voiceHudDidTappedFinishButton(this);
}

void LCVoiceHud::cancelRecord()
{
    if (m_delegate)
        m_delegate->voiceHudDidTappedCancelButton(this);
}
