/*
 * Runs the widget's panel: a start button while nothing is recorded, and a live view of compass,
 * figures and action row while something is. A repeating timer, alive from viewWillAppear() to
 * viewDidDisappear(), calls refreshTodayExtensionData(), which picks the face and updates the live
 * parts. Taps and buttons change nothing here; each becomes a command URL given to the opener. The
 * subviews exist only after viewDidLoad(), so layout and refresh return early before that.
 */
#include "TodayWidget/TodayViewController.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Timer.h"
#include "TodayWidget/Shared/TodayDataHelper.h"
#include "TodayWidget/Shared/TodayDataKeys.h"
#include "TodayWidget/TodayDataInfoView.h"
#include "TodayWidget/TodayDirectionView.h"
#include "TodayWidget/TodayRecordActionView.h"
#include "TodayWidget/TodayWidgetLook.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPushButton>

namespace {
constexpr int kDirectionWidth = 80;
constexpr int kActionHeight = 44;
constexpr int kRule = 1;
const QSize kStartButtonSize(100, 44);
} // namespace

// The root view: it lays the panel out on every resize, and a click that no button took is
// the tap on the widget that opens the application.
class TodayRootView : public QWidget
{
public:
    explicit TodayRootView(TodayViewController *controller)
        : m_controller(controller)
    {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, todaylook::colours().background);
        setPalette(palette);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The guarded pointer turns null when the controller is destroyed, so a view that outlives
        // it can still be resized and clicked.
        if (m_controller)
            m_controller->layoutSubViews();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the view does not count, so a press can be cancelled by dragging away.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_controller)
            m_controller->handleTapGesture();
        QWidget::mouseReleaseEvent(event);
    }
    // Accepted, so the press does not travel on to a parent widget.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    QPointer<TodayViewController> m_controller;
};

TodayViewController::TodayViewController(UrlOpener opener, QObject *parent)
    : ViewController(parent)
    , m_opener(std::move(opener))
{
}

TodayViewController::~TodayViewController()
{
    // Null after viewDidDisappear(), where delete does nothing; otherwise the controller still
    // owns the timer.
    delete m_dataDisplayLink;
}

void TodayViewController::loadView()
{
    setView(new TodayRootView(this));
}

void TodayViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_preferredContentSize = QSize(0, kHeight);
    setupSubViews();
}

void TodayViewController::setupSubViews()
{
    QWidget *root = view();
    const todaylook::Colours &look = todaylook::colours();

    auto *start = new QPushButton(KRLocalizedString(QStringLiteral("开始记录")), root);
    start->setObjectName(QStringLiteral("startButton"));
    start->setFont(todaylook::systemFont(15));
    start->setCursor(Qt::PointingHandCursor);
    // The radius of 22 is half the button's height of 44, which makes the ends half circles. The
    // pressed colour is written as rgba() because QColor::name() leaves out the alpha by default.
    start->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 2px solid %2; border-radius: 22px; }"
                                        "QPushButton:pressed { background: %3; }")
                             .arg(look.text.name(), look.buttonBorder.name(),
                                  QStringLiteral("rgba(%1, %2, %3, %4)")
                                      .arg(look.buttonPressed.red())
                                      .arg(look.buttonPressed.green())
                                      .arg(look.buttonPressed.blue())
                                      .arg(look.buttonPressed.alpha())));
    // Created before the panel, so the panel is stacked above it wherever both are visible.
    m_startButton = start;

    // Clicks on the panel's labels fall through to the root view's tap.
    m_todayInfoView = new QWidget(root);
    m_directionView = new TodayDirectionView(m_todayInfoView);
    auto rule = [this, &look] {
        auto *line = new QWidget(m_todayInfoView);
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, look.rule);
        line->setPalette(palette);
        return line;
    };
    m_verticalRule = rule();
    m_recordActionView = new TodayRecordActionView(m_todayInfoView);
    m_horizontalRule = rule();
    m_dataInfoView = new TodayDataInfoView(m_todayInfoView);

    connect(m_startButton, &QAbstractButton::clicked, this, &TodayViewController::startRecordButtonDidPressed);
    connect(m_recordActionView->addMarkButton(), &QAbstractButton::clicked, this,
            &TodayViewController::markPointButtonDidPressed);
    connect(m_recordActionView->pauseButton(), &QAbstractButton::clicked, this,
            &TodayViewController::pauseButtonDidPressed);
    // Both faces stay visible until the first tick decides.
    layoutSubViews();
}

