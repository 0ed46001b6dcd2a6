/*
 * Feeds step pieces, a bike ride, taps and recorder states into the sport header, its pages and
 * the step ring, and checks the texts, figures and geometry that come out. Stored data reaches the
 * pages when the header is given an offset, which sets up the chosen day and its neighbours; steps
 * counted live by the step engine then go to today's page and to the progress ring. Which value a
 * page puts first comes from taps on the dial or from the shared SportControlState. The engine,
 * the recorder link, the tap counter and the clock are shared too, so what one test leaves in them
 * can reach the next.
 */
#include "Sport/Screens/Views/QXSportTableHeaderView.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Text/AttributedText.h"
#include "Controls/Overlays/GuideMainView.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/QXStepEngine.h"
#include "Sport/Services/SportControlState.h"
#include "Sport/Services/SportRecorderLink.h"
#include "Sport/Kit/Views/QXCircularProgressBar.h"
#include "Sport/Screens/Views/QXDialView.h"
#include "Sport/Kit/Views/QXSportActivity.h"
#include "Sport/Kit/Views/QXSportButton.h"
#include "Sport/Screens/Views/QXSportTableHeaderCell.h"
#include "Sport/Services/SportTestSupport.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Core/Files/LocalFileManager.h"
#include "support/CategoryLog.h"
#include "support/TestUtilities.h"

#include <QDir>
#include <QFile>

#include <QLabel>

using platform::Clock;
using sport_test::at;
using sport_test::piece;

