/*
 * Runs the screen that covers the map while a track is being recorded: live figures, toggles for
 * speech and screen light, photo and chart buttons, and the pause, continue and stop controls.
 * viewDidLoad builds everything once at fixed positions and then subscribes to the heart beat,
 * location, recorder and settings changes. Taps on the pause, stop and toggle buttons go to
 * m_logic, and the visible state is not switched by the tap itself but by the notification that
 * follows. The layout m_logic reports decides whether one pause button or the continue and stop
 * pair is on screen, and a 0.3 second animation moves between the two.
 */
#include "Map/Screens/MainMap/TrackRecordPannelViewController.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Overlays/GuideMainView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Navigation/Services/Speech/TextSpeaker.h"
#include "Controls/Icons/Icons.h"
#include "Map/Services/MainMap/MainMapNotes.h"
#include "Map/Screens/MainMap/RoundIconButton.h"
#include "Map/Screens/MainMap/TrackRecordPannelDataView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Sport/Kit/Views/QXSportButton.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Map/Screens/MapStyle.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// Read once at start-up and shared by the backdrop, the pause button and the continue disc, so the
// three match.
const QColor kGreen = Palette::color(PaletteRole::Brand);

// The green shape ending in a point at the pause button's centre.
class PannelBackgroundView : public QWidget
{
public:
    // buttonLen is the diameter of the pause button and must be the value the controller lays that
    // button out with, as the slope of the shape is worked out from it.
    PannelBackgroundView(double buttonLen, QWidget *parent)
        : QWidget(parent)
        , m_buttonLen(buttonLen)
    {
    }

protected:
    // The slanted sides start 10 points above the top of the pause button and meet at its centre.
    // With H = 800 and a 120 point button, y2 is 650 and y1 is 650 - 60 - 10 = 580, while the
    // button's top is at 590.
    void paintEvent(QPaintEvent *) override
    {
        const double W = width();
        const double H = height();
        const double y2 = H * 13 / 16;
        const double y1 = y2 - m_buttonLen / 2 - 10;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The shape ends at y2 in the middle and at y1 on the sides, so everything under it has to
        // be filled with white first.
        p.fillRect(rect(), Qt::white);
        QPainterPath shape;
        shape.moveTo(0, 0);
        shape.lineTo(W, 0);
        shape.lineTo(W, y1);
        shape.lineTo(W / 2, y2);
        shape.lineTo(0, y1);
        shape.closeSubpath();
        p.setPen(QPen(kGreen, 1));
        p.setBrush(kGreen);
        p.drawPath(shape);
    }

private:
    double m_buttonLen;
};

// Makes a flat button that shows nothing but a named icon in the colour for brand backgrounds.
QPushButton *iconButton(QWidget *parent, const QRect &frame, const QString &image)
{
    auto *button = new QPushButton(parent);
    button->setGeometry(frame);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("border: none; background: transparent; color: white;"));
    button->setIcon(QIcon(QPixmap::fromImage(Icons::imageForName(image, 30, Palette::color(PaletteRole::OnBrand)))));
    // The icon never exceeds 30 points, however large the tap area is: a 44 by 44 frame and the
    // full-width strip at the bottom both get a 30 by 30 icon.
    button->setIconSize(QSize(std::min(frame.width(), 30), std::min(frame.height(), 30)));
    // The image name doubles as the object name, so the icon a button currently shows can be read
    // back from it.
    button->setObjectName(image);
    return button;
}

// The fixed default window size, not the current size of the view. The geometry in this controller
// is derived from it, so positions do not follow a resize.
QSizeF screenSize()
{
    return QSizeF(platform::kDefaultWindowSize);
}

} // namespace

// Only wires the logic to the shared services; no widget exists until viewDidLoad has run.
TrackRecordPannelViewController::TrackRecordPannelViewController(QObject *parent)
    : KorvaViewController(parent)
    , m_logic(TrackRecordingManager::sharedManager(), SettingManager::defaultManager(), KRLocationService::sharedService(),
              TextSpeaker::sharedInstance(), platform::UserDefaults::standardUserDefaults())
{
}

TrackRecordPannelViewController::~TrackRecordPannelViewController()
{
    // The settings manager is shared and outlives the panel, and its observers call into this
    // object, so each token has to be given back here.
    for (quint64 token : m_settingObservers)
        SettingManager::defaultManager().removeObserver(token);
    // Shown over the window, the chart would outlive the panel there.
    delete m_analysisChartView.data();
}

