#include "Controls/Buttons/KRButton.h"
#include "Controls/Buttons/TouchButton.h"
#include "Controls/Search/AKSearchBar.h"
#include "Controls/Search/SearchInputView.h"
#include "Controls/Search/SearchNaviBar.h"
#include "Controls/Search/SearchResultNaviBar.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Keyboard.h"

#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"
#include "support/TestUtilities.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

void pressReturn(QLineEdit *field)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &release);
}

struct NaviRecorder : SearchNaviBarDelegate
{
    QList<bool> validity;
    QList<QLineEdit *> searches;
    int cancels = 0, menus = 0;
    void menuButtonClick(SearchNaviBar *, KRButton *) override { ++menus; }
    void cancelButtonClick(SearchNaviBar *, KRButton *) override { ++cancels; }
    void checkInputValid(SearchNaviBar *, bool valid) override { validity.append(valid); }
    void startToSearch(SearchNaviBar *, QLineEdit *field) override { searches.append(field); }
};

struct ResultRecorder : SearchResultNaviBarDelegate
{
    QStringList searches;
    int cancels = 0, backs = 0;
    void cancelButtonClick(SearchResultNaviBar *, KRButton *) override { ++cancels; }
    void backButtonClick(SearchResultNaviBar *, TouchButton *) override { ++backs; }
    void startToSearch(SearchResultNaviBar *, const QString &text) override { searches.append(text); }
};

} // namespace

class SearchBarsTest : public ControlsTest
{
};

TEST_F(SearchBarsTest, FieldIsTheRoundedGreyGreenField)
{
    EXPECT_EQ(SearchInputView::backgroundColor(), QColor(112, 168, 139));
    SearchInputView field(QRect(0, 0, 300, 30), window.get());
    EXPECT_EQ(field.logoView()->x(), 10);
    EXPECT_EQ(field.textField()->geometry(), QRect(field.logoView()->geometry().right() + 1 + 5, 0,
                                                   300 - (field.logoView()->geometry().right() + 1 + 5) - 5, 30));
    field.setBeginUpdate(true);
    field.resize(200, 30);
    EXPECT_EQ(field.textField()->width(), 300 - (field.logoView()->geometry().right() + 1 + 5) - 5)
        << "no layout while a bar animates the field";
}

TEST_F(SearchBarsTest, NaviBarReportsOnlyItsOwnField)
{
    SearchNaviBar bar(QRect(0, 0, 375, 64), window.get());
    NaviRecorder recorder;
    bar.setDelegate(&recorder);
    QLineEdit other(window.get());
    other.setGeometry(0, 200, 200, 30);

    other.setText(QStringLiteral("elsewhere"));
    EXPECT_TRUE(recorder.validity.isEmpty()) << "another field of the app says nothing about this bar";

    bar.textField()->insert(QStringLiteral("峨眉"));
    bar.textField()->clear();
    EXPECT_EQ(recorder.validity, (QList<bool>{true, false}));
}

TEST_F(SearchBarsTest, NaviBarSearchesOnlyWithTextAndOnlyOnReturn)
{
    SearchNaviBar bar(QRect(0, 0, 375, 64), window.get());
    bar.setPlaceHolder(QStringLiteral("搜索本地轨迹"));
    NaviRecorder recorder;
    bar.setDelegate(&recorder);
    bar.show();

    pressReturn(bar.textField());
    EXPECT_TRUE(recorder.searches.isEmpty()) << "an empty field cannot start a search";

    bar.textField()->setFocus();
    bar.textField()->insert(QStringLiteral("trail"));
    EXPECT_TRUE(recorder.searches.isEmpty()) << "no search while typing";
    pressReturn(bar.textField());
    EXPECT_EQ(recorder.searches, QList<QLineEdit *>{bar.textField()});
    EXPECT_FALSE(bar.textField()->hasFocus());

    bar.cancelButton()->click();
    EXPECT_EQ(recorder.cancels, 1);
    EXPECT_EQ(bar.textField()->text(), QStringLiteral("trail")) << "cancel leaves the text to the screen";
    bar.menuButton()->click();
    EXPECT_EQ(recorder.menus, 1);

    bar.textField()->clear();
    testing_support::renderToPng(*window, QStringLiteral("Search/SearchNaviBar-placeholder"));
}