namespace {

class SportHeaderTest : public SportTest
{
protected:
    void SetUp() override
    {
        SportTest::SetUp();
        // With animations off, a change is complete when the call returns and the tests can read
        // end states. The switch is not tied to this fixture, so TearDown has to turn it on again.
        platform::Animation::setEnabled(false);
        Clock::setNow(at("2016-03-05 20:00"));
        // The tap counter belongs to the class and not to a page. Starting it anew makes the first
        // tap land on a known value.
        QXSportTableHeaderCell::resetTapCounter();
    }
    void TearDown() override
    {
        platform::Animation::setEnabled(true);
        SportTest::TearDown();
    }
    // The title puts the value on its first line, so the text is cut at the line break. A button
    // without a title gives an empty string.
    static QString valueText(QXSportTableHeaderCell &cell, int button)
    {
        const auto title = cell.buttonsArray().at(button)->attributedTitleForState(KRButton::Normal);
        return title ? title->string().section(u'\n', 0, 0) : QString();
    }
    // A day of fixture steps and a bike ride of the same day.
    static void storeDay()
    {
        // 4 March gets 4000 steps and 5 March 3000 + 2000 = 5000, so the two days can be told
        // apart by their counts.
        EXPECT_TRUE(QXStepDataManager::manager()->saveMoreStepObjects({piece("2016-03-04 20:00", "2016-03-04 20:30", 4000),
                                                           piece("2016-03-05 08:00", "2016-03-05 08:30", 3000),
                                                           piece("2016-03-05 17:00", "2016-03-05 17:40", 2000)}));
        auto ride = KorvaTrackInfo::create();
        ride->setTrackName(QStringLiteral("ride"));
        ride->setStoreMark(KorvaTrackInfo::StoreMarkSport);
        ride->setStartTime(at("2016-03-05 06:00"));
        ride->setEndTime(at("2016-03-05 07:00"));
        ride->setSportType(2);
        ride->setTotalMileage(10000);
        ride->setCaloriesExhausted(250);
        EXPECT_TRUE(TrackDataManager::manager()->saveTrackRecord(ride));
    }
};

TEST_F(SportHeaderTest, PageValuesDialAndLabels)
{
    struct Case
    {
        int unit;
        quint64 steps;
        double metres, kcal;
        const char *stepText, *mileText, *kcalText;
        double dialMax; // steps selected
    };
    // The rows lie around the limits of the short forms: 99999 is written out, while 123456 steps
    // become 123k and 150000 kcal become 15w. Distance has two decimals at 8.50 km and none at 123
    // km. The dial ends at 7000 steps times 1, 7 and 30, so a month counts as 30 days here.
    const Case cases[] = {
        {2, 99999, 8500, 150000, "99999", "8.50", "15w", 7000},
        {0, 123456, 123000, 99999, "123k", "123", "99999", 49000},
        {3, 0, 0, 0, "0", "0.00", "0", 210000},
    };
    for (const Case &c : cases) {
        QXSportTableHeaderCell cell;
        cell.setUnit(c.unit);
        cell.setStepCount(c.steps);
        cell.setDistences(c.metres);
        cell.setCalories(c.kcal);
        // The setters take the raw figures; the texts are read after this call, which carries the
        // figures into them.
        cell.reloadSubViewContent();
        EXPECT_EQ(valueText(cell, QXSportTableHeaderCell::Steps), QString::fromUtf8(c.stepText));
        EXPECT_EQ(valueText(cell, QXSportTableHeaderCell::Distance), QString::fromUtf8(c.mileText));
        EXPECT_EQ(valueText(cell, QXSportTableHeaderCell::Calories), QString::fromUtf8(c.kcalText));
        EXPECT_EQ(cell.selectedValue(), QXSportTableHeaderCell::Steps) << "a new page shows steps";
        EXPECT_EQ(cell.dialView()->maxValue(), c.dialMax) << "the daily target times the period's days";
        // The tip is rich text with its icon embedded as image data, so the test looks at how it
        // starts and for the sign, not at the picture.
        const QString tip = cell.tipsLabel()->text();
        EXPECT_TRUE(tip.startsWith(QStringLiteral("<img src=\"data:image/png;base64,")) && tip.contains(u'≈'))
            << "the comparison follows the kind's icon: " << tip.right(40).toStdString();
    }

    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("9000"), QStringLiteral("targetStep"));
    QXSportTableHeaderCell cell;
    cell.setUnit(2);
    // The unit decides how the dates are written: 2 as a day, 3 as year and month, 0 as first and
    // last day. The same dates therefore give another label once the unit has changed.
    cell.setDates({at("2016-03-01 00:00"), at("2016-03-01 23:59:59")});
    cell.setStepCount(4500);
    cell.reloadSubViewContent();
    EXPECT_EQ(cell.dateLabel()->text(), QStringLiteral("03月01日"));
    EXPECT_EQ(cell.targetLabel()->text(), QStringLiteral("目标 9000 步"));
    EXPECT_EQ(cell.dialView()->value(), 4500);
    cell.setUnit(3);
    cell.reloadSubViewContent();
    EXPECT_EQ(cell.dateLabel()->text(), QStringLiteral("2016年03月"));
    cell.setUnit(0);
    cell.setDates({at("2016-02-28 00:00"), at("2016-03-05 23:59:59")});
    cell.reloadSubViewContent();
    EXPECT_EQ(cell.dateLabel()->text(), QStringLiteral("02月28日--03月05日"));
}

TEST_F(SportHeaderTest, TapsOnTheDialAndTheTrendScreensChoiceSelectTheValue)
{
    QXSportTableHeaderCell first, second;
    // Sized first, so that the dial has its place and its centre can be worked out.
    first.resize(375, 420);
    const QPointF dial = QRectF(first.dialView()->geometry()).center();
    // The first tap lands on steps, which a new page already shows, because the counter starts
    // there. Calories and distance follow, then steps again.
    const int order[] = {QXSportTableHeaderCell::Steps, QXSportTableHeaderCell::Calories, QXSportTableHeaderCell::Distance,
                         QXSportTableHeaderCell::Steps};
    for (int expected : order) {
        first.handleTap(dial);
        EXPECT_EQ(first.selectedValue(), expected);
    }
    first.handleTap(QPointF(5, 5)); // outside the dial
    EXPECT_EQ(first.selectedValue(), QXSportTableHeaderCell::Steps);

    // Neither page is touched directly. Both follow the shared metric, where 1 is calories and 0
    // is distance.
    SportControlState::shareSportControlState().setMileageOrKcal(1);
    EXPECT_EQ(first.selectedValue(), QXSportTableHeaderCell::Calories);
    EXPECT_EQ(second.selectedValue(), QXSportTableHeaderCell::Calories) << "every page follows";
    EXPECT_EQ(second.dialLabel()->text(), QStringLiteral("热量"));
    SportControlState::shareSportControlState().setMileageOrKcal(0);
    EXPECT_EQ(first.selectedValue(), QXSportTableHeaderCell::Distance);
}

