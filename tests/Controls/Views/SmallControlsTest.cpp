#include "Controls/Buttons/KRButton.h"
#include "Controls/Views/HighlightBindingSwitch.h"
#include "Controls/Views/InsetLabels.h"
#include "Controls/Views/TouchForwarding.h"
#include "Controls/Views/UICheckBoxControl.h"

#include "Platform/UI/UiTestSupport.h"
#include "Controls/Style/ControlsTest.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "support/TestUtilities.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QThread>

#include <cmath>

namespace {

class Flag : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool on READ on WRITE setOn NOTIFY onChanged)
public:
    bool on() const { return m_on.loadRelaxed(); }
    void setOn(bool on)
    {
        m_on.storeRelaxed(on);
        emit onChanged();
    }
signals:
    void onChanged();

private:
    QAtomicInteger<bool> m_on{false};
};

struct Choices : UICheckBoxControlDelegate
{
    void checkBoxControl(UICheckBoxControl *, int index) override { chosen.append(index); }
    QList<int> chosen;
};

const QString kNormal = QStringLiteral("icon_My_activity_No_Selected");
const QString kSelected = QStringLiteral("icon_My_activity_Selected");

} // namespace

class SmallControlsTest : public ControlsTest
{
};

TEST_F(SmallControlsTest, LabelsDrawTheirTextInsideTheirInsets)
{
    QXLabel label;
    label.resize(100, 30);
    label.setText(QStringLiteral("保单"));
    label.setTextDrawInsets({5, 10, 5, 10});
    EXPECT_EQ(label.textRect(), QRectF(10, 5, 80, 20));
    EXPECT_EQ(label.contentsRect(), QRect(10, 5, 80, 20)) << "QLabel draws into this";
    EXPECT_EQ(label.text(), QStringLiteral("保单"));

    GapLabel gap;
    gap.resize(100, 40);
    EXPECT_EQ(gap.textRect(), QRectF(10, 10, 80, 20));
    EXPECT_EQ(gap.contentsRect(), QRect(10, 10, 80, 20));
}

TEST_F(SmallControlsTest, CheckBoxOptionsAreLaidOutFromTheLeftOrAgainstTheRight)
{
    UICheckBoxControl control(QRect(0, 100, 300, 40), kNormal, kSelected, window.get());
    control.setItems({QStringLiteral("手机号登录"), QStringLiteral("账号登录")});
    control.show();
    const QSizeF image = Icons::imageForName(kNormal, 18).deviceIndependentSize();
    const QFont font = TextSizing::systemFontOfSize(16);
    const double w0 = TextSizing::sizeWithFont(control.items()[0], font, 300).width() + image.width() + 10;
    const double w1 = TextSizing::sizeWithFont(control.items()[1], font, 300).width() + image.width() + 10;
    ASSERT_NE(control.optionAt(1), nullptr);
    EXPECT_NEAR(control.optionAt(0)->geometry().x(), 0, 0.5);
    EXPECT_NEAR(control.optionAt(0)->width(), w0, 1);
    EXPECT_NEAR(control.optionAt(1)->geometry().x(), w0 + 20, 1);
    EXPECT_NEAR(control.totalWidth(), w0 + w1 + 20, 0.01);

    control.setAlignment(1);
    const double shift = 300 - control.totalWidth();
    EXPECT_NEAR(control.optionAt(0)->geometry().x(), shift, 1);
    EXPECT_NEAR(control.optionAt(1)->geometry().x(), w0 + 20 + shift, 1);
    control.setAlignment(0);
    EXPECT_NEAR(control.optionAt(0)->geometry().x(), 0, 0.5);

    KRButton *first = control.optionAt(0);
    control.setItems(control.items());
    EXPECT_EQ(control.optionAt(0), first) << "the same items build nothing";
}