TEST_F(SearchBarsTest, NaviBarLayout)
{
    SearchNaviBar bar(QRect(0, 0, 375, 64), window.get());
    bar.setMenuTitle(QStringLiteral("全部"));
    const double c = bar.cancelButton()->sizeThatFits(QSizeF(200, 0)).width();
    const double m = bar.menuButton()->sizeThatFits(QSizeF(200, 0)).width();
    EXPECT_EQ(bar.cancelButton()->geometry(), QRectF(375 - (c + 20), 20, c + 20, 44).toRect());
    EXPECT_EQ(bar.inputViewRect().x(), double(std::lround(m + 30)));
    EXPECT_EQ(bar.inputViewRect().y(), 27);
    EXPECT_EQ(bar.inputViewRect().height(), 30);

    bar.setHideMenuButton(true);
    EXPECT_TRUE(bar.menuButton()->isHidden());
    EXPECT_EQ(bar.inputViewRect().toRect(), QRectF(10, 27, 375 - 10 - (c + 20), 30).toRect()) << "whatever the menu title";
    bar.show();
    bar.textField()->setText(QStringLiteral("峨眉山"));
    testing_support::renderToPng(*window, QStringLiteral("Search/SearchNaviBar-text"));
}

TEST_F(SearchBarsTest, BarsKeepTheirLookUnderAScreensStyleSheet)
{
    // Search screens give their view a bare "background:" rule, which reaches every child.
    QWidget screen(window.get());
    screen.setGeometry(0, 0, 375, 300);
    screen.setStyleSheet(QStringLiteral("background: rgb(239,239,244);"));
    SearchNaviBar bar(QRect(0, 0, 375, 64), &screen);
    bar.setHideMenuButton(true);
    SearchResultNaviBar result(QRect(0, 100, 375, 64), &screen);
    screen.show();
    const QImage shot = screen.grab().toImage();
    auto pixel = [&](QWidget *w, QPoint local) {
        return shot.pixelColor(w->mapTo(&screen, local) * shot.devicePixelRatio());
    };
    const QColor barGreen(43, 154, 88);
    struct Spot { QWidget *widget; QColor want; const char *why; };
    const Spot spots[] = {
        {bar.searchInputView()->logoView(), SearchInputView::backgroundColor(), "magnifier on the field"},
        {result.searchInputView()->logoView(), SearchInputView::backgroundColor(), "result bar's magnifier"},
        {bar.cancelButton()->titleLabel(), barGreen, "cancel title on the bar"},
    };
    for (const Spot &s : spots)
        EXPECT_EQ(pixel(s.widget, {0, 0}).rgb(), s.want.rgb()) << s.why;
    testing_support::renderToPng(screen, QStringLiteral("Search/SearchNaviBar-screenSheet"));
}

