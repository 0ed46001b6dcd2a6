/*
 * Builds the recording bar and switches it between a lone start button and a panel of pause,
 * camera and stop. setStatus() picks which of the two is visible and then calls
 * showLocationStatus(), which also runs at construction and on each location service status
 * notification. That method reads the recorder's text and passes it on to the label through the
 * main thread helper. The label is made on first use and normally belongs to the bar's parent, so
 * the bar has to place it by its own position and repeat that whenever it moves.
 */
#include "Map/Screens/MainMap/TrackRecordingControlView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Screens/MainMap/RoundIconButton.h"
#include "Base/Helpers/Helper.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include <QFontMetrics>

namespace {

RoundIconButton *roundButton(QWidget *parent, const QRect &frame, const QColor &color, const QString &image)
{
    auto *button = new RoundIconButton(parent);
    button->setGeometry(frame);
    button->setDiscColor(color);
    button->setImageNamed(image);
    return button;
}

// Components are fractions from 0 to 1, the range QColor::fromRgbF accepts; 0.523 comes out as
// about 133 of 255.
QColor fractions(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

} // namespace

TrackRecordingControlView::TrackRecordingControlView(QWidget *parent)
    : QWidget(parent)
{
    // The size must be set before initialSetup(), which derives its frames from width() and
    // rect(). Qt holds back the resize event of a widget not yet shown, so resizeEvent() does not
    // run here while the buttons are still null.
    resize(200, 60);
    initialSetup();
    showLocationStatus();
    m_observers.observeForNotification(kKRDidLocationServiceStatuChangedNote, nullptr,
                                       [this](const void *) { showLocationStatus(); });
}

void TrackRecordingControlView::initialSetup()
{
    // At the initial width of 200 this gives x = 70, the same place the camera button takes in the
    // panel.
    m_startButton = roundButton(this, QRect((width() - 60) / 2, 0, 60, 60), fractions(0.523, 0.815, 0.313),
                                QStringLiteral("start_record_btn_img.png"));
    m_startButton->setObjectName(QStringLiteral("startButton"));
    m_recordBgView = new QWidget(this);
    m_recordBgView->setGeometry(rect());
    // The three buttons span 0 to 50, 70 to 130 and 150 to 200, leaving gaps of 20. The outer two
    // are 10 smaller and start at y = 5, which centres them in the height of 60.
    m_pauseButton = roundButton(m_recordBgView, QRect(0, 5, 50, 50), fractions(0.906, 0.654, 0.306),
                                QStringLiteral("pause_record_btn_img.png"));
    m_cameraButton = roundButton(m_recordBgView, QRect(70, 0, 60, 60), fractions(0.523, 0.815, 0.313),
                                 QStringLiteral("btn_addmark_media"));
    m_stopButton = roundButton(m_recordBgView, QRect(150, 5, 50, 50), fractions(0.8, 0.441, 0.342),
                               QStringLiteral("end_record_btn_img.png"));
    m_recordBgView->hide();
}

void TrackRecordingControlView::moveEvent(QMoveEvent *)
{
    // A label in the parent does not travel with the bar, so it is placed again with its present
    // text. isVisibleTo() asks whether the label itself is hidden, not whether the window is on
    // screen; a hidden label is placed when it is next shown.
    if (m_autoPauseLabel && m_autoPauseLabel->isVisibleTo(m_autoPauseLabel->parentWidget()))
        autoPauseLabelShowString(m_autoPauseLabel->text());
}

void TrackRecordingControlView::resizeEvent(QResizeEvent *)
{
    // Only the start button is centred anew. The buttons inside the panel keep the fixed positions
    // from initialSetup(), which are laid out for a width of 200.
    m_startButton->move((width() - 60) / 2, m_startButton->y());
    m_recordBgView->setGeometry(rect());
}

void TrackRecordingControlView::setStatus(quint64 status)
{
    // Stored before the switch, so even a value without a case is what status() returns
    // afterwards, while the buttons stay as they were.
    m_status = status;
    switch (status) {
    case TrackRecordingManager::Idle:
        m_recordBgView->hide();
        if (m_autoPauseLabel)
            m_autoPauseLabel->hide();
        m_startButton->show();
        // The camera button needs no call of its own because it disappears with the panel. Pause
        // and stop are hidden explicitly, so the other branch must show them explicitly too:
        // showing a parent does not bring back a child that was hidden itself.
        m_pauseButton->hide();
        m_stopButton->hide();
        break;
    case TrackRecordingManager::Paused:
    case TrackRecordingManager::AutoPaused:
    case TrackRecordingManager::Recording:
        m_recordBgView->show();
        m_startButton->hide();
        m_pauseButton->show();
        m_stopButton->show();
        // Only Recording gets the pause image; Paused and AutoPaused share the restart image.
        m_pauseButton->setImageNamed(status == TrackRecordingManager::Recording
                                         ? QStringLiteral("pause_record_btn_img.png")
                                         : QStringLiteral("reStart_record_btn_img.png"));
        break;
    default:
        break;
    }
    // Must follow the switch, because the label's visibility is taken from the panel. After Idle
    // the panel is hidden, so even a non-empty text leaves the label hidden.
    showLocationStatus();
}

void TrackRecordingControlView::showLocationStatus()
{
    // A missing status counts as an empty text, which hides the label.
    const QString text = TrackRecordingManager::sharedManager().currentTrackingStatus().value_or(QString());
    // The closure holds a guarded pointer and its own copy of the text, so if it runs after the
    // bar has been destroyed it finds null and returns.
    QPointer<TrackRecordingControlView> self(this);
    Helper::mainThreadExcute([self, text] {
        if (!self)
            return;
        if (!text.isEmpty())
            self->autoPauseLabelShowString(text);
        else if (self->m_autoPauseLabel)
            self->m_autoPauseLabel->hide();
    });
}

QLabel *TrackRecordingControlView::autoPauseLabelMade()
{
    // The QPointer is also null after the label's parent has deleted it, in which case a new label
    // is made.
    if (!m_autoPauseLabel) {
        // Above the bar, so it lives beside it; it shows only while the recording buttons do.
        m_autoPauseLabel = new QLabel(parentWidget() ? parentWidget() : this);
        QFont font = m_autoPauseLabel->font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Body));
        m_autoPauseLabel->setFont(font);
        m_autoPauseLabel->setAlignment(Qt::AlignCenter);
        m_autoPauseLabel->setStyleSheet(
            QStringLiteral("color: white; background-color: %1; border-radius: 4px;").arg(Palette::css(PaletteRole::Dimming)));
    }
    return m_autoPauseLabel;
}

void TrackRecordingControlView::autoPauseLabelShowString(const QString &text)
{
    QLabel *label = autoPauseLabelMade();
    label->setText(text);
    const int w = QFontMetrics(label->font()).horizontalAdvance(text);
    // Centred on the bar, its lower edge 10 points above it; the bar lets it stick out.
    const QPoint origin = label->parentWidget() == this ? QPoint() : pos();
    // A label in the parent needs the bar's position added; one inside the bar starts from zero.
    // With the bar at (100, 500), a panel width of 200 and a text 80 wide, x is 100 + (200 - 80 -
    // 20) / 2 = 150, the width 100, and the label runs from y = 460 to 490. The extra 20 leaves 10
    // on each side of the text.
    label->setGeometry(origin.x() + (m_recordBgView->width() - w - 20) / 2, origin.y() - 40, w + 20, 30);
    // Asks relative to the bar, so the answer is right even while the bar or its window is not yet
    // on screen.
    label->setVisible(m_recordBgView->isVisibleTo(this));
    label->raise();
}