TEST_F(SmallControlsTest, ChoosingAnOptionUnchoosesTheOtherAndTheChosenTakesNoTaps)
{
    UICheckBoxControl control(QRect(0, 100, 300, 40), kNormal, kSelected, window.get());
    control.setItems({QStringLiteral("A"), QStringLiteral("B")});
    control.show();
    Choices choices;
    control.setDelegate(&choices);
    EXPECT_FALSE(control.optionAt(0)->isSelected()) << "nothing shows as chosen until one is set";

    control.setSelectedIndex(0);
    EXPECT_TRUE(control.optionAt(0)->isSelected());
    ui_testing::tap(window.get(), ui_testing::centreInWindow(control.optionAt(0)));
    EXPECT_TRUE(choices.chosen.isEmpty()) << "the chosen option takes no taps";

    ui_testing::tap(window.get(), ui_testing::centreInWindow(control.optionAt(1)));
    EXPECT_EQ(choices.chosen, QList<int>{1});
    EXPECT_EQ(control.selectedIndex(), 1);
    EXPECT_FALSE(control.optionAt(0)->isSelected());
    EXPECT_TRUE(control.optionAt(1)->isSelected());
    EXPECT_FALSE(testing_support::renderToPng(control, QStringLiteral("Views/UICheckBoxControl")).isEmpty());
}

TEST_F(SmallControlsTest, BindingSwitchFollowsTheWatchedValueOnTheMainThread)
{
    Flag flag;
    flag.setOn(true);
    auto binding = std::make_unique<HighlightBindingSwitch>(&flag, "on");
    EXPECT_TRUE(binding->isSelected()) << "the value at creation";

    QThread worker;
    QObject context;
    context.moveToThread(&worker);
    worker.start();
    QMetaObject::invokeMethod(&context, [&] { flag.setOn(false); });
    EXPECT_TRUE(testing_support::waitUntil([&] { return !binding->isSelected(); }));
    worker.quit();
    worker.wait();

    flag.setOn(true);
    EXPECT_FALSE(binding->isSelected()) << "applied on a later turn of the main queue";
    QCoreApplication::processEvents();
    EXPECT_TRUE(binding->isSelected());

    binding.reset();
    flag.setOn(false); // no one watches any more
    QCoreApplication::processEvents();
}

TEST_F(SmallControlsTest, TouchRecogniserFiresOnTouchDown)
{
    auto *area = new QWidget(window.get());
    area->setGeometry(window->rect());
    area->show();
    auto *button = new QPushButton(QStringLiteral("x"), area);
    button->setGeometry(50, 50, 80, 40);
    button->show();
    UITouchGestureRecognizer recognizer(area);
    QList<platform::GestureRecognizer::State> states;
    recognizer.setAction([&](platform::GestureRecognizer &r) { states.append(r.state()); });
    ui_testing::press(window.get(), ui_testing::centreInWindow(button));
    EXPECT_EQ(states, QList<platform::GestureRecognizer::State>{platform::GestureRecognizer::State::Recognized})
        << "before the finger lifts";
    EXPECT_TRUE(button->isDown()) << "the touch itself still reaches the button";
    ui_testing::release(window.get(), ui_testing::centreInWindow(button));
    EXPECT_EQ(states.size(), 1);
}

TEST_F(SmallControlsTest, ForwardTouchViewTakesTouchesOnlyOnItsSubviews)
{
    auto *behind = new QPushButton(QStringLiteral("behind"), window.get());
    behind->setGeometry(0, 0, 375, 400);
    behind->show();
    auto *front = new ForwardTouchView(window.get());
    front->setGeometry(0, 0, 375, 400);
    auto *small = new QPushButton(QStringLiteral("front"), front);
    small->setGeometry(20, 20, 80, 40);
    front->show();
    QSignalSpy behindClicks(behind, &QPushButton::clicked);
    QSignalSpy frontClicks(small, &QPushButton::clicked);

    EXPECT_TRUE(front->pointInside({30, 30}));
    EXPECT_FALSE(front->pointInside({200, 200}));
    ui_testing::tap(window.get(), {40, 40});
    ui_testing::tap(window.get(), {200, 200});
    EXPECT_EQ(frontClicks.count(), 1);
    EXPECT_EQ(behindClicks.count(), 1) << "a touch beside the subviews falls through";

    small->move(200, 200);
    EXPECT_TRUE(front->pointInside({210, 210})) << "the touch area follows the subview";
    ui_testing::tap(window.get(), {210, 210});
    EXPECT_EQ(frontClicks.count(), 2);
}

#include "SmallControlsTest.moc"
