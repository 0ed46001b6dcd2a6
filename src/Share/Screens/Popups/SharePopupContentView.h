#pragma once

#include "Share/Screens/Popups/SharePageView.h"

#include "Platform/UI/ScrollView.h"

#include <QString>
#include <QVariantList>
#include <QWidget>

#include <functional>

class KRButton;
class QLabel;
class SharePopupContentView;

namespace platform {
class PageControl;
}

class SharePopupContentViewDelegate
{
public:
    virtual ~SharePopupContentViewDelegate() = default;
    virtual void didSelectedAtPlatform(SharePopupContentView *contentView, const QString &platform) = 0;
};

// The share card for a QXPopupView: a title and pages of the "ShareTo" platforms installed;
// a tap closes the popup and then reports the platform's name.
class SharePopupContentView : public QWidget, public SharePageViewDelegate, public platform::ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kItemsPerPage = 8;
    static constexpr int kPageTagBase = 1000;

    // With the "ShareTo" platforms installed.
    explicit SharePopupContentView(QWidget *parent = nullptr);
    // With the entries given, as they are.
    explicit SharePopupContentView(const QVariantList &items, QWidget *parent = nullptr);
    ~SharePopupContentView() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QVariantList items() const { return m_items; }
    void setDelegate(SharePopupContentViewDelegate *delegate) { m_delegate = delegate; }
    void setActionBlock(std::function<void(const QString &platform)> block) { m_actionBlock = std::move(block); }
    quint64 pages() const { return m_pages; }

    // The "ShareTo" list without the platforms whose applications are missing.
    static QVariantList initDatas();
    // The first entry naming the platform, -1 when none.
    static int indexForPlatform(const QString &platform, const QVariantList &items);
    QVariantList itemsAtPage(int page) const;
    SharePageView *pageViewAtPage(int page) const;
    platform::PageControl *pageControl() const { return m_pageControl; }
    KRButton *closeButton() const { return m_closeButton; }

    void didSelectedAtIndex(SharePageView *pageView, int index) override;
    void closeButtonClick();
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void initViews();
    void layoutViews();

    QString m_title;
    QVariantList m_items;
    quint64 m_pages = 0;
    SharePopupContentViewDelegate *m_delegate = nullptr;
    std::function<void(const QString &)> m_actionBlock;
    QLabel *m_titleLabel = nullptr;
    platform::ScrollView *m_scrollView = nullptr;
    QList<SharePageView *> m_pageViews;
    KRButton *m_closeButton = nullptr;
    platform::PageControl *m_pageControl = nullptr;
};
