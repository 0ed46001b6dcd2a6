/*
 * Drives the export and import screens against files in a test home directory and checks what they
 * hand to the outside: the file given to the "open in" menu, the images given to the photo saver,
 * the texts shown. Both outlets are replaceable functions, so a test swaps in a lambda that
 * records the call or holds back its answer. The fixture copies the two functions before each test
 * and puts them back afterwards. The last two tests need no outlet: they measure the button bar's
 * layout and count highlights in the help text.
 */
#include "Tracks/Services/FileFormats/TrackFileFixtures.h"

#include "Controls/Overlays/ShownMessages.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Platform/UI/DocumentInteraction.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewController.h"
#include "Share/ShareRoutes.h"
#include "Share/Screens/TrackShare/TrackShareHelper.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Screens/Export/ShareTrackFileViewController.h"
#include "Tracks/Services/Files/TrackAttachmentCheck.h"
#include "Tracks/Screens/Export/TrackExportImageHelper.h"
#include "Tracks/Screens/Import/ImportBottomView.h"
#include "Tracks/Screens/Import/QXImportTrackHelpViewController.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>

using namespace filefixtures;

namespace {

class TrackExportScreensTest : public PendariTest
{
protected:
    // The base set-up runs first, then the directories for user 0 and the share routes are put in
    // place before a screen is built. The two hooks are copied last, so the values restored later
    // are the ones in force before the test body.
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        ShareRoutes::install();
        m_presenter = platform::DocumentInteractionController::presenter();
        m_saver = TrackExportImageHelper::imageSaver();
    }
    // The tests install lambdas that capture their own locals by reference. Those locals are gone
    // by now, so a hook left in place would be called with dangling references in a later test.
    void TearDown() override
    {
        platform::DocumentInteractionController::presenter() = m_presenter;
        TrackExportImageHelper::imageSaver() = m_saver;
        PendariTest::TearDown();
    }

