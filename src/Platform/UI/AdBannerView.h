#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QGraphicsOpacityEffect;

namespace platform {

class AdBannerView;

// What a banner tells its host; every call comes on the main thread.
class AdBannerViewDelegate
{
public:
    virtual ~AdBannerViewDelegate() = default;
    // An advertisement is about to show: the host fades the banner in.
    virtual void bannerViewWillLoadAd(AdBannerView *banner) {}
    virtual void bannerViewDidLoadAd(AdBannerView *banner) {}
    // No advertisement came: the host fades the banner out.
    virtual void didFailToReceiveAdWithError(AdBannerView *banner, const QString &error) {}
    // A tap on the advertisement; true lets its action run, also when it leaves the application.
    virtual bool bannerViewActionShouldBegin(AdBannerView *banner, bool willLeaveApplication) { return true; }
    virtual void bannerViewActionDidFinish(AdBannerView *banner) {}
};

// The advertising banner. The desktop has no advertising network, so the banner never loads
// an advertisement: once it is in a window it reports one failure to its delegate, on the
// next turn of the event loop, and stays empty. Its alpha (0 to 1) is the host's to animate.
class AdBannerView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)
public:
    explicit AdBannerView(QWidget *parent = nullptr);

    AdBannerViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(AdBannerViewDelegate *delegate) { m_delegate = delegate; }
    // Never true here.
    bool isBannerLoaded() const { return false; }
    double alpha() const { return m_alpha; }
    // At 0 it lets touches through to what lies under it.
    void setAlpha(double alpha);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reportNoAdvertisement();

    AdBannerViewDelegate *m_delegate = nullptr;
    QPointer<QGraphicsOpacityEffect> m_opacity;
    double m_alpha = 1.0;
    bool m_asked = false;
};

} // namespace platform
