/*
 * Drives the map, font, arrow and track line settings screens the way a user would and checks that
 * each choice reaches the stored settings. The fixture shows a screen, taps rows, flips switches
 * and answers alerts; a tap may open a second screen, which is then found on top and cast to its
 * expected type. After a choice the tests compare three things: the stored value, the notes posted
 * for other screens, and what the first screen's table now shows. Screens are also rendered to
 * images at chosen states, so the order of steps determines what those pictures contain.
 */
#include "Settings/Screens/SettingsTestFixture.h"

#include "Controls/Choices/ChoiceViewController.h"
#include "Controls/Forms/NSLineInfo.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Settings/Screens/ArrowSettingViewController.h"
#include "Settings/Screens/MapFontSettingDetailViewController.h"
#include "Settings/Screens/MapFontSettingViewController.h"
#include "Settings/Screens/MapSettingViewController.h"
#include "Settings/Screens/SelectColorPickerViewController.h"
#include "Settings/Screens/SettingLineWidthViewController.h"
#include "Settings/Services/SettingsNotes.h"
#include "Settings/Screens/TrackLineAndColorViewController.h"
#include "support/TestUtilities.h"

#include <QMouseEvent>

using platform::NotificationCenter;
using testing_support::renderToPng;

namespace {

// Counts the posts of one note and keeps their objects.
struct Posts
{
    int count = 0;
    QList<const void *> objects;
    // Counting starts at construction, so a test creates this before the action whose notes it
    // wants to count.
    explicit Posts(const QString &name)
    {
        NotificationCenter::defaultCenter().addObserver(name, nullptr, [this](const platform::Notification &note) {
            ++count;
            objects.append(note.object);
        });
    }
};

// The row must exist, as the item is used unchecked. If its content held another type, QVariant
// would return a default NSLineInfo, and the mismatch would show up as a wrong colour or size.
NSLineInfo lineOf(TrackLineAndColorViewController *screen, int section, int row)
{
    return screen->itemAtIndexPath({section, row})->content.value<NSLineInfo>();
}

} // namespace

TEST_F(SettingsTest, MapSettingsStoreTheCompassAndTheSwitches)
{
    Posts compass(kUpdateCompassTypeNote);
    SettingManager &settings = SettingManager::defaultManager();
    // The choices are numbered 0 to 2, so 3 matches none of them. It is set before the screen is
    // built to see how an unknown stored value is displayed.
    settings.setCompassType(3);
    auto *screen = show(new MapSettingViewController);
    platform::TableView *table = screen->tableView();
    EXPECT_EQ(detailText(table, 1, 1), QString()) << "an unknown compass type has no text";
    renderToPng(*window, QStringLiteral("Settings/MapSettingViewController"));

    tapRow(table, 1, 1);
    auto *choice = dynamic_cast<ChoiceViewController *>(top());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->items().size(), 3);
    tapRow(choice->tableView(), 0, 2);
    EXPECT_EQ(top(), screen) << "the choice closes itself";
    EXPECT_EQ(settings.compassType(), 2);
    // The counter existed before setCompassType(3), so a total of 1 covers that direct call as
    // well as the choice made on screen.
    EXPECT_EQ(compass.count, 1);
    // The text means "no overlay", the label of the third choice.
    EXPECT_EQ(detailText(table, 1, 1), QString::fromUtf8("无叠加"));

    struct Switch { int section; const char *property; bool before; };
    // Each switch is row 0 of its own section. The value is first checked as shown and then, after
    // the flip, read from the settings by property name, which proves that the switch is tied to
    // that property.
    for (const Switch &s : {Switch{2, "enableMapRotate", false}, Switch{3, "fullViewMainMap", true},
                            Switch{4, "downloadInWifiOnly", true}}) {
        EXPECT_EQ(switchAt(table, s.section, 0)->isOn(), s.before) << s.property;
        flip(table, s.section, 0);
        EXPECT_EQ(settings.valueForProperty(QLatin1String(s.property)).toBool(), !s.before) << s.property;
    }
}

