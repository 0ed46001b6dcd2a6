#pragma once

#include <QAbstractButton>
#include <QPointer>

class KRImageView;
class QLabel;

// The create-team button at the top of the my-teams list: icon, title, one line of
// explanation and the grey strip that parts it from the list. The host takes its clicks.
class CreateTeamView : public QAbstractButton
{
    Q_OBJECT
public:
    // The height the list gives it, the bottom strip included.
    static constexpr int kPreferredHeight = 80;

    explicit CreateTeamView(QWidget *parent = nullptr);
    CreateTeamView(const QRect &frame, QWidget *parent = nullptr);
    ~CreateTeamView() override;

    KRImageView *iconView() const;
    QLabel *titleLb() const;
    QLabel *subTitleLb() const;
    QWidget *lineView() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupViews();

    QPointer<KRImageView> m_iconView;
    QPointer<QLabel> m_titleLb;
    QPointer<QLabel> m_subTitleLb;
    QPointer<QWidget> m_lineView;
};