// Paged back a day, the today, previous and next buttons show, each drawn as a green arrow
// within its frame.
TEST_F(SportHeaderTest, ThePagingArrowsAreDrawn)
{
    storeDay();
    QXSportTableHeaderView header;
    header.resize(375, 420);
    header.show();
    // Offset 1 is yesterday. There is a newer day to go to, so the today and next buttons have a
    // use; at offset 0 they are hidden.
    header.setCurrentOffset(1);
    const std::pair<const char *, KRButton *> arrows[] = {
        {"today", header.todayButton()}, {"previous", header.preButton()}, {"next", header.nextButton()}};
    for (const auto &[name, button] : arrows) {
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisibleTo(&header)) << name;
        EXPECT_FALSE(button->currentImage().isNull()) << name;
        EXPECT_LE(button->imageSize().width(), button->width()) << name;
        EXPECT_LE(button->imageSize().height(), button->height()) << name;
        // An image can be set and still not be seen, so the button is drawn and searched for a
        // pixel that is more than half opaque and clearly greener than red. Both loops stop at the
        // first hit.
        const QImage drawn = button->grab().toImage();
        bool ink = false;
        for (int y = 0; y < drawn.height() && !ink; ++y)
            for (int x = 0; x < drawn.width() && !ink; ++x) {
                const QColor c = drawn.pixelColor(x, y);
                ink = c.alpha() > 128 && c.green() > c.red() + 40;
            }
        EXPECT_TRUE(ink) << name << ": the arrow is in sight";
    }
}

TEST_F(SportHeaderTest, HeaderAfterADayOfStepsAndARide)
{
    storeDay();
    QXSportTableHeaderView header;
    header.resize(375, 420);
    header.show();
    header.setCurrentOffset(0);
    // Pages run from older to newer: yesterday at index 0 and today at index 1.
    ASSERT_EQ(header.pages().size(), 2) << "no newer page than today";
    EXPECT_FALSE(header.todayButton()->isVisibleTo(&header));
    EXPECT_FALSE(header.nextButton()->isVisibleTo(&header));
    QXSportTableHeaderCell *today = header.pages().at(1);
    EXPECT_EQ(today->stepCount(), 5000u);
    // 5000 steps give 3400 m and 200 kcal; with the ride's 10000 m and 250 kcal that makes 13400 m
    // and 450 kcal. The comparison allows for rounding, since 0.68 and 0.04 have no exact binary
    // form.
    EXPECT_FLOAT_EQ(float(today->distences()), 5000 * 0.68f + 10000);
    EXPECT_FLOAT_EQ(float(today->calories()), 5000 * 0.04f + 250);
    EXPECT_EQ(header.pages().at(0)->stepCount(), 4000u) << "the page before is yesterday";
    // Laid out again (the page re-reads today, the table sizes its header): still today in sight.
    for (int i = 0; i < 2; ++i) {
        header.setCurrentOffset(0);
        // The first round repeats the size the header already has, the second makes it one pixel
        // taller and so changes the layout. Neither may scroll it away from today.
        header.resize(375, 420 + i);
        EXPECT_EQ(sport_test::pageInSight(header), header.pages().at(1)) << "layout " << i;
    }
    ASSERT_NE(sport_test::pageInSight(header), nullptr);
    EXPECT_EQ(sport_test::pageInSight(header)->dateLabel()->text(), QStringLiteral("今天"));
    header.resize(375, 420);
    EXPECT_EQ(header.startButton()->sportButtonState(), 0u);
    EXPECT_EQ(header.startButton()->text(), QStringLiteral("开始\n运动"));
    testing_support::renderToPng(header, QStringLiteral("Sport/QXSportTableHeaderView"));

    // Listening: steps only move the ring; walking: every step pulses and the page adds the piece.
    QXStepEngine &engine = QXStepEngine::shareStepEngine();
    // Three steps heard while listening bring the ring to 0.6, but the page stays at 5000 because
    // they do not count as walking yet.
    engine.setState(QXStepEngine::Listening);
    for (int i = 0; i < 3; ++i)
        engine.currentStepInfoAppendStepCount(1, std::nullopt, false);
    EXPECT_NEAR(header.stepProgressBar()->tprogress(), 0.6, 1e-9);
    EXPECT_EQ(today->stepCount(), 5000u);
    // Once walking, three more steps make the page read 5006 and not 5003: the three heard while
    // listening are credited as well.
    engine.setState(QXStepEngine::Walking);
    for (int i = 0; i < 3; ++i)
        engine.currentStepInfoAppendStepCount(1, std::nullopt, false);
    EXPECT_EQ(header.stepProgressBar()->tprogress(), 1.1);
    EXPECT_EQ(today->stepCount(), 5006u);

    // An older day has a neighbour on both sides, hence three pages. Today's page must keep the
    // live steps after the change of offset.
    header.setCurrentOffset(1);
    EXPECT_EQ(header.pages().size(), 3);
    EXPECT_TRUE(header.todayButton()->isVisibleTo(&header));
    EXPECT_EQ(header.pages().at(1)->stepCount(), 4000u);
    EXPECT_EQ(sport_test::pageInSight(header), header.pages().at(1)) << "the older day in the middle";
    EXPECT_EQ(header.pages().at(2)->stepCount(), 5006u) << "the newer page is today, live";
}

