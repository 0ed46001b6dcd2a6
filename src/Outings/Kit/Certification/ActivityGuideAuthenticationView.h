#pragma once

#include "Outings/Services/Leader/GuideRecords.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The strip of the outings page, "领队认证后享有4大特权" with "申请领队认证": hidden for a
// certified leader, "审核中" and disabled while an application is under review.
class ActivityGuideAuthenticationView : public QWidget
{
    Q_OBJECT
public:
    using AuthBtnClickBlock = std::function<void(ActivityGuideAuthenticationView *view, QPushButton *button)>;

    explicit ActivityGuideAuthenticationView(QWidget *parent = nullptr);

    const GuideAuthenticationPtr &auth() const { return m_auth; }
    void setAuth(const GuideAuthenticationPtr &auth);
    void setAuthBtnClickBlock(AuthBtnClickBlock block) { m_authBtnClickBlock = std::move(block); }
    void authBtnClick();

    QLabel *textLabel() const { return m_label; }
    QPushButton *authButton() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyLook(bool reviewing);

    GuideAuthenticationPtr m_auth;
    AuthBtnClickBlock m_authBtnClickBlock;
    QPointer<QLabel> m_label;
    QPointer<QPushButton> m_button;
};

// The leader privileges over the whole screen with "立即申请"; what applying does is the
// showing page's business.
class GuideAuthStatePopupView : public QWidget
{
    Q_OBJECT
public:
    using AppleBlock = std::function<void(GuideAuthStatePopupView *popup)>;

    explicit GuideAuthStatePopupView(QWidget *parent = nullptr);

    void setAppleBlock(AppleBlock block) { m_appleBlock = std::move(block); }
    // Over the key window.
    void show();
    void showInView(QWidget *view);
    void viewDisappear();
    void colseBtnClick() { viewDisappear(); }
    void authApplyBtnClick();

    // The picture's frame for a view of that size: its own size, or shrunk with its
    // proportions to fit 30 points inside the view.
    static QRectF pictureFrame(const QSizeF &picture, const QSizeF &view);
    QWidget *pictureView() const { return m_picture; }
    QPushButton *closeButton() const { return m_closeBtn; }
    QPushButton *applyButton() const { return m_applyBtn; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutViews();

    AppleBlock m_appleBlock;
    QPointer<QWidget> m_picture;
    QPointer<QPushButton> m_closeBtn;
    QPointer<QPushButton> m_applyBtn;
};