void TodayViewController::layoutSubViews()
{
    // The root view can be resized before setupSubViews() has run. The start button is made before
    // this panel, so the one check covers both.
    if (!m_todayInfoView)
        return;
    const QRect bounds = view()->rect();
    // QRect::center() rounds down for even sizes, which the + 1 makes up for: a width of 320 has
    // its centre at 159, so the button starts at 110 and leaves 110 on either side.
    m_startButton->setGeometry(QRect(QPoint(bounds.center().x() - kStartButtonSize.width() / 2 + 1,
                                            bounds.center().y() - kStartButtonSize.height() / 2 + 1),
                                     kStartButtonSize));
    m_todayInfoView->setGeometry(bounds);
    const int w = bounds.width();
    const int h = bounds.height();
    m_directionView->setGeometry(0, 0, kDirectionWidth, h);
    m_verticalRule->setGeometry(kDirectionWidth, 0, kRule, h);
    const int left = kDirectionWidth + kRule;
    // A root narrower than the compass column gives the right-hand parts a width of 0 instead of a
    // negative one.
    const int right = std::max(left, w);
    m_recordActionView->setGeometry(left, h - kActionHeight, right - left, kActionHeight);
    m_horizontalRule->setGeometry(left, h - kActionHeight - kRule, right - left, kRule);
    // Takes what the row and the rule leave: at a height of 110 the row starts at 66, the rule
    // lies at 65 and the figures get 0 to 65.
    m_dataInfoView->setGeometry(left, 0, right - left, std::max(0, h - kActionHeight - kRule));
}

platform::Timer *TodayViewController::dataDisplayLink()
{
    if (!m_dataDisplayLink) {
        // Made paused: viewWillAppear starts it. Common mode, so it keeps firing while the
        // host scrolls.
        m_dataDisplayLink = new platform::Timer;
    }
    return m_dataDisplayLink;
}

bool TodayViewController::isDisplayLinkRunning() const
{
    return m_dataDisplayLink && m_dataDisplayLink->isValid();
}

void TodayViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Sets the tick counter anew, so an appearance does not carry on from the count at which the
    // last one stopped.
    m_dataRefreshRate = kForceRebuild;
    platform::Timer *link = dataDisplayLink();
    // A second appearance without a disappearance between them keeps the running timer instead of
    // starting it again.
    if (!link->isValid()) {
        // The callback holds a guarded pointer rather than this, so a call after the controller's
        // end does nothing.
        QPointer<TodayViewController> self(this);
        link->start(1.0 / kTicksPerSecond, true, [self] {
            if (self)
                self->refreshTodayExtensionData();
        }, platform::RunLoopMode::Common);
    }
}

void TodayViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // No tick while off screen; the next appearance makes a fresh link.
    if (m_dataDisplayLink) {
        m_dataDisplayLink->invalidate();
        delete m_dataDisplayLink;
        // Cleared so that isDisplayLinkRunning() and the destructor do not touch the deleted
        // timer, and dataDisplayLink() makes a new one.
        m_dataDisplayLink = nullptr;
    }
}

void TodayViewController::didReceiveMemoryWarning()
{
    ViewController::didReceiveMemoryWarning();
}

void TodayViewController::widgetPerformUpdateWithCompletionHandler(const std::function<void(int)> &completion)
{
    m_dataRefreshRate = kForceRebuild;
    // Runs to its end before the completion is called, so the labels are already updated when the
    // host hears of it. The result is the same whether or not a recording is live.
    refreshTodayExtensionData();
    if (completion)
        completion(kUpdateResultNewData);
}

// Works at two speeds: the compass follows every tick of a live recording, while figures and
// action row wait for the counter. After a rebuild sets it to 0, the next one comes on live tick
// number kRebuildTick.
void TodayViewController::refreshTodayExtensionData()
{
    if (!m_todayInfoView)
        return;
    const bool live = TodayDataHelper::isRecording();
    // The two faces exclude each other from the first refresh on, and nothing in the hidden panel
    // is updated.
    m_startButton->setVisible(!live);
    m_todayInfoView->setVisible(live);
    if (!live)
        return;
    m_directionView->setDirectionAngle(TodayDataHelper::lastHeading());
    if (++m_dataRefreshRate < kRebuildTick)
        return;
    m_dataRefreshRate = 0;
    m_dataInfoView->reloadData();
    m_recordActionView->reloadData();
}

void TodayViewController::openAppWithAction(const QString &action)
{
    // The outcome is not ours to know: the application answers by coming forward.
    if (m_opener)
        m_opener(QUrl(todaydata::commandUrlText(action)));
}

void TodayViewController::handleTapGesture()
{
    openAppWithAction(todaydata::kActionOpenApp);
}

// Only sends the command. The panel replaces the button when a later refresh finds the recording
// live.
void TodayViewController::startRecordButtonDidPressed()
{
    openAppWithAction(todaydata::kActionStartRecord);
}

void TodayViewController::pauseButtonDidPressed()
{
    // The status now, not the live test: a paused recording resumes.
    openAppWithAction(TodayDataHelper::trackRecordingStatus() == TodayDataHelper::Recording
                          ? todaydata::kActionPauseRecord
                          : todaydata::kActionResumeRecord);
}

void TodayViewController::markPointButtonDidPressed()
{
    openAppWithAction(todaydata::kActionAddMark);
}