// A shared store that cannot be opened (here: a file that is no database) leaves the sport
// header and the main map's step ring empty instead of crashing them.
TEST_F(SportHeaderTest, AStoreThatCannotOpenShowsEmptyPagesAndRing)
{
    {
        // The block ends the file's life before the header opens the store, so the bytes are
        // written out by then. The name comes from the store's own manager, so it is the very file
        // that will be opened.
        QFile file(QDir(gDocumentDirectory()).filePath(DataBaseManager::storeFileNameWithType(DataBaseManager::SharedStore)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, '\x7f'));
    }
    // Capturing starts before the store is first used, so that the error from the failed opening
    // is in the log.
    testing_support::CategoryLog log("pendari.database");
    QXSportTableHeaderView header;
    header.resize(375, 420);
    header.show();
    header.setCurrentOffset(0);
    ASSERT_EQ(header.pages().size(), 2);
    for (QXSportTableHeaderCell *page : header.pages()) {
        EXPECT_EQ(page->stepCount(), 0u);
        EXPECT_EQ(page->distences(), 0.0);
        EXPECT_EQ(valueText(*page, QXSportTableHeaderCell::Steps), QStringLiteral("0"));
    }
    QXSportActivity ring;
    ring.resize(55, 50);
    ring.reloadData();
    EXPECT_EQ(ring.todayStepCount(), 0u);
    EXPECT_EQ(ring.sportButton()->text(), QStringLiteral("0"));
    const QStringList lines = log.lines();
    // The pages and the ring all ask for data, yet the failure is reported once and not again for
    // each read.
    EXPECT_EQ(lines.filter(QStringLiteral("Unresolved error")).size(), 1) << lines.join(u'|').toStdString();
}

