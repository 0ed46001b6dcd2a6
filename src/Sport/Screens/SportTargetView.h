#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Platform/UI/ScrollView.h"

#include <QColor>

class QLabel;
class CustomTextFieldView;
class KeyboardHandler;

namespace platform {
class ImageView;
}

// One level of the sport targets: its logo, its title and three rows for the daily calories
// (kcal), distance (km) and steps. It stores and checks nothing; the targets screen reads the
// typed texts from the rows.
class SportTargetView : public platform::ScrollView
{
    Q_OBJECT
public:
    explicit SportTargetView(QWidget *parent = nullptr);
    ~SportTargetView() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QString logoName() const { return m_logoName; }
    void setLogoName(const QString &name);
    quint64 value1() const { return m_values[0]; }
    quint64 value2() const { return m_values[1]; }
    quint64 value3() const { return m_values[2]; }
    void setValue1(quint64 value) { setValue(0, value); }
    void setValue2(quint64 value) { setValue(1, value); }
    void setValue3(quint64 value) { setValue(2, value); }
    float yPos() const { return m_yPos; }
    void setYPos(float y);

    CustomTextFieldView *textFieldView1() const { return m_rows[0]; }
    CustomTextFieldView *textFieldView2() const { return m_rows[1]; }
    CustomTextFieldView *textFieldView3() const { return m_rows[2]; }
    QWidget *containerView() const { return m_containerView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    KeyboardHandler *keyboardHandler();

    void closeKeyboard();
    // How far the content rises for the card to clear a keyboard of that height by 74 points.
    float heightForScroll(float keyboardHeight) const;
    void layoutTargetSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setValue(int row, quint64 value);

    platform::ImageView *m_logoView = nullptr;
    QWidget *m_containerView = nullptr;
    QLabel *m_titleLabel = nullptr;
    CustomTextFieldView *m_rows[3] = {};
    float m_yPos = 0;
    QString m_logoName, m_title;
    QColor m_color;
    quint64 m_values[3] = {0, 0, 0};
    KeyboardHandler *m_keyboardHandler = nullptr;
    NotificationExt m_observers;
};
