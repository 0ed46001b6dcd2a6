#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>

class KRButton;
class QXTimelimitView;

// The header of a time-limited offer's section: the offer's icon at the left of a white band
// and the countdown to the offer's end at the right. The 15 points above the band are left
// clear, so the page shows through.
class QXTimelimiHeaderView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "timelimitCollectionHeaderView";
    static constexpr int kTopGap = 15;
    static constexpr int kCountdownRightMargin = 10;

    explicit QXTimelimiHeaderView(QWidget *parent = nullptr);

    QDateTime expireDate() const { return m_expireDate; }
    // The module's expireDate, every time the header is handed out: the count comes back in
    // step with the clock.
    void setExpireDate(const QDateTime &expireDate);

    // Called once when the offer's count reaches its end while shown.
    std::function<void()> OfferDidEnd;

    KRButton *iconButton() const { return m_iconButton; }
    QXTimelimitView *timelimiView() const { return m_timelimiView; }

    // The header's height on a screen of the given width (49 on wide screens, else 43).
    static int heightForScreenWidth(double screenWidth);
    static int iconWidthForScreenWidth(double screenWidth);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setupSubViews();
    void layoutSubViews();

    QDateTime m_expireDate;
    QPointer<KRButton> m_iconButton;
    QPointer<QXTimelimitView> m_timelimiView;
};
