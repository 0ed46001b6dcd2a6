#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QXPopupView;

namespace platform {
class ImageView;
class ViewController;
}

// The rating card: the "comment-score" picture over a white body with the question and three
// choices. Each choice acts only while the card is the content of a popup.
class CommentAppView : public QWidget
{
    Q_OBJECT
public:
    explicit CommentAppView(const QRect &frame, QWidget *parent = nullptr);

    // The size of the picture "comment-score", in points.
    static QSizeF logoSize();
    static double heightOfView();
    // The bordered white button of "我要提意见" and "我再看看".
    static QPushButton *button1WithTitle(const QString &title);
    // The filled green button of "不错,给开发者鼓励".
    static QPushButton *button2WithTitle(const QString &title);

    QWidget *contentView() const { return m_contentView; }
    platform::ImageView *logoView() const { return m_logoView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *feedbackButton() const { return m_feedbackButton; }
    QPushButton *seeLaterButton() const { return m_seeLaterButton; }
    QPushButton *goodButton() const { return m_goodButton; }

    void feedbackButtonClick();
    void seeLaterButtonClick();
    void goodButtonClick();
    // True with a logged-in user; otherwise asks whether to log in (yes opens the login) and
    // answers false.
    static bool checkLogin();

    void layoutSubviews();

    // The screen whose view holds widget (the nearest one up its parents), or null.
    static platform::ViewController *screenOfView(QWidget *widget);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initViews();
    // The popup the card is the content of, or null.
    QXPopupView *popup() const;

    QWidget *m_contentView = nullptr;
    platform::ImageView *m_logoView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_feedbackButton = nullptr;
    QPushButton *m_seeLaterButton = nullptr;
    QPushButton *m_goodButton = nullptr;
};