    // Writes a real 4 by 4 PNG so that the exporter has a file it can load. A failed write only
    // records a test failure; the path is returned either way.
    QString picture(const QString &name) const
    {
        const QString path = QDir(home()).filePath(name);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    platform::DocumentInteractionController::Presenter m_presenter;
    TrackExportImageHelper::ImageSaver m_saver;
};

// Each format is tapped in turn on one screen. The taps share the screen's track and its helper,
// so the test also shows that one export leaves the next one working.
TEST_F(TrackExportScreensTest, ExportScreenOffersFourFormatsThroughOneHelper)
{
    ShareTrackFileViewController screen;
    KorvaTrackDataPtr track = fixtureTrack();
    // The name holds three characters that must not reach a file name. Dropping "/", ":" and "*"
    // leaves "Ridge  loop day1", with two spaces where the slash stood between its own blanks.
    track->trackInfo()->setTrackName(QStringLiteral("Ridge / loop: day*1"));
    // A voice note only on the server makes the package ask first; without it, it goes at once.
    EXPECT_TRUE(TrackAttachmentCheck::hasUndownloadFile(*track));
    // Keeps the first two marks only. With the mark that has an undownloaded file gone, the taps
    // below start the export without a question that the test would have to answer.
    track->setPlaceMarks(TrackPointDataList{track->placeMarks()[0], track->placeMarks()[1]});
    EXPECT_FALSE(TrackAttachmentCheck::hasUndownloadFile(*track));
    screen.setTrackData(track);
    screen.view()->resize(375, 667);
    EXPECT_EQ(screen.title(), QString::fromUtf8("导出轨迹文件"));
    EXPECT_EQ(screen.items(), QStringList({QString::fromUtf8("KML格式(轨迹)"), QString::fromUtf8("KML格式(路径)"),
                                           QString::fromUtf8("GPX格式"), QString::fromUtf8("KMZ格式")}));
    platform::TableView *table = screen.tableView();
    ASSERT_TRUE(table);
    // Four formats fall into three sections: the two KML forms share section 0, GPX is section 1
    // and KMZ is section 2. The table of taps further down uses the same index pairs.
    EXPECT_EQ(screen.numberOfSectionsInTableView(table), 3);
    EXPECT_TRUE(screen.titleForFooterInSection(table, 1).isEmpty()) << "the GPX section has no footer";
    EXPECT_FALSE(screen.titleForFooterInSection(table, 0).isEmpty());
    EXPECT_FALSE(screen.titleForFooterInSection(table, 2).isEmpty());

    QStringList opened, annotations;
    // The "open in" menu of the sharing subsystem, left open: each file stays until answered.
    platform::DocumentInteractionController::presenter() = [&](platform::DocumentInteractionController *menu,
                                                               platform::ViewController *) {
        opened.append(menu->URL().toLocalFile());
        annotations.append(menu->annotation());
    };
    // Searches the screen's children anew at each call, so a second helper created by a later tap
    // would be counted.
    const auto helpers = [&] { return screen.findChildren<TrackShareHelper *>(); };
    struct Row { int section, row; const char *annotation; const char *suffix; };
    const Row rows[] = {{0, 0, "shareKMLAnnotation", ".kml"}, {0, 1, "sharePathKMLAnnotation", ".kml"},
                        {1, 0, "shareGPXAnnotation", ".gpx"}, {2, 0, "sharePathKMZAnnotation", ".kmz"}};
    for (const Row &row : rows) {
        // The file arrives some time after the tap. Comparing with the count taken before it makes
        // the wait end on this tap's file and not on one from an earlier row. The wait is asserted
        // because the checks after it read the last entry of both lists.
        const qsizetype before = opened.size();
        screen.didSelectRowAtIndexPath(table, {row.section, row.row});
        ASSERT_TRUE(testing_support::waitUntil([&] { return opened.size() > before; }, 20000)) << row.annotation;
        EXPECT_EQ(annotations.last(), QString::fromLatin1(row.annotation));
        EXPECT_TRUE(opened.last().endsWith(QStringLiteral("Ridge  loop day1") + QString::fromLatin1(row.suffix)))
            << qPrintable(opened.last());
        EXPECT_TRUE(QFile::exists(opened.last()));
        EXPECT_EQ(helpers().size(), 1) << "the same helper serves every tap";
    }
    // Index 1 is the second tap, the path form of KML; the order of the opened files follows the
    // order of the rows.
    QFile path(opened[1]);
    ASSERT_TRUE(path.open(QIODevice::ReadOnly));
    EXPECT_FALSE(path.readAll().contains("gx:Track")) << "the path form carries no times";
}

// Of the four marks only "ok" and "refused" carry a picture with a local file, so the total shown
// is 2. The other two are left out of the count and are not reported as failures.
TEST_F(TrackExportScreensTest, PictureExportCountsProgressAndFailures)
{
    const QString first = picture(QStringLiteral("a.png"));
    const QString second = picture(QStringLiteral("b.png"));
    const TrackPointDataList marks = {
        mark(QStringLiteral("ok"), 30, 120, 1, 1, attachment(0, 0, 1, QStringLiteral("a.png"), first)),
        mark(QStringLiteral("server only"), 30, 120, 1, 2, attachment(0, 4242, 1)),
        mark(QStringLiteral("refused"), 30, 120, 1, 3, attachment(0, 0, 1, QStringLiteral("b.png"), second)),
        mark(QStringLiteral("voice"), 30, 120, 1, 4, attachment(1, 0, 1, QStringLiteral("a.png"), first)),
    };
    const KorvaTrackDataPtr track = KorvaTrackData::create({}, marks, KorvaTrackInfo::create());
    int saves = 0;
    // Answers at once, so a whole export has run by the time the call returns and needs no
    // waiting. Odd saves succeed and even ones fail: save 1 gives an empty text, which means
    // success, and save 2 gives "refused".
    TrackExportImageHelper::imageSaver() = [&](const QImage &image, std::function<void(const QString &)> done) {
        ++saves;
        done(image.isNull() || saves % 2 == 0 ? QStringLiteral("refused") : QString());
    };
    // There is no screen here, so the texts are observed through onShow alone.
    TrackExportImageHelper helper(nullptr, track);
    QList<std::pair<QString, int>> shown;
    helper.onShow = [&](const QString &text, int status) { shown.append({text, status}); };

    helper.exportAllImageToCamera();
    // Progress texts carry status -1 and the closing text carries 2. A refused picture does not
    // stop the run; it is only added to the failure count in the last line.
    const QList<std::pair<QString, int>> want = {
        {QString::fromUtf8("正在导出(1/2)..."), -1},
        {QString::fromUtf8("正在导出(2/2)..."), -1},
        {QString::fromUtf8("保存完成\n(1个图片保存失败)"), 2},
    };
    EXPECT_EQ(shown, want);

    // Emptied so that the first entry below comes from the second run of the same helper, which
    // would expose a counter carried over from the first.
    shown.clear();
    saves = 2; // the next save succeeds, the one after fails
    helper.exportAllImageToCamera();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first().first, QString::fromUtf8("正在导出(1/2)...")) << "a new export starts at 1 again";

