#pragma once

#include <QLabel>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class KRWebImageButton;

class BottomViewDelegate
{
public:
    virtual ~BottomViewDelegate() = default;
    virtual void buttonClickWith(KRWebImageButton *button) = 0;
};

// The dark translucent bar of the attachment browser: three square picture buttons on a
// white line. The owner loads the pictures and supplies the title label.
class BottomView : public QWidget
{
    Q_OBJECT
public:
    explicit BottomView(const QRect &frame, QWidget *parent = nullptr);

    KRWebImageButton *leftButton() const { return m_left; }
    KRWebImageButton *centerButton() const { return m_center; }
    KRWebImageButton *rightButton() const { return m_right; }
    QLabel *titleLab() const { return m_titleLab; }
    void setTitleLab(QLabel *label) { m_titleLab = label; }
    QWidget *backdrop() const { return m_backdrop; }

    BottomViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(BottomViewDelegate *delegate) { m_delegate = delegate; }

    // The user info of a title notification: its "title" goes into the title label.
    void refreshTitle(const QVariantMap &userInfo);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    KRWebImageButton *makeButton();
    void layoutButtons();

    QWidget *m_backdrop;
    KRWebImageButton *m_left = nullptr;
    KRWebImageButton *m_center = nullptr;
    KRWebImageButton *m_right = nullptr;
    QPointer<QLabel> m_titleLab;
    BottomViewDelegate *m_delegate = nullptr;
};