TEST_F(SearchBarsTest, ResultBarSlidesCancelInWhileEditingAndBackOnCancel)
{
    SearchResultNaviBar bar(QRect(0, 0, 375, 64), window.get());
    ResultRecorder recorder;
    bar.setDelegate(&recorder);
    bar.setTitle(QStringLiteral("峨眉山"));
    bar.show();
    const QRect restingField = bar.searchInputView()->geometry();
    const QRect restingCancel = bar.cancelButton()->geometry();
    EXPECT_GE(restingCancel.x(), 375) << "cancel waits beyond the right edge";
    EXPECT_EQ(bar.textField()->text(), QStringLiteral("峨眉山"));

    bar.beginFocusAnimation();
    const int cw = restingCancel.width();
    EXPECT_EQ(bar.searchInputView()->geometry(), QRect(10, restingField.y(), 375 - 10 - cw, restingField.height()));
    EXPECT_EQ(bar.cancelButton()->geometry().x(), 375 - cw);

    bar.setBeginUpdate(true);
    bar.resize(375, 64);
    bar.layoutSubviews();
    EXPECT_EQ(bar.searchInputView()->x(), 10) << "a relayout during the animation changes nothing";
    bar.setBeginUpdate(false);

    pressReturn(bar.textField());
    EXPECT_EQ(recorder.searches, QStringList{QStringLiteral("峨眉山")});
    EXPECT_EQ(bar.cancelButton()->geometry().x(), 375 - cw) << "cancel stays after a search";
    testing_support::renderToPng(*window, QStringLiteral("Search/SearchResultNaviBar-focused"));

    bar.cancelButton()->click();
    EXPECT_EQ(recorder.cancels, 1);
    EXPECT_EQ(bar.searchInputView()->geometry(), restingField);
    EXPECT_EQ(bar.cancelButton()->geometry(), restingCancel);
    EXPECT_TRUE(bar.textField()->isEnabled());

    ui_testing::tap(window.get(), ui_testing::centreInWindow(bar.backButton()));
    EXPECT_EQ(recorder.backs, 1);
    testing_support::renderToPng(*window, QStringLiteral("Search/SearchResultNaviBar-resting"));
}

TEST_F(SearchBarsTest, ResultBarIgnoresAnEmptySearch)
{
    SearchResultNaviBar bar(QRect(0, 0, 375, 64), window.get());
    ResultRecorder recorder;
    bar.setDelegate(&recorder);
    pressReturn(bar.textField());
    EXPECT_TRUE(recorder.searches.isEmpty());
}

TEST_F(SearchBarsTest, SearchBarDarkensTheListWhileAnyKeyboardIsUp)
{
    QWidget screen(window.get());
    screen.setGeometry(0, 0, 375, 667);
    AKSearchBar bar(QRect(0, 64, 375, 44), &screen);
    QLineEdit elsewhere(&screen);
    elsewhere.setGeometry(10, 10, 200, 30);
    screen.show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(testing_support::waitUntil([&] { return QApplication::activeWindow() == window.get(); }));
    EXPECT_EQ(bar.darkView(), nullptr);

    // Not the bar's own field: any keyboard of the app brings the dark area.
    elsewhere.setFocus();
    ASSERT_TRUE(platform::Keyboard::instance().isVisible());
    ASSERT_NE(bar.darkView(), nullptr);
    EXPECT_EQ(bar.darkView()->parentWidget(), &screen);
    EXPECT_EQ(bar.darkView()->geometry(), QRect(0, 108, 375, 667 - 108));
    EXPECT_TRUE(bar.darkView()->isVisible());
    testing_support::renderToPng(*window, QStringLiteral("Search/AKSearchBar-dark"));

    // A tap on the dark area puts the keyboard away, and the dark area with it.
    ui_testing::tap(window.get(), QPointF(100, 400));
    EXPECT_FALSE(platform::Keyboard::instance().isVisible());
    EXPECT_FALSE(elsewhere.hasFocus());
    EXPECT_EQ(bar.darkView()->parentWidget(), nullptr);
    EXPECT_FALSE(bar.darkView()->isVisible());

    auto &center = platform::NotificationCenter::defaultCenter();
    center.post(platform::KeyboardWillShowNote{{QRectF(0, 667, 375, 216), QRectF(0, 451, 375, 216)}});
    EXPECT_EQ(bar.darkView()->parentWidget(), &screen) << "made once, shown again";
    EXPECT_EQ(bar.darkView()->geometry(), QRect(0, 108, 375, 667 - 108));
    center.post(platform::KeyboardWillHideNote{{QRectF(0, 451, 375, 216), QRectF(0, 667, 375, 216)}});
    EXPECT_FALSE(bar.darkView()->isVisible());
}