// Follows one tile source from the list to its detail screen, then through the manager, the note
// and the catalogue file.
TEST_F(SettingsTest, FontSizeOfATileSourceIsStoredAndAnnounced)
{
    QList<KRMapSourcePtr> changed;
    const platform::ObserverToken token = NotificationCenter::defaultCenter().observe<MapfontsizeDidChangedNote>(
        [&](const MapfontsizeDidChangedNote &note) { changed.append(note.source); });
    auto *list = show(new MapFontSettingViewController);
    const QList<KRMapSourcePtr> sources = list->mapSources();
    ASSERT_FALSE(sources.isEmpty()) << "the online sources are offered";
    for (const KRMapSourcePtr &source : sources)
        EXPECT_FALSE(source->tileUrlTemplate().isEmpty()) << source->uuid().toStdString();
    renderToPng(*window, QStringLiteral("Settings/MapFontSettingViewController"));

    const KRMapSourcePtr source = sources.first();
    // 300 is none of the three sizes the screen writes, so it tests how an in-between value is
    // displayed. It must be set before the tap, which builds the detail screen from it.
    source->setTileSize(300);
    tapRow(list->tableView(), 0, 0);
    auto *detail = dynamic_cast<MapFontSettingDetailViewController *>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->segmentedControl()->selectedSegmentIndex(), 1) << "300 reads as medium";
    renderToPng(*window, QStringLiteral("Settings/MapFontSettingDetailViewController"));

    struct Case { int segment; qint64 size; };
    // The first case picks the segment already selected, and the size must still move from 300 to
    // 512 with a note. The last case ends on 256, the value looked for in the file below.
    for (const Case &c : {Case{1, 512}, Case{2, 1024}, Case{0, 256}}) {
        detail->sizeChanged(c.segment);
        EXPECT_EQ(KRMapSourceManager::defaultManager().getMapSourceWithId(source->uuid())->tileSize(), c.size);
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_EQ(changed.last(), source);
    }
    EXPECT_EQ(changed.size(), 3);
    // The callback refers to the local list, so it is removed once the three notes are counted.
    NotificationCenter::defaultCenter().removeObserver(token);
    // Stored: a manager reading the catalogue again finds the last choice.
    KRMapSourceManager reread(KRMapSourceManager::catalogueFilePath());
    EXPECT_EQ(reread.getMapSourceWithId(source->uuid())->tileSize(), 256);

    struct Size { qint64 tile; int segment; };
    // The values sit on the edges of the ranges: 256 is small, 257 to 1023 medium, and 1024 and
    // above large.
    for (const Size &s : {Size{256, 0}, Size{257, 1}, Size{1023, 1}, Size{1024, 2}, Size{4096, 2}})
        EXPECT_EQ(MapFontSettingDetailViewController::segmentForTileSize(s.tile), s.segment) << s.tile;
}

// The second row of section 1 exists just while moving mode is on, so the mode has to be set
// before that row can be tapped.
TEST_F(SettingsTest, ArrowScreenFollowsTheMovingModeAndStoresTheChosenArrows)
{
    SettingManager &settings = SettingManager::defaultManager();
    auto *screen = show(new ArrowSettingViewController);
    platform::TableView *table = screen->tableView();
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    settings.setIsmovingMode(true); // from another screen
    // Pending events run first, so the row count is read after any queued update of the table.
    QApplication::processEvents();
    EXPECT_EQ(table->numberOfRowsInSection(1), 2) << "the moving arrow row shows with the mode";
    renderToPng(*window, QStringLiteral("Settings/ArrowSettingViewController"));

    tapRow(table, 1, 1);
    auto *choice = dynamic_cast<ChoiceViewController *>(top());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->imageItems().size(), 3);
    tapRow(choice->tableView(), 0, 2);
    EXPECT_EQ(settings.movingArrowType(), 2);
    // The moving arrow and the default arrow are separate settings; choosing one must leave the
    // other at 0.
    EXPECT_EQ(settings.defaultArrowType(), 0);

    flip(table, 1, 0);
    EXPECT_FALSE(settings.ismovingMode());
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    EXPECT_TRUE(ArrowSettingViewController::arrowImage(false, 3).isNull());
}

