/*
 * Builds a screen of test buttons that read event tracks from bundled resources, shift their start
 * times and write them to the track and activity stores. Loading, moving and saving all work on
 * m_tracks, so a load has to come first; on an empty list moving and saving do nothing. The
 * simulation runs delete, load, move and save in that order, and refuses while an activity is
 * running. The store cart and map buttons stand apart and do not touch m_tracks.
 */
#include "Outings/Screens/EventDetail/ActivityTestViewController.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Core/Network/StringEncoding.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Map/Kit/View/KRMapView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Services/FileFormats/RouteParser.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Outings/Kit/EventWatch/KROutdoorSevice.h"
#include "Outings/Services/Events/ActivityManager.h"
#include "Controls/Style/Palette.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

using platform::keytext::text;

// The leading ":/" is Qt's path into compiled-in resources; where these are not built in,
// loadResourceTrack returns none for a name.
const QString kResourceFolder = QStringLiteral(":/eventtest/");
// The user the web store test opens the cart of; a setting, so a tester can point it at an
// account of the test server.
const QString kStoreUserIdSetting = QStringLiteral("kEventTestStoreUserId");
// Used while the setting holds no value at all, see storeCartAddress().
constexpr qint64 kDefaultStoreUserId = 100001;

void accuracyButtonStyle(QPushButton *button)
{
    // Without the checkable flag the ":checked" rule of the style sheet would never apply. The
    // buttons share no group, so checking one leaves the others as they are.
    button->setCheckable(true);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; padding: 6px; }"
                                         "QPushButton:checked { background: %2; }").arg(Palette::css(PaletteRole::TextDarkGrey)).arg(Palette::css(PaletteRole::Link)));
}

} // namespace

const QStringList &ActivityTestViewController::allTrackNames()
{
    // Built on the first call and kept, so the returned reference stays valid. kOneTrack is not in
    // this list: loading one track and then all gives four entries when every resource can be
    // read.
    static const QStringList names{QStringLiteral("activity-test-haliluya"), QStringLiteral("activity-test-Challenge"),
                                   QStringLiteral("activity-test-Have Fun")};
    return names;
}

ActivityTestViewController::ActivityTestViewController(QObject *parent)
    : platform::ViewController(parent)
{
    setTitle(text("活动测试"));
}

ActivityTestViewController::~ActivityTestViewController() = default;

void ActivityTestViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    // The load methods are public and need no view, so tracks loaded before the view was built are
    // dropped here.
    m_tracks.clear();
    m_tm = TrackDataManager::manager();

    QWidget *root = view();
    root->setObjectName(QStringLiteral("eventTest"));
    root->setStyleSheet(QStringLiteral("#eventTest { background: white; }"));
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    m_firstField = new QLineEdit(root);
    m_secondField = new QLineEdit(root);
    m_switch = new QCheckBox(text("开关"), root);
    column->addWidget(m_firstField);
    column->addWidget(m_secondField);
    column->addWidget(m_switch);

    auto *accuracy = new QHBoxLayout;
    // The order of the titles is the order in which accuracyButtons() returns the buttons.
    for (const char *title : {"最佳", "10米", "100米", "1公里"}) {
        auto *button = new QPushButton(text(title), root);
        accuracyButtonStyle(button);
        accuracy->addWidget(button);
        m_accuracyButtons.append(button);
    }
    column->addLayout(accuracy);

    auto *actions = new QGridLayout;
    // Title and method stand side by side, so a new test needs one more line here and no further
    // wiring.
    const QList<std::pair<const char *, void (ActivityTestViewController::*)()>> list{
        {"加载一条轨迹", &ActivityTestViewController::loadOneTrack},
        {"加载全部轨迹", &ActivityTestViewController::loadAllTracks},
        {"改为已开始", &ActivityTestViewController::modifyTracksAlreadyStarted},
        {"改为10秒后提醒", &ActivityTestViewController::modifyTrackWillStartIn10Sec},
        {"全部保存", &ActivityTestViewController::saveAll},
        {"全部删除", &ActivityTestViewController::deleteAll},
        {"模拟活动", &ActivityTestViewController::simulateActivity},
        {"商城购物车", &ActivityTestViewController::setAction},
        {"其他测试", &ActivityTestViewController::otherTest},
    };
    int at = 0;
    for (const auto &[title, action] : list) {
        auto *button = new QPushButton(text(title), root);
        // The raw title is the object name, so a button can be found by it whatever text() returns
        // for display.
        button->setObjectName(QString::fromUtf8(title));
        const QPointer<ActivityTestViewController> self(this);
        // The init-capture copies the method pointer because C++17 does not let a lambda capture a
        // structured binding by name.
        connect(button, &QPushButton::clicked, this, [self, action = action] {
            if (self)
                (self.data()->*action)();
        });
        // Fills two columns row by row: the fifth button (at = 4) goes to row 2, column 0, and the
        // ninth (at = 8) to row 4, column 0.
        actions->addWidget(button, at / 2, at % 2);
        ++at;
    }
    column->addLayout(actions);
    column->addStretch(1);
}

// The QPointers turn null when the view's widgets are destroyed, so the list can then hold null
// entries.
QList<QPushButton *> ActivityTestViewController::accuracyButtons() const
{
    QList<QPushButton *> buttons;
    for (const QPointer<QPushButton> &button : m_accuracyButtons)
        buttons.append(button);
    return buttons;
}