// The order matters. The button size and font come before initBackView, which hands the size to
// the backdrop; the speech button comes before loadDataViews, which places the figures under it;
// the data view and the pause button come before the first status update, which reads the geometry
// of both. Widgets made later also lie above earlier ones, so the backdrop is made first.
void TrackRecordPannelViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    const double W = screenSize().width();
    const double H = screenSize().height();
    m_buttonLen = H > 600 ? 120 : 110;
    m_font = QFont();
    m_font.setPixelSize(KitStyle::fontSize(H > 600 ? FontRole::Body : FontRole::Caption));
    initBackView();
    QWidget *root = view();

    auto *back = new QPushButton(KRLocalizedString(QStringLiteral("返回")), root);
    back->setGeometry(5, 20, 50, 44);
    back->setFlat(true);
    back->setStyleSheet(QStringLiteral("border: none; background: transparent; color: white;"));
    QObject::connect(back, &QPushButton::clicked, this, [this] { leftButtonItemActionRetractData(); });

    m_titleLab = new QLabel(root);
    m_titleLab->setGeometry(int(W / 2 - 65), 20, 130, 44);
    m_titleLab->setAlignment(Qt::AlignCenter);
    m_titleLab->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_titleLab->setText(m_logic.title());

    m_analysisBtn = iconButton(root, QRect(int(W) - 54, 20, 44, 44), QStringLiteral("nav_analysis"));
    QObject::connect(m_analysisBtn, &QPushButton::clicked, this, [this] { analysisButtonItemAction(); });
    m_photoBtn = iconButton(root, QRect(int(W) - 108, 20, 44, 44), QStringLiteral("nav_tack_pic"));
    QObject::connect(m_photoBtn, &QPushButton::clicked, this, [this] { picButtonItemAction(); });
    // A press held for 0.8 seconds is a separate command from a click on the same button.
    auto *press = new platform::LongPressGestureRecognizer(m_photoBtn);
    press->setMinimumPressDuration(0.8);
    press->setAction([this](platform::GestureRecognizer &g) {
        // The action runs with the recognizer's state, and only the start of the press counts, so
        // one long press posts one notification.
        if (g.state() == platform::GestureRecognizer::State::Began)
            PhotoButtonLongPressHandler();
    });

    // The two icons set here are placeholders; refreshscreenLongLightAndSpeechBtnTitle replaces
    // them a few steps later with the ones for the stored settings.
    m_speechBtn = iconButton(root, QRect(70, 69, 30, 30), QStringLiteral("sport_speech_open"));
    QObject::connect(m_speechBtn, &QPushButton::clicked, this, [this] { speechBtnItemAction(); });
    m_screenLongLightBtn = iconButton(root, QRect(20, 69, 30, 30), QStringLiteral("sport_screen_longlight_open"));
    QObject::connect(m_screenLongLightBtn, &QPushButton::clicked, this, [this] { screenLongLightBtnItemAction(); });
    refreshscreenLongLightAndSpeechBtnTitle();

    loadDataViews();

    m_pauseBtn = new QXSportButton(root);
    m_pauseBtn->resize(int(m_buttonLen), int(m_buttonLen));
    // Centred at 13/16 of the height, exactly where the green shape of the backdrop comes to its
    // point. Changing one fraction means changing the other.
    m_pauseBtn->move(int(W / 2 - m_buttonLen / 2), int(H * 13 / 16 - m_buttonLen / 2));
    m_pauseBtn->setMainColor(kGreen);
    {
        // The round button draws only its disc and title, so the white image lies on top of it.
        auto *icon = new QLabel(m_pauseBtn);
        icon->setPixmap(QPixmap::fromImage(Icons::image(IconId::RecordPause, 30, PaletteRole::OnBrand)));
        icon->setScaledContents(true);
        // Without this the label would take the clicks in the middle of the button.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->setGeometry((m_pauseBtn->width() - 40) / 2, (m_pauseBtn->height() - 40) / 2, 40, 40);
    }
    QObject::connect(m_pauseBtn, &QPushButton::clicked, this, [this] { pauseOrContinueRecordTheTrackAction(); });
    // The panel can be opened while the recording is already paused, so the buttons are brought in
    // line now and not only at the next status change.
    setViewsWithRecordingStartOrPauseStatus();

    // The whole bottom strip, 60 points high, folds the panel away, not just the icon in its
    // middle.
    QPushButton *retract = iconButton(root, QRect(0, int(H) - 60, int(W), 60), QStringLiteral("sport_popViewDisappearIcon"));
    QObject::connect(retract, &QPushButton::clicked, this, [this] { pannelCTrDisBtnClick(); });

    // Observations.
    m_observers.unobserveForNotification(kHeartBeatNote, nullptr);
    m_observers.observeForNotification(kHeartBeatNote, nullptr, [this](const void *) { heartBeatHandler(); });
    m_observers.observeForNotification(kKRDidLocationServiceStatuChangedNote, nullptr,
                                       [this](const void *) { showLocationStatus(); });
    // With this object as the context, Qt drops the connection when the controller is destroyed.
    QObject::connect(&TrackRecordingManager::sharedManager(), &TrackRecordingManager::recrodingStatusChanged, this,
                     [this] { setViewsWithRecordingStartOrPauseStatus(); });
    SettingManager &settings = SettingManager::defaultManager();
    // Both settings share one refresh. Observing them, instead of updating the icons on a tap,
    // also covers changes made outside this panel. The tokens are kept for the destructor.
    for (const QString &key : {QStringLiteral("keepScreenWake"), QStringLiteral("isVoiceBroadcastOpen")})
        m_settingObservers.append(settings.addObserver(
            key, [this](const QVariant &, const QVariant &) { refreshscreenLongLightAndSpeechBtnTitle(); }, this));
    showGuideView();
    auto *swipe = new platform::SwipeGestureRecognizer(root);
    swipe->setDirection(platform::SwipeGestureRecognizer::Direction::Up);
    swipe->setAction([this](platform::GestureRecognizer &) { pannelCTrDisBtnClick(); });
    showLocationStatus();
}