// Runs as one sequence on one screen: later steps rely on the width and colours stored by earlier
// ones, and the redraw count adds up from the start.
TEST_F(SettingsTest, TrackLineWidthsAndColoursAreStoredAsTheMapsReadThem)
{
    Posts redraw(kTrackDisplaySettingDidChangedNote);
    SettingManager &settings = SettingManager::defaultManager();
    auto *screen = show(new TrackLineAndColorViewController);
    platform::TableView *table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 13) << "three line colours and ten for loaded tracks";
    EXPECT_EQ(lineOf(screen, 0, 1).colorHex, QStringLiteral("0x5")) << "the other-tracks preview colour";
    renderToPng(*window, QStringLiteral("Settings/TrackLineAndColorViewController"));

    // The other-tracks width also becomes the width of new track lines.
    tapRow(table, 0, 1);
    auto *width = dynamic_cast<SettingLineWidthViewController *>(top());
    ASSERT_NE(width, nullptr);
    width->setSliderValue(40);
    EXPECT_EQ(width->sliderValue(), 10.0f) << "never above 10";
    width->setSliderValue(0.2f);
    EXPECT_EQ(width->sliderValue(), 1.0f) << "never below 1";
    // 6.5 lies inside the 1 to 10 range and is exact in binary, so the float setting and the wider
    // types below can be compared for equality.
    width->setSliderValue(6.5f);
    renderToPng(*window, QStringLiteral("Settings/SettingLineWidthViewController"));
    width->done();
    QApplication::processEvents();
    EXPECT_EQ(settings.otherTrackLineWidth(), 6.5f);
    // New lines take their width from this shared default, which has to change together with the
    // setting.
    EXPECT_EQ(TrackPolyline::defaultPolylineStrokeWidth(), 6.5);
    // The height of the preview is the line width; its length stays 100.
    EXPECT_EQ(lineOf(screen, 0, 1).lineSize, QSizeF(100, 6.5));
    // Three slider values were set, but there is a single note in total, after done().
    EXPECT_EQ(redraw.count, 1);

    // Done without touching the picker writes the starting colour back.
    tapRow(table, 1, 1);
    auto *picker = dynamic_cast<SelectColorPickerViewController *>(top());
    ASSERT_NE(picker, nullptr);
    picker->done();
    QApplication::processEvents();
    EXPECT_EQ(settings.recordTrackLineColorHex(), QStringLiteral("0xffa810e8"));
    // The second note shows that done() announces a colour even when it equals the old one.
    EXPECT_EQ(redraw.count, 2);

    // A picked navigation colour is stored in the defaults' form and recolours the width row.
    tapRow(table, 1, 0);
    picker = dynamic_cast<SelectColorPickerViewController *>(top());
    ASSERT_NE(picker, nullptr);
    // Red at the strip's left end, then the square's most saturated and brightest corner.
    HuePickerView *hues = picker->huePickerView();
    const QPointF onRed(0, hues->height() / 2.0);
    // The event carries both the local and the global point. sendEvent delivers it at once, so it
    // can live on the stack.
    QMouseEvent press(QEvent::MouseButtonPress, onRed, hues->mapToGlobal(onRed), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(hues, &press);
    EXPECT_DOUBLE_EQ(hues->hue(), 0.0) << "the strip's marker is where the user tapped";
    // The hue comes first because the square's colours depend on it. Its top right corner is full
    // saturation and full brightness, which at hue 0 gives pure red.
    picker->colorPickerView()->pickAt(QPointF(picker->colorPickerView()->width(), 0));
    // Comparing rgb() values avoids QColor's own equality, which also looks at the colour model
    // and could tell an HSV red from an RGB one.
    EXPECT_EQ(picker->colorPickerView()->color().rgb(), QColor(Qt::red).rgb());
    renderToPng(*window, QStringLiteral("Settings/SelectColorPickerViewController"));
    picker->done();
    QApplication::processEvents();
    // Two digits each for alpha, red, green and blue follow the 0x, so opaque red becomes
    // 0xffff0000.
    EXPECT_EQ(settings.naviTrackLineColorHex(), QStringLiteral("0xffff0000"));
    EXPECT_EQ(lineOf(screen, 0, 0).colorHex, QStringLiteral("0xffff0000"));

    // A loaded-track colour row writes its entry of the list.
    screen->setTrackColorAtIndexPath({1, 4}, QStringLiteral("0xff123456"));
    EXPECT_EQ(settings.loadTrackLineColorHexs().value(1), QStringLiteral("0xff123456"));
    EXPECT_EQ(settings.loadTrackLineColorHexs().size(), 10);

    // "取消" keeps everything; "确定" restores the defaults.
    screen->restoreDefaults();
    // Answer 0 is the cancel button and 1 the confirm button. Cancelling comes first, while the
    // changed width of 6.5 is still there to be kept.
    answerAlert(0);
    EXPECT_EQ(settings.otherTrackLineWidth(), 6.5f);
    screen->restoreDefaults();
    answerAlert(1);
    EXPECT_EQ(settings.naviTrackLineWidth(), 5.0f);
    EXPECT_EQ(settings.otherTrackLineWidth(), 4.0f);
    EXPECT_EQ(settings.naviTrackLineColorHex(), QStringLiteral("0xff55ba5c"));
    EXPECT_EQ(lineOf(screen, 0, 1).lineSize, QSizeF(100, 4)) << "the rows are rebuilt";
    // Entry 1 was overwritten with 0xff123456 above, so this shows that the list of loaded-track
    // colours is reset too.
    EXPECT_EQ(settings.loadTrackLineColorHexs().value(1), QStringLiteral("0xff480000"));
}
