#pragma once

#include "Controls/Views/UICheckBoxControl.h"

#include <QString>
#include <QWidget>

class KRButton;
class QLabel;

// The check button with a title that carries the acceptance of the terms of use.
class ChoiceView : public QWidget
{
    Q_OBJECT
public:
    ChoiceView(const QRect &frame, const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    KRButton *checkButton() const { return m_checkButton; }
    void buttonClick(KRButton *button);

private:
    QString m_title;
    KRButton *m_checkButton = nullptr;
};

class LoginChoiceViewDelegate
{
public:
    virtual ~LoginChoiceViewDelegate() = default;
    virtual void didSelectedWithIndex(int index) = 0;
};

// A labelled row with a group of option boxes: the gender on the profile completion screen.
class LoginChoiceView : public QWidget, public UICheckBoxControlDelegate
{
    Q_OBJECT
public:
    LoginChoiceView(const QRect &frame, const QString &logoName, float padding, QWidget *parent = nullptr);

    QString logoName() const { return m_logoName; }
    UICheckBoxControl *checkBoxControl() const { return m_checkBoxControl; }
    bool showHorizontalLine() const { return m_showHorizontalLine; }
    void setShowHorizontalLine(bool show);
    LoginChoiceViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(LoginChoiceViewDelegate *delegate) { m_delegate = delegate; }

    void checkBoxControl(UICheckBoxControl *control, int index) override;

private:
    QString m_logoName;
    float m_padding = 0;
    UICheckBoxControl *m_checkBoxControl = nullptr;
    bool m_showHorizontalLine = true;
    QWidget *m_bottomLine = nullptr;
    LoginChoiceViewDelegate *m_delegate = nullptr;
};
