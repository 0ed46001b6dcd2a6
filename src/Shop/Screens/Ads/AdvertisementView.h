#pragma once

#include "Shop/Services/Ads/NSAdvertisement.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class AdvertisementView;

namespace platform {
class ImageView;
class Timer;
}

// Told when the splash goes. Held weakly: a destroyed delegate is told nothing.
class AdvertisementViewDelegate
{
public:
    AdvertisementViewDelegate() = default;
    AdvertisementViewDelegate(const AdvertisementViewDelegate &) = delete;
    AdvertisementViewDelegate &operator=(const AdvertisementViewDelegate &) = delete;
    virtual ~AdvertisementViewDelegate() = default;

    // link: the advertisement's link when the user tapped the picture, else nothing. Links
    // travel as text: a detail link's authority is no host name, which QUrl refuses.
    virtual void willDismissByOpenWeb(AdvertisementView *view, const std::optional<QString> &link) = 0;

private:
    friend class AdvertisementView;
    std::shared_ptr<AdvertisementViewDelegate *> m_lifetime = std::make_shared<AdvertisementViewDelegate *>(this);
};

// The full-screen splash advertisement: its picture, a countdown from 3 and a skip button. It
// closes by itself on the fourth tick of the countdown, on skip, or on a tap when the
// advertisement has a link; closing fades it out while it grows, then removes it.
class AdvertisementView : public QWidget
{
    Q_OBJECT
public:
    explicit AdvertisementView(const QRect &frame, QWidget *parent = nullptr);
    ~AdvertisementView() override;

    AdvertisementViewDelegate *delegate() const;
    void setDelegate(AdvertisementViewDelegate *delegate);

    const std::optional<NSAdvertisement> &advertisement() const { return m_advertisement; }
    // Shows the cached picture of the advertisement's file id.
    void setAdvertisement(const NSAdvertisement &advertisement);

    qint32 currentTime() const { return m_currentTime; }
    bool isClosing() const { return m_closing; }

    QPushButton *skipButton() const { return m_skipButton; }
    QLabel *countdownLabel() const { return m_countdownLabel; }
    platform::ImageView *pictureView() const { return m_picture; }

    // A tap on the picture: opens the link when there is one, else the countdown goes on.
    void tapAdvertisement();
    void skip();
    void dismissWithUrl(const std::optional<QString> &link);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setupSubViews();
    void layoutSubViews();
    void countdownTick();
    void removeFromScreen();

    platform::ImageView *m_picture = nullptr;
    QPushButton *m_skipButton = nullptr;
    QLabel *m_countdownLabel = nullptr;
    platform::Timer *m_countdownTimer = nullptr;
    qint32 m_currentTime = 0;
    std::weak_ptr<AdvertisementViewDelegate *> m_delegate;
    std::optional<NSAdvertisement> m_advertisement;
    bool m_closing = false;
    QImage m_closingSnapshot; // what the view showed when it began to close
    double m_closeProgress = 0;
};
