#pragma once

#include <QPointer>
#include <QWidget>

class MyTeamEmptyView;
class QLabel;
class QPushButton;

namespace platform {
class ImageView;
}

class MyTeamEmptyViewDelegate
{
public:
    virtual ~MyTeamEmptyViewDelegate() = default;
    virtual void myTeamEmptyViewDidClickCreateTeamButton(MyTeamEmptyView *view, QPushButton *button) {}
    virtual void myTeamEmptyViewDidClickSearchTeamButton(MyTeamEmptyView *view, QPushButton *button) {}
};

// What the my-teams list shows while the user has no team: a sad face, why a team helps, and
// links to join or create one that the list's owner follows.
class MyTeamEmptyView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kIconSide = 80;
    static constexpr int kTipsHeight = 55;
    static constexpr int kButtonWidth = 80;
    static constexpr int kButtonHeight = 40;

    explicit MyTeamEmptyView(QWidget *parent = nullptr);
    MyTeamEmptyView(const QRect &frame, QWidget *parent = nullptr);
    ~MyTeamEmptyView() override;

    // Not owned; clear it before it goes away.
    MyTeamEmptyViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(MyTeamEmptyViewDelegate *delegate) { m_delegate = delegate; }

    platform::ImageView *iconView() const;
    QLabel *tipsLabel() const;
    QPushButton *searchBtn() const;
    QPushButton *createBtn() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupViews();
    QPushButton *makeLinkButton(const QString &title);

    MyTeamEmptyViewDelegate *m_delegate = nullptr;
    QPointer<platform::ImageView> m_iconView;
    QPointer<QLabel> m_tipsLabel;
    QPointer<QPushButton> m_searchBtn;
    QPointer<QPushButton> m_createBtn;
};
