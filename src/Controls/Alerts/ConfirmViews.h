#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class ShapeLayer;

namespace platform {
class ImageView;
}

// A dark cover over the whole window with a text, an OK and a cancel button, faded in and out.
// Both buttons only close it; callers add their own action to the OK button.
class FullscreenConfirmView : public QWidget
{
    Q_OBJECT
public:
    explicit FullscreenConfirmView(QWidget *parent = nullptr);

    QLabel *textLabel() const { return m_textLabel; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    // Fades in over the key window.
    void show();
    // Fades out, then leaves the window and is deleted later.
    void dismiss();
    void okButtonTapped();
    void cancelButtonTapped();

private:
    QLabel *m_textLabel = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_dismissing = false;
};

// A check box with a label, for a choice such as not asking again; it starts checked.
class ReminderView : public QWidget
{
    Q_OBJECT
public:
    explicit ReminderView(const QRect &frame, QWidget *parent = nullptr);

    bool isSelect() const { return m_isSelect; }
    void setIsSelect(bool select);
    QLabel *reminderLab() const { return m_label; }
    platform::ImageView *checkImageView() const { return m_check; }
    // "sport_item_select_yes" when checked, else "sport_item_select_no".
    QString checkImageName() const;
    // A tap anywhere on the view.
    void selectClick();

private:
    QLabel *m_label = nullptr;
    platform::ImageView *m_check = nullptr;
    bool m_isSelect = true;
};

// A cancel and a confirm button side by side under a hairline, split by another.
class YesOrCancelButtonsView : public QWidget
{
    Q_OBJECT
public:
    explicit YesOrCancelButtonsView(QWidget *parent = nullptr);

    QPushButton *yesButton() const { return m_yes; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The hairlines drawn now.
    QList<ShapeLayer *> hairlines() const;

    void setupView();
    void setupButtonFrame();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *m_yes = nullptr;
    QPushButton *m_cancel = nullptr;
    QPointer<ShapeLayer> m_horizontal;
    QPointer<ShapeLayer> m_vertical;
};

// The body of a confirmation with a check box under its message (delete a track, and also
// its copy in the cloud). Callers read the box's checked state when the alert is confirmed.
class CheckBoxAlert : public QWidget
{
    Q_OBJECT
public:
    explicit CheckBoxAlert(QWidget *parent = nullptr);
    QLabel *messageLabel() const { return m_messageLabel; }
    // Checkable: its checked state is the box's.
    QPushButton *checkBoxButton() const { return m_checkBoxButton; }
    void checkBoxTapped(QPushButton *button);

private:
    QLabel *m_messageLabel = nullptr;
    QPushButton *m_checkBoxButton = nullptr;
};

// The body of the upload confirmation with one choice button.
class UploadTrackMarkPointAlert : public QWidget
{
    Q_OBJECT
public:
    explicit UploadTrackMarkPointAlert(QWidget *parent = nullptr);
    // Checkable: its checked state is the choice.
    QPushButton *selectButton() const { return m_selectButton; }
    void selectButtonTapped(QPushButton *button);

private:
    QPointer<QPushButton> m_selectButton;
};

// A line-width chooser: a slider from 1 to 10 and a sample line as tall as the width.
class SliderAlert : public QWidget
{
    Q_OBJECT
public:
    explicit SliderAlert(QWidget *parent = nullptr);

    QWidget *lineImgView() const { return m_lineImgView; }
    // Runs in hundredths from 100 to 1000, so it moves as smoothly as a width of 1 to 10.
    QSlider *lineSlider() const { return m_lineSlider; }
    static constexpr int kSliderScale = 100;
    double sliderValue() const;
    qint32 lineWidth() const { return m_lineWidth; }
    void setLineWidth(qint32 width);
    void updateView();
    // The slider's value-changed action, with the value it shows.
    void changeTheLineWidth(double value);

private:
    void awakeFromNib();

    QPointer<QWidget> m_lineImgView;
    QPointer<QSlider> m_lineSlider;
    qint32 m_lineWidth = 1;
};
