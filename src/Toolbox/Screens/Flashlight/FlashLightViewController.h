#pragma once

#include "Controls/Buttons/KRButton.h"
#include "Controls/Buttons/TouchButton.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Platform/Device/Torch.h"
#include "Platform/UI/ImageView.h"

#include <QPointer>

#include <memory>

// The flashlight: the camera's torch lights as the screen opens and one large switch turns it
// off and on. However the screen is left (its back button, a pop, the application closing, its
// deletion) the torch goes off with it.
class FlashLightViewController : public KorvaViewController
{
    Q_OBJECT
public:
    static constexpr int kSwitchWidth = 80;
    static constexpr int kSwitchHeight = 120;

    explicit FlashLightViewController(QObject *parent = nullptr);
    ~FlashLightViewController() override;

    bool hideNavigationBarOnViewAppear() override { return true; }

    platform::ImageView *lightImgView() const { return m_lightImgView; }
    KRButton *openBtn() const { return m_openBtn; }
    TouchButton *backButton() const { return m_backButton; }
    bool isOpen() const { return m_isOpen; }
    // Whether the picture shows the lit lamp.
    bool showsLitLamp() const { return m_showsLit; }

    void openOrClose(KRButton *button);
    void goBack();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    void showLamp(bool lit);
    void showNoTorchMessage();
    void switchTorchOff();

    std::unique_ptr<platform::Torch> m_torch;
    QPointer<platform::ImageView> m_lightImgView;
    QPointer<KRButton> m_openBtn;
    QPointer<TouchButton> m_backButton;
    bool m_isOpen = false;
    bool m_showsLit = false;
};
