/*
 * Lights the device torch while its view is shown and draws a lamp picture and a switch that go
 * with it. Three states are kept apart: the torch itself, m_isOpen for whether the user's switch
 * counts as on, and the lamp picture, which starts lit even when the torch fails. The switch
 * changes all three together, while leaving, destruction and application exit go through
 * switchTorchOff, which touches the torch alone.
 */
#include "Toolbox/Screens/Flashlight/FlashLightViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Toolbox/Screens/ToolboxStyle.h"

#include <QResizeEvent>

namespace {

using platform::keytext::text;

constexpr int kFlashStatusBarHeight = 20;
constexpr int kFlashBarHeight = 44;
constexpr int kFlashLampPoints = 150;
// The lamp sits between the bar and the switch.
constexpr int kFlashLampTop = kFlashStatusBarHeight + kFlashBarHeight;

// Keeps the switch centred with its top at half the height when the view resizes.
class FlashLightRootView : public QWidget
{
public:
    // Both stay null until viewDidLoad sets them, so a resize before that moves nothing.
    QPointer<QWidget> lamp;
    QPointer<QWidget> control;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Lamp and switch share height() / 2 as their border. At a height of 667 the lamp covers
        // 64 to 333 and the switch starts at 333.
        if (lamp)
            lamp->setGeometry(0, kFlashLampTop, width(), height() / 2 - kFlashLampTop);
        if (control)
            control->move((width() - control->width()) / 2, height() / 2);
    }
};

} // namespace

FlashLightViewController::FlashLightViewController(QObject *parent) : KorvaViewController(parent)
{
    // Closing the application leaves no light on.
    platform::NotificationCenter::defaultCenter().addObserver(this, platform::UIApplicationWillTerminateNotification, nullptr,
                                                              [this](const platform::Notification &) { switchTorchOff(); });
}

FlashLightViewController::~FlashLightViewController()
{
    // The observer's callback captures this, so it is removed before the object goes away.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    switchTorchOff();
}

void FlashLightViewController::loadView()
{
    // viewDidLoad casts the view to this type without a check, so the root must stay a
    // FlashLightRootView.
    auto *root = new FlashLightRootView;
    root->resize(platform::kDefaultWindowSize);
    setView(root);
}

void FlashLightViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    auto *root = static_cast<FlashLightRootView *>(view());
    platform::setBackgroundColor(root, ToolboxStyle::toolPage());

    m_lightImgView = new platform::ImageView(root);
    m_lightImgView->setObjectName(QStringLiteral("lightImgView"));
    m_lightImgView->setContentMode(platform::ImageView::ContentMode::Center);
    root->lamp = m_lightImgView;

    m_backButton = new TouchButton(root);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setImage(Icons::image(IconId::Back, 24, PaletteRole::OnBrand), KRButton::Normal);
    m_backButton->sizeToFit();
    // Centres the button in the bar: one 24 high would sit at 20 + (44 - 24) / 2 = 30.
    m_backButton->move(10, kFlashStatusBarHeight + (kFlashBarHeight - m_backButton->height()) / 2);
    m_backButton->setTouchInset({10, 5, 10, 40});
    connect(m_backButton, &QAbstractButton::clicked, this, &FlashLightViewController::goBack);

    m_openBtn = new KRButton(root);
    m_openBtn->setObjectName(QStringLiteral("openBtn"));
    m_openBtn->setImage(Icons::image(IconId::FlashlightSwitchOff, kSwitchWidth, PaletteRole::SecondaryText), KRButton::Normal);
    m_openBtn->setImage(Icons::image(IconId::FlashlightSwitchOn, kSwitchWidth, PaletteRole::Brand), KRButton::Selected);
    m_openBtn->resize(kSwitchWidth, kSwitchHeight);
    root->control = m_openBtn;
    connect(m_openBtn, &QAbstractButton::clicked, this, [this] { openOrClose(m_openBtn); });
    // The first placement, made without waiting for a resize event. It repeats the formulas of
    // FlashLightRootView::resizeEvent, and the two must be changed together.
    m_lightImgView->setGeometry(0, kFlashLampTop, root->width(), root->height() / 2 - kFlashLampTop);
    m_openBtn->move((root->width() - kSwitchWidth) / 2, root->height() / 2);

    // The lamp shows lit from the start, also where there is no torch to light.
    showLamp(true);
    // The screen counts the torch as on only once it is lit, so that without one each tap on
    // the switch says why nothing lights.
    m_torch = std::make_unique<platform::Torch>();
    m_isOpen = m_torch->hasTorch() && m_torch->setOn(true);
    m_openBtn->setSelected(m_isOpen);
    if (!m_isOpen)
        showNoTorchMessage();
}

// Changes the picture only; neither the torch nor m_isOpen follows it.
void FlashLightViewController::showLamp(bool lit)
{
    m_showsLit = lit;
    if (m_lightImgView)
        m_lightImgView->setImage(lit ? Icons::image(IconId::FlashlightLit, kFlashLampPoints)
                                     : Icons::image(IconId::FlashlightDark, kFlashLampPoints));
}

void FlashLightViewController::showNoTorchMessage()
{
    ViewControllerProgress::showMessageWithStatus(this, text("请设置iphone，允许应用程序使用相机"), MessageStatus::Failed);
}

void FlashLightViewController::openOrClose(KRButton *button)
{
    // The torch object is created in viewDidLoad, so before that a call does nothing.
    if (!m_torch)
        return;
    if (m_isOpen) {
        if (!m_torch->hasTorch())
            return;
        m_torch->setOn(false);
        m_isOpen = false;
        showLamp(false);
        if (button)
            button->setSelected(false);
        return;
    }
    // A failed attempt leaves m_isOpen, the lamp picture and the switch untouched, so the next tap
    // tries again and repeats the message.
    if (!m_torch->hasTorch() || !m_torch->setOn(true)) {
        showNoTorchMessage();
        return;
    }
    m_isOpen = true;
    showLamp(true);
    if (button)
        button->setSelected(true);
}

// Asks the torch itself rather than m_isOpen, and touches no widget, so the destructor can call it
// too. m_isOpen stays as it was; viewDidDisappear resets it.
void FlashLightViewController::switchTorchOff()
{
    if (m_torch && m_torch->isOn())
        m_torch->setOn(false);
}

void FlashLightViewController::viewDidDisappear(bool animated)
{
    KorvaViewController::viewDidDisappear(animated);
    // Popped by a gesture or from elsewhere, or hidden by the tab bar: the light goes too.
    switchTorchOff();
    // Without this reset the switch would still look on when the view returns, and the first tap
    // would run the switching-off branch instead of lighting the torch.
    if (m_isOpen) {
        m_isOpen = false;
        showLamp(false);
        if (m_openBtn)
            m_openBtn->setSelected(false);
    }
}

void FlashLightViewController::goBack()
{
    // Puts the light out at the tap instead of waiting for the view to disappear; viewDidDisappear
    // still resets the switch, as m_isOpen is unchanged here.
    switchTorchOff();
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