// Lays down the two lowest layers: the painted backdrop and, over it, an initially empty label
// that setbackGroundGrassOrNot fills with a veiled picture of the backdrop.
void TrackRecordPannelViewController::initBackView()
{
    QWidget *root = view();
    root->resize(screenSize().toSize());
    platform::setBackgroundColor(root, Qt::white);
    m_backView = new PannelBackgroundView(m_buttonLen, root);
    m_backView->setGeometry(QRect(QPoint(), screenSize().toSize()));
    m_backImgView = new QLabel(root);
    m_backImgView->setGeometry(m_backView->geometry());
    m_backImgView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TrackRecordPannelViewController::loadDataViews()
{
    const double W = screenSize().width();
    const double H = screenSize().height();
    // The share of the height given to the figures, in 48ths, grows with the screen. At H = 800 it
    // is 26, so the area is about 433 points high (800 * 26 / 48).
    const int k = H > 700 ? 26 : H > 600 ? 25 : H > 500 ? 23 : 21;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: the speech button
    // covers rows 69 to 98 and the figures start at 99.
    m_pannelDataView = new TrackRecordPannelDataView(QRectF(0, m_speechBtn->geometry().bottom() + 1, W, H * k / 48).toRect(), view());
    // Fills the cells at once, so they are not blank until the first heart beat.
    m_pannelDataView->refreshRecordingData();
}

void TrackRecordPannelViewController::heartBeatHandler()
{
    if (m_pannelDataView)
        m_pannelDataView->refreshRecordingData();
}

// Shows the icon for the current state of each setting and keeps the object names in step. It
// needs both buttons to exist.
void TrackRecordPannelViewController::refreshscreenLongLightAndSpeechBtnTitle()
{
    const QString speech = m_logic.toggles().isVoiceBroadcastOn() ? QStringLiteral("sport_speech_open") : QStringLiteral("sport_speech_close");
    const QString light = m_logic.toggles().isKeepScreenWakeOn() ? QStringLiteral("sport_screen_longlight_open")
                                                    : QStringLiteral("sport_screen_longlight_close");
    m_speechBtn->setIcon(QIcon(QPixmap::fromImage(Icons::imageForName(speech, 30, Palette::color(PaletteRole::OnBrand)))));
    m_speechBtn->setObjectName(speech);
    m_screenLongLightBtn->setIcon(QIcon(QPixmap::fromImage(Icons::imageForName(light, 30, Palette::color(PaletteRole::OnBrand)))));
    m_screenLongLightBtn->setObjectName(light);
}

void TrackRecordPannelViewController::leftButtonItemActionRetractData()
{
    dismissSelfAnimated();
}

void TrackRecordPannelViewController::pannelCTrDisBtnClick()
{
    dismissSelfAnimated();
}

// Created on first use and then reused, hidden, with the view as its parent until it is shown
// elsewhere.
QXAnalysisChartView *TrackRecordPannelViewController::analysisChartView()
{
    if (!m_analysisChartView) {
        // The points recorded so far; a touch on the chart marks nothing here.
        m_analysisChartView = new QXAnalysisChartView(160, m_logic.recordedTrackData(), [](const ChartLinePtr &) {});
        m_analysisChartView->setParent(view());
        m_analysisChartView->hide();
    }
    return m_analysisChartView;
}

// Looks at the member directly, so that asking does not create the chart.
bool TrackRecordPannelViewController::isAnalysisChartShown() const
{
    return m_analysisChartView && m_analysisChartView->isShowing();
}

// Works as a switch: a chart that is showing is hidden, otherwise it is given the latest points
// and opened.
void TrackRecordPannelViewController::analysisButtonItemAction()
{
    const KorvaTrackDataPtr fresh = m_logic.recordedTrackData();
    QXAnalysisChartView *chart = analysisChartView();
    if (chart->isShowing()) {
        chart->hideWithAnimate(true, {});
        return;
    }
    // Fresh data at every opening: the chart does not grow while it stays open.
    chart->setTrackData(fresh);
    // The chart goes over the whole key window, with the panel's own view as the fallback when
    // there is none. This is why the destructor deletes it explicitly.
    platform::Window *window = platform::Window::keyWindow();
    chart->showInView(window ? static_cast<QWidget *>(window) : view(), true, true, {});
}

// The panel takes no picture itself; it announces the tap and passes itself along with the
// notification.
void TrackRecordPannelViewController::picButtonItemAction()
{
    platform::NotificationCenter::defaultCenter().post(kNavPhotoBtnClickNote, this);
}

void TrackRecordPannelViewController::PhotoButtonLongPressHandler()
{
    platform::NotificationCenter::defaultCenter().post(kNavPhotoBtnLongPressNote);
}

void TrackRecordPannelViewController::showMessage(const QString &text)
{
    ViewProgress::showMessage(view(), text);
}

void TrackRecordPannelViewController::speechBtnItemAction()
{
    const bool on = m_logic.toggles().toggleVoiceBroadcast();
    // The translated sentence has a %@ gap for the translated word for on or off, chosen by the
    // value the toggle returned: when on, the untranslated result reads 已打开语音播报.
    showMessage(KRLocalizedString(QStringLiteral("已%@语音播报"))
                    .replace(QStringLiteral("%@"), KRLocalizedString(on ? QStringLiteral("打开") : QStringLiteral("关闭"))));
}

void TrackRecordPannelViewController::screenLongLightBtnItemAction()
{
    const bool on = m_logic.toggles().toggleKeepScreenWake();
    showMessage(KRLocalizedString(QStringLiteral("已%@屏幕常亮"))
                    .replace(QStringLiteral("%@"), KRLocalizedString(on ? QStringLiteral("打开") : QStringLiteral("关闭"))));
}

void TrackRecordPannelViewController::pauseOrContinueRecordTheTrackAction()
{
    // The recorder's status change redraws the buttons.
    m_logic.togglePause();
}

// The end-of-track notification is posted exactly once per completed stop: after the panel has
// been dismissed if something presented it, otherwise immediately.
void TrackRecordPannelViewController::stopBtnItemAction()
{
    // The callback may run after the panel is gone, so it holds a guarded pointer instead of this.
    QPointer<TrackRecordPannelViewController> self(this);
    m_logic.stop([self] {
        // Captures nothing, so it can still run once the dismissal has destroyed the panel.
        auto ended = [] {
            platform::NotificationCenter::defaultCenter().post(SportTrackEndSameTimeNote{true});
        };
        platform::ViewController *presented = self ? static_cast<platform::ViewController *>(self.data()) : nullptr;
        // Inside a navigation controller it is that controller which was presented, so its
        // presenter is the one to ask for the dismissal.
        if (presented && presented->navigationController())
            presented = presented->navigationController();
        platform::ViewController *presenter = presented ? presented->presentingViewController() : nullptr;
        if (presenter)
            presenter->dismissViewController(true, ended);
        else
            ended();
    });
}

// Brings the buttons, the note and the backdrop in line with the recorder. Continue and stop glide
// apart from the pause button's place when recording pauses and glide back together when it
// resumes. It runs at load and at each status change.
void TrackRecordPannelViewController::setViewsWithRecordingStartOrPauseStatus()
{
    const double W = screenSize().width();
    const double H = screenSize().height();
    // Taken from the pause button itself, whose geometry stays valid while it is hidden.
    const QPoint pauseCentre = m_pauseBtn->geometry().center();
    auto frameAt = [this](const QPointF &centre) {
        return QRect(int(centre.x() - m_buttonLen / 2), int(centre.y() - m_buttonLen / 2), int(m_buttonLen), int(m_buttonLen));
    };
    // The pair ends up at one and three quarters of the width, somewhat above the pause button.
    // For a 400 by 800 screen and 120 point buttons the centres are (100, 600) and (300, 600), so
    // the frames start at x = 40 and x = 240, both at y = 540.
    const QRect apartLeft = frameAt(QPointF(W / 4, 3 * H / 4));
    const QRect apartRight = frameAt(QPointF(3 * W / 4, 3 * H / 4));
    const QRect together = frameAt(pauseCentre);
    QPointer<TrackRecordPannelViewController> self(this);
    const TrackRecordPanelLogic::Layout layout = m_logic.layout();
    // Tests the member, not autoPause(), which would create a label only to hide it.
    if (layout.hideNote && m_autoPause)
        m_autoPause->hide();
    if (layout.showAutoPauseNote)
        showAutoPauseLabWithString(KRLocalizedString(QStringLiteral(" 自动暂停中... ")));
    if (layout.buttons == TrackRecordPanelLogic::Buttons::Pause) {
        // The pair is made at the first pause. Until then there is nothing to fold together, so
        // the pause button appears without an animation.
        if (!m_continueBtn || !m_stopBtn) {
            m_pauseBtn->show();
            setbackGroundGrassOrNot(false);
            return;
        }
        m_continueBtn->setGeometry(apartLeft);
        m_stopBtn->setGeometry(apartRight);
        // The buttons or the controller may be gone when the animation ends, so the callback
        // checks each one on its own.
        QPointer<RoundIconButton> cont = m_continueBtn;
        QPointer<RoundIconButton> stop = m_stopBtn;
        platform::Animation::animate(m_continueBtn, "geometry", together, 0.3);
        // Both moves last 0.3 seconds, so the end of this one serves for the two: the pair is
        // hidden and the pause button takes its place while they overlap.
        platform::Animation::animate(m_stopBtn, "geometry", together, 0.3, platform::Animation::Curve::EaseInOut,
                                     [self, cont, stop](bool) {
                                         if (cont)
                                             cont->hide();
                                         if (stop)
                                             stop->hide();
                                         if (!self)
                                             return;
                                         self->m_pauseBtn->show();
                                         self->setbackGroundGrassOrNot(false);
                                     });
    } else if (layout.buttons == TrackRecordPanelLogic::Buttons::ContinueAndStop) {
        addContinueAndStopButton();
        // Both start stacked on the spot of the pause button, which is hidden in the same pass, so
        // they seem to split out of it.
        m_continueBtn->setGeometry(together);
        m_stopBtn->setGeometry(together);
        m_continueBtn->show();
        m_stopBtn->show();
        m_continueBtn->raise();
        m_stopBtn->raise();
        m_pauseBtn->hide();
        platform::Animation::animate(m_continueBtn, "geometry", apartLeft, 0.3);
        // The backdrop is veiled only when the buttons have arrived.
        platform::Animation::animate(m_stopBtn, "geometry", apartRight, 0.3, platform::Animation::Curve::EaseInOut,
                                     [self](bool) {
                                         if (self)
                                             self->setbackGroundGrassOrNot(true);
                                     });
    }
}

// Makes the pair once and keeps it for later pauses; later calls return at the check below.
void TrackRecordPannelViewController::addContinueAndStopButton()
{
    if (m_continueBtn && m_stopBtn)
        return;
    auto make = [this](const QString &title, const QString &image) {
        auto *button = new RoundIconButton(view());
        button->resize(int(m_buttonLen), int(m_buttonLen));
        // The disc colour hangs on the image name, so renaming the stop image here or at the call
        // below would turn the stop button green.
        button->setDiscColor(image == QStringLiteral("sport_pannel_stop") ? MapStyle::recordStopButton() : kGreen);
        button->setImageNamed(image);
        button->setText(title);
        button->setTitleFont(m_font);
        return button;
    };
    m_continueBtn = make(KRLocalizedString(QStringLiteral("继续")), QStringLiteral("sport_pannel_continue"));
    // Continue uses the same action as the pause button, since m_logic.togglePause() works in both
    // directions.
    QObject::connect(m_continueBtn, &QAbstractButton::clicked, this, [this] { pauseOrContinueRecordTheTrackAction(); });
    m_stopBtn = make(KRLocalizedString(QStringLiteral("停止")), QStringLiteral("sport_pannel_stop"));
    QObject::connect(m_stopBtn, &QAbstractButton::clicked, this, [this] { stopBtnItemAction(); });
}

// Darkens the backdrop while continue and stop are out, or clears the veil again. Only the
// backdrop is covered; the controls lie above the label.
void TrackRecordPannelViewController::setbackGroundGrassOrNot(bool dark)
{
    if (!dark) {
        m_backImgView->clear();
        return;
    }
    // The grab takes the painted backdrop alone. The label holding the veil is its sibling, not
    // its child, so a repeated call starts from the plain picture and does not get darker each
    // time.
    QImage shot = m_backView->grab().toImage();
    QPainter p(&shot);
    p.fillRect(shot.rect(), MapStyle::snapshotVeil());
    // Painting on the image has to be finished before it is converted, as the painter would
    // otherwise still be active on it.
    p.end();
    m_backImgView->setPixmap(QPixmap::fromImage(shot));
}

// One label, made when first needed, carries both the auto-pause note and the location note, so a
// new text replaces the one before.
QLabel *TrackRecordPannelViewController::autoPause()
{
    if (!m_autoPause) {
        m_autoPause = new QLabel(view());
        QFont font;
        font.setPixelSize(KitStyle::fontSize(FontRole::Body));
        m_autoPause->setFont(font);
        m_autoPause->setAlignment(Qt::AlignCenter);
        m_autoPause->setStyleSheet(QStringLiteral("color: white; background-color: %1; border-radius: 4px;").arg(Palette::css(PaletteRole::Dimming)));
    }
    return m_autoPause;
}

void TrackRecordPannelViewController::showAutoPauseLabWithString(const QString &text)
{
    QLabel *label = autoPause();
    label->setText(text);
    const int w = QFontMetrics(label->font()).horizontalAdvance(text);
    // Sized to the text with 10 points to spare on either side and centred just below the figures.
    // A text 120 points wide on a 400 point screen gives x = (400 - 120 - 20) / 2 = 130 and a
    // width of 140.
    label->setGeometry(int((screenSize().width() - w - 20) / 2), m_pannelDataView->geometry().bottom() + 1, w + 20, 30);
    label->show();
    // Buttons made after the label would otherwise cover it.
    label->raise();
}

// An empty note means there is nothing to report about the location, and the label is hidden if it
// exists.
void TrackRecordPannelViewController::showLocationStatus()
{
    const QString text = m_logic.locationNote();
    if (!text.isEmpty())
        showAutoPauseLabWithString(text);
    else if (m_autoPause)
        m_autoPause->hide();
}

// Points out that tapping a figure changes it. Nothing is built unless m_logic.takeDataGuide()
// says the hint is due.
void TrackRecordPannelViewController::showGuideView()
{
    if (!m_logic.takeDataGuide())
        return;
    const double W = screenSize().width();
    const double H = screenSize().height();
    auto *guide = new GuideMainView(view());
    guide->setFatherView(view());
    auto *image = new QLabel;
    image->setPixmap(QPixmap::fromImage(Icons::image(IconId::SportCoachMark, 60)));
    image->setScaledContents(true);
    // A fifth of the way down falls on the large first figure: at H = 800 the image covers 160 to
    // 220.
    guide->addShowView(image, QRect(int((W - 60) / 2), int(H / 5), 60, 60));
    auto *label = new QLabel(KRLocalizedString(QStringLiteral("点击切换数据")));
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white;"));
    // Must follow the font and text, because the label's width is used to centre it below.
    label->adjustSize();
    // Starts 70 points under the image's top, which leaves a gap of 10 below its 60 points.
    guide->addShowView(label, QRect(int((W - label->width()) / 2), int(H / 5) + 70, label->width(), label->height()));
    guide->showGuideView();
}
