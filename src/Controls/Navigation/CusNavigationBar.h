#pragma once

#include "Platform/UI/Transitioning.h"
#include "Platform/UI/ViewController.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

class TouchButton;

// Told of the taps on a CusNavigationBar's buttons.
class CusNavigationBarDelegate
{
public:
    virtual ~CusNavigationBarDelegate() = default;
    virtual void cusNavigationBarLeftBtnClick() = 0;
    virtual void cusNavigationBarRightBtnClick() = 0;
};

// A fixed 64-point bar (status band and bar band) with a back button, an optional picture
// button on the right and a title, for screens that hide the navigation controller's bar.
class CusNavigationBar : public QWidget
{
    Q_OBJECT
public:
    // leftTitle may be empty; no rightImageName means no right button. With an attachment the
    // bar lies see-through over a picture.
    CusNavigationBar(const QString &leftTitle, const QString &rightImageName, const QString &title,
                     bool hasAttachment, QWidget *parent = nullptr);

    CusNavigationBarDelegate *delegate() const { return m_delegate.get(); }
    // Not owned; held weakly when it is a QObject.
    void setDelegate(CusNavigationBarDelegate *delegate) { m_delegate.set(delegate); }

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QLabel *titleLb() const { return m_titleLb; }
    TouchButton *leftButton() const { return m_leftButton; }
    // Null when the bar was made without a right picture.
    TouchButton *rightButton() const { return m_rightButton; }

    void hiddenRightButtonOrNot(bool hidden);
    void setBackgroundColorWithHasAttachment(bool hasAttachment);

    void leftBtnClick();
    void rightInterestPointBtnClick();

private:
    platform::WeakDelegate<CusNavigationBarDelegate> m_delegate;
    QString m_title;
    QPointer<QLabel> m_titleLb;
    TouchButton *m_leftButton = nullptr;
    TouchButton *m_rightButton = nullptr;
};
