#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Profile/Logic/Body/BodyData.h"

#include <QPointer>

class QLabel;
class QPushButton;

// The first body data step: two large picture buttons, female and male. A tap puts the sex
// into the body data and opens the height step with the same body data and return screen.
class SexySettingViewController : public KorvaViewController
{
    Q_OBJECT
public:
    explicit SexySettingViewController(QObject *parent = nullptr);

    // Created empty on first use; the opener may replace it.
    BodyDataPtr userInfo();
    void setUserInfo(const BodyDataPtr &userInfo) { m_userInfo = userInfo; }
    platform::ViewController *originVC() const { return m_originVC; }
    void setOriginVC(platform::ViewController *origin) { m_originVC = origin; }

    void femaleButtonClick();
    void maleButtonClick();
    void showHeightSettingViewController();

    QPushButton *femaleButton() const { return m_femaleButton; }
    QPushButton *maleButton() const { return m_maleButton; }
    QLabel *femaleLabel() const { return m_femaleLabel; }
    QLabel *maleLabel() const { return m_maleLabel; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    BodyDataPtr m_userInfo;
    QPointer<platform::ViewController> m_originVC;
    QPushButton *m_femaleButton = nullptr, *m_maleButton = nullptr;
    QLabel *m_femaleLabel = nullptr, *m_maleLabel = nullptr;
};