// Leaves m_tracks alone. A result needs all of these: a KML that parses and has track information,
// an event file that opens, and an event with a non-zero id.
std::optional<ActivityTestViewController::LoadedTrack> ActivityTestViewController::loadResourceTrack(const QString &name)
{
    const KorvaTrackDataPtr track = RouteParser::loadRouteFromFilePath(kResourceFolder + name + QStringLiteral(".kml"));
    if (!track || !track->trackInfo())
        return std::nullopt;
    QFile file(kResourceFolder + name + QStringLiteral(".event.json"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Malformed JSON gives a null document and so an empty map; it is not reported here but left
    // to the id check that follows.
    const KROutdoorActivityInfoPtr event = KROutdoorActivityInfo::initWithDict(QJsonDocument::fromJson(file.readAll()).toVariant().toMap());
    if (!event || event->activityID == 0)
        return std::nullopt;
    // Ties the two halves together: the track takes its id from the event and carries the encoded
    // event inside its information, so a saved track brings its event along.
    track->trackInfo()->setTrackId(event->trackId);
    track->trackInfo()->setActivityInfo(event->encodeWithCoder());
    return LoadedTrack{track, event};
}

// A resource that cannot be read is skipped without a message. Loading the same name again adds a
// second entry.
void ActivityTestViewController::append(const QString &name)
{
    if (const std::optional<LoadedTrack> loaded = loadResourceTrack(name))
        m_tracks.append(*loaded);
}

void ActivityTestViewController::loadOneTrack() { append(kOneTrack); }

void ActivityTestViewController::loadAllTracks()
{
    for (const QString &name : allTrackNames())
        append(name);
}

// Takes seconds from now, negative for the past: -5 becomes -5000 ms, and 14410 is 4 h and 10 s
// ahead.
void ActivityTestViewController::moveStarts(double fromNow)
{
    // The clock is read once, before the loop, so the loaded events share exactly the same start.
    const QDateTime start = platform::Clock::now().addMSecs(qint64(fromNow * 1000));
    for (const LoadedTrack &loaded : std::as_const(m_tracks)) {
        loaded.event->startTime = start;
        // With a start 5 s in the past the event still runs for 3595 s.
        loaded.event->endTime = start.addSecs(qint64(kTestDuration));
        // The track information holds an encoded copy, not the event itself, so it has to be
        // written again after each change or the track would be saved with the old times.
        loaded.track->trackInfo()->setActivityInfo(loaded.event->encodeWithCoder());
    }
}

void ActivityTestViewController::modifyTracksAlreadyStarted() { moveStarts(-5); }

void ActivityTestViewController::modifyTrackWillStartIn10Sec() { moveStarts(kWillStartLead); }

void ActivityTestViewController::saveAll()
{
    // Covers a save before viewDidLoad() has fetched the manager.
    if (!m_tm)
        m_tm = TrackDataManager::manager();
    for (const LoadedTrack &loaded : std::as_const(m_tracks)) {
        // The track goes first because its storeID is what the event refers to. If the track
        // cannot be saved, the event is still saved, with the address it already had.
        if (m_tm && m_tm->saveTrackData(loaded.track))
            loaded.event->trackStoreIDUrl = QUrl(loaded.track->trackInfo()->storeID());
        ActivityManager::sharedManager().saveOutdoorActivity(loaded.event);
    }
}

// Removes the events the manager knows, not just those loaded here. m_tracks stays filled, so a
// later saveAll() puts the loaded ones back.
void ActivityTestViewController::deleteAll()
{
    ActivityManager &manager = ActivityManager::sharedManager();
    for (const KROutdoorActivityInfoPtr &event : manager.getAllActivities()) {
        // A failed deletion is logged and the loop goes on with the next event.
        if (!manager.deleteOutdoorActivity(event))
            qWarning("an event could not be deleted");
    }
}

void ActivityTestViewController::simulateActivity()
{
    // A running event stops the simulation before anything is deleted; the alert names the first
    // one found.
    const QList<KROutdoorActivityInfoPtr> running = KROutdoorSevice::sharedInstance().getOnGoingActivitys();
    if (!running.isEmpty() && running.first()) {
        UIAlertViewUtility::showAlert(text("提示"),
                                      text("正在参加活动 %1 %2").arg(running.first()->name, running.first()->subGroup));
        return;
    }
    deleteAll();
    loadAllTracks();
    // Has to come between loading and saving, since saveAll() writes the times as they stand. It
    // also moves tracks that were loaded by hand earlier.
    moveStarts(kSimulationLead);
    saveAll();
    UIAlertViewUtility::showAlert(text("提示"), text("所有活动将在5秒后开始"));
}

QString ActivityTestViewController::storeCartAddress()
{
    const QVariant configured = platform::UserDefaults::standardUserDefaults().objectForKey(kStoreUserIdSetting);
    // The default stands in for a missing value alone; a stored value that is not a number reads
    // as 0.
    const qint64 userId = configured.isValid() ? configured.toLongLong() : kDefaultStoreUserId;
    const QString host = QWebViewController::makerWebHost();
    // The encrypted id is URL-encoded last, so its characters cannot break the query. The
    // two-argument arg() fills both places in one pass, so a percent sequence in the encoded id is
    // not taken for a place marker.
    return QStringLiteral("https://%1/store/store_cart.htm?newVersionFlag=1&userId=%2")
        .arg(host, StringEncoding::encodeUrlString(StringEncoding::encryptStringUseDES(QString::number(userId))));
}

// The page is handed to the navigation controller; without one nobody would take it, so it is
// deleted here.
void ActivityTestViewController::setAction()
{
    auto *page = QWebViewController::initWithUrl(storeCartAddress(), false);
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        delete page;
}

void ActivityTestViewController::otherTest()
{
    // Only that a map view can be made and freed here.
    auto map = std::make_unique<KRMapView>();
    map->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}
