#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;

// The footer of the settings menu: one button that signs in or out, retitled by the login
// state ("sign_out" on red while logged in, "login" on green otherwise).
class SignInOutView : public QWidget
{
    Q_OBJECT
public:
    explicit SignInOutView(QWidget *parent = nullptr);
    ~SignInOutView() override;

    QPushButton *signInOutButton() const { return m_button; }
    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *m_button = nullptr;
};