    // Takes the server-only picture and the voice note, which leaves nothing to export.
    const KorvaTrackDataPtr voiceOnly = KorvaTrackData::create({}, TrackPointDataList{marks[1], marks[3]},
                                                               KorvaTrackInfo::create());
    TrackExportImageHelper none(nullptr, voiceOnly);
    // Replaces the list instead of appending to it. Had this helper shown nothing, the list would
    // still start with the earlier progress text and the check would fail.
    none.onShow = [&](const QString &text, int) { shown = {{text, 0}}; };
    none.exportAllImageToCamera();
    EXPECT_EQ(shown.first().first, QString::fromUtf8("没有可导出的图片"))
        << "voice files and pictures on the server only are not exported";
}

// On a screen the export is a task in its progress view: the picture being saved and the share
// done, no cancel (a saved picture stays in the library), gone with the closing message.
TEST_F(TrackExportScreensTest, PictureExportShowsItsShareInTheProgressView)
{
    const QString first = picture(QStringLiteral("a.png"));
    const QString second = picture(QStringLiteral("b.png"));
    const TrackPointDataList marks = {
        mark(QStringLiteral("one"), 30, 120, 1, 1, attachment(0, 0, 1, QStringLiteral("a.png"), first)),
        mark(QStringLiteral("two"), 30, 120, 1, 2, attachment(0, 0, 1, QStringLiteral("b.png"), second)),
    };
    const KorvaTrackDataPtr track = KorvaTrackData::create({}, marks, KorvaTrackInfo::create());
    // Holds the completion callbacks, so the test decides when each save ends and can look at the
    // progress view in between.
    QList<std::function<void(const QString &)>> pending;
    TrackExportImageHelper::imageSaver() = [&](const QImage &, std::function<void(const QString &)> done) {
        pending.append(std::move(done));
    };
    auto screen = std::make_unique<platform::ViewController>();
    screen->view()->resize(375, 667);
    // The helper is given a plain pointer to the screen. It is declared after the screen and so is
    // destroyed before it.
    TrackExportImageHelper helper(screen.get(), track);
    helper.exportAllImageToCamera();
    QApplication::processEvents();
    // A guarded pointer turns null when the view is deleted, which is how the end of this test
    // notices that it has gone.
    QPointer<TaskProgressView> progress = TaskProgressView::viewInView(screen->view());
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->textLabel()->text(), QString::fromUtf8("正在导出(1/2)..."));
    // The text numbers the picture being saved, while the percentage counts finished ones: 0 of 2
    // is 0%, and after one answer 1 of 2 is 50%.
    EXPECT_EQ(progress->percentLabel()->text(), QStringLiteral("0%"));
    EXPECT_TRUE(progress->cancelButton()->isHidden());

    // One callback for two pictures shows that the saves run one after the other; the second is
    // requested only once the first has been answered.
    ASSERT_EQ(pending.size(), 1);
    // The callback is taken out of the list before it is called, because the call can lead to the
    // next save adding its own.
    pending.takeFirst()(QString());
    QApplication::processEvents();
    EXPECT_EQ(progress->textLabel()->text(), QString::fromUtf8("正在导出(2/2)..."));
    EXPECT_EQ(progress->percentLabel()->text(), QStringLiteral("50%"));

    ASSERT_EQ(pending.size(), 1);
    pending.takeFirst()(QString());
    EXPECT_TRUE(testing_support::waitUntil([&] { return !progress; }));
    EXPECT_EQ(helper.task()->state().kind, TaskState::Kind::Done);
    EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QString::fromUtf8("图片保存成功"));
}

