#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Controls/Style/Palette.h"
#include "Profile/Logic/Body/BodyData.h"

#include <QPointer>
#include <QVariantMap>

#include <functional>

class ModifyPropertyAssistObject;
class QLabel;
class QPushButton;

namespace platform {
class ImageView;
class ScrollView;
}

// What the height and weight steps share: the body data they edit by reference, the figure,
// the value label and the two buttons, leaving with or without saving, and the save itself.
// Saving sends sex, height and weight in one change and waits for the server: only an accepted
// change is stored on the logged-in user and announced; a refused one keeps what was stored,
// says why and leaves the buttons usable.
class BodyMeasureViewController : public KorvaViewController
{
    Q_OBJECT
public:
    ~BodyMeasureViewController() override;

    BodyDataPtr userInfo() const { return m_userInfo; }
    // Ignored when the content is the same as now; a value not set takes the default and is
    // written into the body data.
    void setUserInfo(const BodyDataPtr &userInfo);
    platform::ViewController *originVC() const { return m_originVC; }
    void setOriginVC(platform::ViewController *origin) { m_originVC = origin; }
    quint64 gender() const { return m_gender; }
    quint64 value() const { return m_value; }

    // The value under this screen's key differs from the copy taken when the view loaded.
    bool isValueChange() const;
    void valueChanged(double value);
    QString valueText(quint64 value) const;

    void preButtonDidPressed();
    virtual void nextButtonDidPressed() = 0;
    bool navigationControllerShouldPopBack() override;
    bool isSaving() const { return m_saving; }

    QLabel *valueLabel() const { return m_valueLabel; }
    platform::ImageView *figureView() const { return m_figure; }
    QPushButton *leftButton() const { return m_leftButton; }
    QPushButton *rightButton() const { return m_rightButton; }
    platform::ScrollView *scrollView() const { return m_scrollView; }

protected:
    explicit BodyMeasureViewController(QObject *parent = nullptr);

    virtual QString key() const = 0;
    virtual quint64 defaultValue(bool male) const = 0;
    virtual QString valueFormat() const = 0;
    virtual bool maleFigure() const = 0;
    virtual void layoutMeasure() = 0;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Sends the body data, then on acceptance stores and announces it and runs `leave`.
    void saveBodyData(std::function<void()> leave);
    void goBack();
    static void styleButton(QPushButton *button, PaletteRole fill);
    void returnToOrigin();

    QPointer<platform::ViewController> m_originVC;
    quint64 m_gender = 0;
    quint64 m_value = 0;
    QLabel *m_valueLabel = nullptr;
    platform::ImageView *m_figure = nullptr;
    QPushButton *m_leftButton = nullptr;
    QPushButton *m_rightButton = nullptr;
    platform::ScrollView *m_scrollView = nullptr;

private:
    void askToSave();
    void setButtonsEnabled(bool enabled);

    BodyDataPtr m_userInfo;
    QVariantMap m_reference;
    ModifyPropertyAssistObject *m_saver = nullptr;
    bool m_saving = false;
};