TEST_F(SportHeaderTest, ArrowsAndTheStartButtonCallTheirCallbacks)
{
    QXSportTableHeaderView header;
    header.resize(375, 420);
    header.show();
    QStringList calls;
    header.PreButtonDidPressed = [&] { calls << QStringLiteral("pre"); };
    header.StartButtonDidPressed = [&] { calls << QStringLiteral("start"); };
    header.preButton()->click();
    header.startButton()->click();
    header.nextButton()->click(); // no callback set: nothing happens
    EXPECT_EQ(calls, QStringList({QStringLiteral("pre"), QStringLiteral("start")}));
    // (375 - 110) / 2 is 132.5, rounded to 133, so the button is centred in a header 375 wide. The
    // progress bar takes the same rectangle and so runs around the button.
    EXPECT_EQ(header.startButton()->geometry(), QRect(133, 235, 110, 110));
    EXPECT_EQ(header.stepProgressBar()->geometry(), header.startButton()->geometry());
}

TEST_F(SportHeaderTest, TheStartButtonNamesTheSportBeingRecorded)
{
    QXSportTableHeaderView header;
    SportRecorderLink &recorder = SportRecorderLink::shared();
    // The text follows the recorder's sport type, while the button's state follows the status
    // passed in. Type 2 is cycling; -1 stands for no sport, so the start label returns even while
    // a track is being recorded.
    recorder.sportType = [] { return qint64(2); };
    header.refreshButtonStyleBy(2);
    EXPECT_EQ(header.startButton()->text(), QStringLiteral("骑行中"));
    EXPECT_EQ(header.startButton()->sportButtonState(), 0u) << "no stored track yet";
    recorder.sportType = [] { return qint64(-1); };
    header.refreshButtonStyleBy(1);
    EXPECT_EQ(header.startButton()->text(), QStringLiteral("开始\n运动"));
    EXPECT_EQ(header.startButton()->sportButtonState(), 1u) << "a plain track records: pale";
    header.refreshButtonStyleBy(0);
    EXPECT_EQ(header.startButton()->sportButtonState(), 0u);
    header.refreshButtonStyleBy(9);
    EXPECT_EQ(header.startButton()->sportButtonState(), 0u) << "an unknown status changes nothing";
    recorder.sportType = nullptr;
}

TEST_F(SportHeaderTest, ARunningSportShowsTheCoachMarkOnceOverTheTable)
{
    platform::Window window;
    window.resize(375, 667);
    auto *table = new platform::TableView(platform::TableView::Style::Plain, &window);
    table->setGeometry(window.rect());
    auto *header = new QXSportTableHeaderView;
    // The header has to sit in a table, because it looks that table up and the coach mark is
    // placed over it.
    table->setTableHeaderView(header);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(header->fetchTableView(), table);

    SportRecorderLink &recorder = SportRecorderLink::shared();
    recorder.sportType = [] { return qint64(2); };
    // Counts labels by text and visibility, so a mark that exists but is hidden does not count.
    const auto shown = [&] {
        QStringList texts;
        for (QLabel *label : table->findChildren<QLabel *>())
            if (label->isVisible() && label->text() == QStringLiteral("点击查看运动数据"))
                texts << label->text();
        return texts.size();
    };
    header->refreshButtonStyleBy(1);
    // The mark comes a short delay after the change of status. Moving the clock lets that delay
    // pass without real waiting.
    Clock::advance(0.3);
    EXPECT_EQ(shown(), 0) << "only while the sport is running";
    header->refreshButtonStyleBy(2);
    EXPECT_EQ(shown(), 0) << "a moment after the button changed";
    Clock::advance(0.3);
    EXPECT_EQ(shown(), 1);
    // This flag in the user defaults records that the mark was shown, and it keeps the mark from
    // coming up a second time.
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(QXSportTableHeaderView::kGuideShowSportingData));
    testing_support::renderToPng(window, QStringLiteral("Sport/QXSportTableHeaderView-guide"));

    // The first mark is taken away and its deferred deletion carried out; otherwise it could still
    // be found, and the last count would prove nothing.
    for (GuideMainView *guide : table->findChildren<GuideMainView *>())
        guide->removeFromfatherView();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    header->refreshButtonStyleBy(2);
    Clock::advance(0.3);
    EXPECT_EQ(shown(), 0) << "once per installation";
    // The link is shared, so a type left in place would tell later tests that a sport is being
    // recorded.
    recorder.sportType = nullptr;
}

} // namespace