// Button width is what remains of the 320 wide bar after the separators, divided by the number of
// buttons. The separators lie in the gaps, so each further button starts one button width plus one
// separator width later.
TEST_F(TrackExportScreensTest, ImportBottomViewLaysOutButtonsAndSeparators)
{
    // Reads the fractional frame kept as a property, since a widget's own geometry holds whole
    // pixels and would lose values such as 106.3333.
    auto frameOf = [](QWidget *w) { return w->property("frame").toRectF(); };
    struct Case
    {
        int buttons;
        QSize image; // empty: no separator image
        double scale;
        double height;
        QList<double> wantButtonX;
        double wantButtonWidth;
        QRectF wantFirstSeparator;
        const char *why;
    };
    // Case 1: (320 - 2 * 0.5) / 3 = 106.3333, next button at 106.8333. Case 2: 2x60 pixels at
    // scale 2 make 1x30, centred at (44 - 30) / 2 = 7, with buttons of (320 - 1) / 2 = 159.5. Case
    // 3: a height of 100 shrinks to 44, so the width 4 becomes 4 * 0.44 = 1.76 and the buttons
    // (320 - 1.76) / 2 = 159.12.
    const Case cases[] = {
        {3, {}, 1, 44, {0, 106.8333, 213.6667}, 106.3333, {106.3333, 0, 0.5, 44}, "hairline separators"},
        {2, {2, 60}, 2, 44, {0, 160.5}, 159.5, {159.5, 7, 1, 30}, "an image is its pixels over the scale"},
        {2, {4, 100}, 1, 44, {0, 160.88}, 159.12, {159.12, 0, 1.76, 44}, "a tall image is scaled to the bar"},
        {1, {}, 1, 44, {0}, 320, {}, "one button spans the bar"},
    };
    for (const Case &c : cases) {
        ImportBottomView bar(QRectF(0, 0, 320, c.height));
        bar.setScreenScale(c.scale);
        if (!c.image.isEmpty()) {
            QImage image(c.image, QImage::Format_ARGB32);
            image.fill(Qt::gray);
            bar.setSeperateImage(image); // before the buttons: the new separators show it
        }
        QList<QWidget *> buttons;
        for (int i = 0; i < c.buttons; ++i)
            buttons.append(new QWidget);
        bar.setButtons(buttons);
        ASSERT_EQ(bar.seperateImageViews().size(), c.buttons - 1) << c.why;
        for (int i = 0; i < c.buttons; ++i) {
            EXPECT_NEAR(frameOf(buttons[i]).x(), c.wantButtonX[i], 0.01) << c.why;
            EXPECT_NEAR(frameOf(buttons[i]).width(), c.wantButtonWidth, 0.01) << c.why;
        }
        // A single button has no separator, so there is no first one to read.
        if (c.buttons > 1) {
            const QRectF separator = frameOf(bar.seperateImageViews().first());
            EXPECT_NEAR(separator.x(), c.wantFirstSeparator.x(), 0.01) << c.why;
            EXPECT_NEAR(separator.y(), c.wantFirstSeparator.y(), 0.01) << c.why;
            EXPECT_NEAR(separator.width(), c.wantFirstSeparator.width(), 0.01) << c.why;
            EXPECT_NEAR(separator.height(), c.wantFirstSeparator.height(), 0.01) << c.why;
            if (!c.image.isEmpty()) {
                EXPECT_FALSE(bar.seperateImageViews().first()->image().isNull()) << c.why;
            }
        }
        EXPECT_EQ(frameOf(bar.hairline()), QRectF(0, 0, 320, 0.5)) << c.why;
        // Qt paints later children over earlier ones, so being last in the list means being in
        // front.
        EXPECT_EQ(bar.children().last(), bar.hairline()) << "the hairline stays in front";
    }

    // Setting buttons a second time must replace the first set. The old separator has to be
    // deleted by the time the call returns, while the old button must still exist, since its
    // parent is read afterwards.
    ImportBottomView bar(QRectF(0, 0, 320, 44));
    auto *old = new QWidget;
    bar.setButtons({old, new QWidget});
    QPointer<platform::ImageView> oldSeparator = bar.seperateImageViews().first();
    auto *fresh = new QWidget;
    bar.setButtons({fresh});
    EXPECT_TRUE(oldSeparator.isNull()) << "old separators leave the bar";
    EXPECT_NE(old->parentWidget(), &bar) << "old buttons leave the bar";
    EXPECT_EQ(fresh->parentWidget(), &bar);
    bar.setStatus(1);
    EXPECT_EQ(bar.status(), 1u);
}

// "A" occurs twice and "B" once, giving two spans; "Z" is not in the text and adds none. The
// unmarked ending shows that the second "A" was left alone.
TEST_F(TrackExportScreensTest, ImportHelpHighlightsThePhrasesOnce)
{
    const QString html = QXImportTrackHelpViewController::bodyHtml(
        QStringLiteral("send to A, then B, then A again"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Z")});
    EXPECT_EQ(html.count(QStringLiteral("<span")), 2) << "first occurrences only; a missing phrase is skipped";
    EXPECT_TRUE(html.endsWith(QStringLiteral("then A again")));

    QXImportTrackHelpViewController page;
    page.view()->resize(375, 667);
    EXPECT_EQ(page.title(), QString::fromUtf8("导入轨迹"));
    ASSERT_TRUE(page.bodyLabel());
    // The page's own text goes through with three phrases, each of which has to be found to reach
    // this count.
    EXPECT_EQ(page.bodyLabel()->text().count(QStringLiteral("<span")), 3);
    EXPECT_EQ(page.headingLabel()->text(), QString::fromUtf8("快速导入轨迹到维克萨途岚宝"));
}

} // namespace
