/*
 * Draws a dark rounded strip of three columns and fills it with either recording or navigation
 * figures. Two child panels lie in the same place; the mode setters store their flag, and
 * updateLayout then picks the panel, the height and the refresh to run. From then on the heartbeat
 * calls both refresh methods, and each returns at once unless its own mode is on. Taps go to the
 * delegate.
 */
#include "Map/Screens/MainMap/MovingStatusView.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Controls/Icons/Icons.h"
#include "Map/Screens/MainMap/RecordingDataItems.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Tracks/Services/Recording/SportTypeLocalSelHelper.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Map/Screens/MapStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Returns HTML, so a label showing the result has to be in rich text mode, as initialSetup
// arranges for the three recording values.
QString valueAndUnit(const QString &value, const QString &unit)
{
    return AttributedStringUtility::formatedStringFromValueString(value, unit, KitStyle::font(FontRole::Body), KitStyle::font(FontRole::Tiny),
                                                                  Qt::white, Qt::white)
        .toHtml();
}

} // namespace

// A width of 210 gives three columns of 70, which the fixed label offsets and the dividers at 70
// and 140 rely on. The height of 100 lasts only until the first updateLayout.
MovingStatusView::MovingStatusView(QWidget *parent)
    : MovingStatusView(QRect(0, 0, 210, 100), parent)
{
}

MovingStatusView::MovingStatusView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    // Must come before initialSetup, which places the children from width() and height(). The
    // widget is not shown yet, so Qt holds back the resize event until the button that resizeEvent
    // moves exists.
    setGeometry(frame);
    initialSetup();
    m_observers.observeForNotification(kHeartBeatNote, nullptr,
                                       [this](const void *) { refreshMovingStatusView(); });
}

void MovingStatusView::initialSetup()
{
    setAttribute(Qt::WA_TranslucentBackground);
    const int w = width();
    const int h = height();
    auto *tap = new platform::TapGestureRecognizer(this);
    tap->setAction([this](platform::GestureRecognizer &) { tapGestureHandler(); });

    m_trackRecordDetailOpen = new QPushButton(this);
    m_trackRecordDetailOpen->setGeometry((w - 60) / 2, h - 30, 60, 30);
    m_trackRecordDetailOpen->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::ChevronDown, 30))));
    m_trackRecordDetailOpen->setIconSize(QSize(30, 30));
    m_trackRecordDetailOpen->setFlat(true);
    m_trackRecordDetailOpen->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    // Disabled, it is a mere indicator and emits no click; the tap recognizer on the whole view
    // does the reacting.
    m_trackRecordDetailOpen->setEnabled(false);

    m_recordingInfoView = new QWidget(this);
    // The panel's inset of 5 centres its 60 wide labels in the columns: the second spans 75 to 135
    // in the view, midway between the dividers at 70 and 140.
    m_recordingInfoView->setGeometry(5, 5, w - 10, 50);
    m_recordingInfoView->hide();
    const KitText::LabelStyle white{.font = KitStyle::font(FontRole::Tiny),
                                    .color = Qt::white,
                                    .colouring = KitText::Colouring::ClearStyleSheet,
                                    .alignment = Qt::AlignCenter};
    m_totalTimeValueLabel = KitText::makeLabel(m_recordingInfoView, QRect(0, 5, 60, 23), white);
    m_leftLab = KitText::makeLabel(m_recordingInfoView, QRect(0, 23, 60, 22), white, KRLocalizedString(QStringLiteral("运动耗时")));
    m_totalDistanceValueLabel = KitText::makeLabel(m_recordingInfoView, QRect(70, 5, 60, 23), white);
    m_totalDistanceTitleLabel = KitText::makeLabel(m_recordingInfoView, QRect(70, 23, 60, 22), white, KRLocalizedString(QStringLiteral("里程")));
    m_currentSppedValueLabel = KitText::makeLabel(m_recordingInfoView, QRect(140, 5, 60, 23), white);
    m_currentSppedValueTitle = KitText::makeLabel(m_recordingInfoView, QRect(140, 23, 60, 22), white, KRLocalizedString(QStringLiteral("海拔")));
    // The recording figures are value and unit runs in two sizes.
    for (QLabel *label : {m_totalTimeValueLabel, m_totalDistanceValueLabel, m_currentSppedValueLabel})
        label->setTextFormat(Qt::RichText);
    setRecordingAttribute();

    m_navInfoView = new QWidget(this);
    m_navInfoView->setGeometry(5, 5, w - 10, 50);
    m_navInfoView->hide();
    KitText::LabelStyle whiteValue = white;
    whiteValue.font = KitStyle::font(QStringLiteral("AvenirNextCondensed-DemiBold"), FontRole::Title, QFont::Bold);
    KitText::LabelStyle whiteTitle = white;
    whiteTitle.font = KitStyle::font(FontRole::Badge);
    // The -5 cancels the panel's inset, so this label is centred on x = 35 of the view, the middle
    // of the first column, and the next one spans 70 to 140.
    m_timeLeftValueLabel = KitText::makeLabel(m_navInfoView, QRect(-5, 0, 70, 23), whiteValue, QStringLiteral("00:00"));
    m_timeLeftTitleLabel = KitText::makeLabel(m_navInfoView, QRect(-5, 23, 70, 22), whiteTitle, KRLocalizedString(QStringLiteral("预计到达")));
    m_timeLeftTitleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_distanceLeftValueLabel = KitText::makeLabel(m_navInfoView, QRect(65, 0, 70, 23), whiteValue, QStringLiteral("0m"));
    m_distanceLeftTitleLabel = KitText::makeLabel(m_navInfoView, QRect(65, 23, 70, 22), whiteTitle, KRLocalizedString(QStringLiteral("距离")));
    m_stopNavButton = new QPushButton(KRLocalizedString(QStringLiteral("结束\n导航")), m_navInfoView);
    m_stopNavButton->setGeometry(140, 0, 60, 50);
    m_stopNavButton->setFont(KitStyle::font(FontRole::Body));
    m_stopNavButton->setFlat(true);
    m_stopNavButton->setStyleSheet(QStringLiteral("border: none; background: transparent; color: %1;")
                                       .arg(MapStyle::movingText().name()));

    // The navigation figures tick with the heartbeat too.
    m_navigationObservers.observeForNotification(kHeartBeatNote, nullptr,
                                                 [this](const void *) { refreshData(); });
}

// Zero figures to start with. They stay in place for as long as refreshMovingStatusView finds no
// usable list of figures.
void MovingStatusView::setRecordingAttribute()
{
    m_totalTimeValueLabel->setText(valueAndUnit(QStringLiteral("00:00"), QStringLiteral(":00")));
    m_totalDistanceValueLabel->setText(valueAndUnit(QStringLiteral("0"), QStringLiteral("km")));
    m_currentSppedValueLabel->setText(valueAndUnit(QStringLiteral("0"), QStringLiteral("m")));
}

// The corners outside the rounded shape are left unpainted, so with the translucent background
// attribute they show what lies behind. The dividers have fixed positions and do not follow a
// different width.
void MovingStatusView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(shape, Palette::color(PaletteRole::Dimming));
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(QPointF(70, 5), QPointF(70, 45));
    p.drawLine(QPointF(140, 5), QPointF(140, 45));
}

// Also runs when updateLayout changes the height: at 210 by 70 the button moves to (75, 40) and
// ends exactly at the bottom edge.
void MovingStatusView::resizeEvent(QResizeEvent *)
{
    // The pull-down indicator keeps to the bottom centre.
    m_trackRecordDetailOpen->move((width() - 60) / 2, height() - 30);
}

void MovingStatusView::setIsNavigating(bool navigating)
{
    m_isNavigating = navigating;
    updateLayout();
}

void MovingStatusView::setIsRecording(bool recording)
{
    m_isRecording = recording;
    updateLayout();
}

// Navigation wins when both flags are set: its panel shows, while the recording flag still brings
// the indicator and the taller strip. With neither flag the recording panel shows. Both panels
// start hidden, so no figures appear until one of the setters has run.
void MovingStatusView::updateLayout()
{
    m_navInfoView->setVisible(m_isNavigating);
    m_recordingInfoView->setVisible(!m_isNavigating);
    m_trackRecordDetailOpen->setVisible(m_isRecording);
    resize(width(), m_isRecording ? 70 : 60);
    // Fills the panel now instead of leaving old figures until the next heartbeat. The flag is
    // already stored, so the chosen refresh does not return early.
    if (m_isNavigating)
        refreshData();
    else
        refreshMovingStatusView();
}

QString MovingStatusView::mileageWith(qint64 metres)
{
    return RecordingDataItems::mileageWith(metres);
}

// Turns a figure kind into the two texts of a column, the value with its unit as HTML and the
// title as plain text. When value and unit are both empty the text is empty as well, not markup
// around nothing. refreshMovingStatusView reads the map by these same two keys.
QVariantMap MovingStatusView::getDataWithflagStr(int kind)
{
    const RecordingDataItem item = RecordingDataItems::itemOfKind(kind, TrackRecordingManager::sharedManager());
    return {{QStringLiteral("valueTitleStr"), item.value.isEmpty() && item.unit.isEmpty() ? QString() : valueAndUnit(item.value, item.unit)},
            {QStringLiteral("utiTitleAttributeStr"), item.title}};
}

void MovingStatusView::refreshMovingStatusView()
{
    if (m_isNavigating)
        return;
    const std::optional<QVariantList> list = SportTypeLocalSelHelper::sportTypeArray();
    // Exactly three columns exist: a missing or shorter list leaves the labels as they were, and
    // entries after the third are ignored.
    if (!list || list->size() < 3)
        return;
    const QList<QLabel *> values = valueLabels();
    const QList<QLabel *> titles = titleLabels();
    for (int i = 0; i < 3; ++i) {
        // Entry i of the list is the kind shown in column i, so its order sets the order on
        // screen, and the titles given in initialSetup are replaced here.
        const QVariantMap figure = getDataWithflagStr(list->at(i).toInt());
        values[i]->setText(figure.value(QStringLiteral("valueTitleStr")).toString());
        titles[i]->setText(figure.value(QStringLiteral("utiTitleAttributeStr")).toString());
    }
}

void MovingStatusView::refreshData()
{
    if (!m_isNavigating)
        return;
    NavigationManager &navigation = NavigationManager::sharedManager();
    m_distanceLeftValueLabel->setText(StringUtility::formatedStringFromDistance(navigation.estimatedDistance()));
    const double seconds = navigation.estimatedTime();
    // A negative time shows as dashes. Otherwise the label gives the time of arrival, not the time
    // left: at 14:50 with 900 seconds to go it reads 15:05. Only hours and minutes appear, so an
    // arrival after midnight carries no hint of the next day.
    m_timeLeftValueLabel->setText(seconds < 0 ? QStringLiteral("--:--")
                                              : platform::Clock::now()
                                                    .addMSecs(qint64(seconds * 1000))
                                                    .toLocalTime()
                                                    .toString(QStringLiteral("HH:mm")));
}

void MovingStatusView::tapGestureHandler()
{
    // Without a delegate a tap has no effect.
    if (m_delegate)
        m_delegate->movingStatusViewDidTapped(this);
}
