/*
 * Shows share platforms as a card of swipeable pages and reports the one chosen. The entries come
 * from the caller or from initDatas, and initViews cuts them into pages whose taps arrive at
 * didSelectedAtIndex. That method turns page and index into a platform name, closes the enclosing
 * popup, and only then calls the delegate and the action block. Tapping an entry or the close
 * button has an effect only while the direct parent is a QXPopupView.
 */
#include "Share/Screens/Popups/SharePopupContentView.h"

#include "Share/Kit/Wrapper/UMShareAssistObejct.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/PageControl.h"

#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

SharePopupContentView::SharePopupContentView(QWidget *parent) : SharePopupContentView(initDatas(), parent) {}

SharePopupContentView::SharePopupContentView(const QVariantList &items, QWidget *parent) : QWidget(parent), m_items(items)
{
    initViews();
}

SharePopupContentView::~SharePopupContentView()
{
    // The scroll view is a child and is deleted by the QWidget base destructor, after the delegate
    // part of this object is gone. Clearing the delegate keeps it from calling into that destroyed
    // part.
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
}

QVariantList SharePopupContentView::initDatas()
{
    // If the resource cannot be opened or does not hold a JSON array, the list stays empty and the
    // card has no pages.
    QFile file(QStringLiteral(":/plist/ShareTo.json"));
    QVariantList items;
    if (file.open(QIODevice::ReadOnly))
        items = QJsonDocument::fromJson(file.readAll()).toVariant().toList();
    auto removeFirst = [&items](const char *platform) {
        const int at = indexForPlatform(QLatin1String(platform), items);
        if (at >= 0)
            items.removeAt(at);
    };
    // One check of the session type decides for both WeChat entries; the QQ check below likewise
    // covers Qzone.
    if (!UMShareAssistObejct::isPlatformInstalled(UMSocialPlatformType_WechatSession)) {
        removeFirst(kUMShareToWechatTimeline);
        removeFirst(kUMShareToWechatSession);
    }
    if (!UMShareAssistObejct::isPlatformInstalled(UMSocialPlatformType_QQ)) {
        removeFirst(kUMShareToQzone);
        removeFirst(kUMShareToQQ);
    }
    return items;
}

int SharePopupContentView::indexForPlatform(const QString &platform, const QVariantList &items)
{
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).toMap().value(QStringLiteral("platform")).toString() == platform)
            return i;
    }
    return -1;
}

QVariantList SharePopupContentView::itemsAtPage(int page) const
{
    // With 11 entries page 1 yields entries 8 to 10; a page past the end yields an empty list.
    return m_items.mid(qsizetype(page) * kItemsPerPage, kItemsPerPage);
}

SharePageView *SharePopupContentView::pageViewAtPage(int page) const
{
    return m_pageViews.value(page);
}

void SharePopupContentView::setTitle(const QString &title)
{
    m_title = title;
    if (m_titleLabel)
        m_titleLabel->setText(title);
}

void SharePopupContentView::initViews()
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::Text));
    m_titleLabel->setPalette(palette);

    m_scrollView = new platform::ScrollView(this);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setDelegate(this);
    // Rounds up: 8 entries make 1 page, 9 make 2, and none make 0.
    m_pages = quint64(m_items.size() / kItemsPerPage + (m_items.size() % kItemsPerPage ? 1 : 0));
    for (quint64 page = 0; page < m_pages; ++page) {
        auto *pageView = new SharePageView;
        pageView->setObjectName(QString::number(kPageTagBase + page));
        pageView->setDelegate(this);
        // The empty frame is provisional; layoutViews gives each page its place once all of them
        // exist.
        m_scrollView->addSubviewInContent(pageView, QRectF());
        pageView->setItems(itemsAtPage(int(page)));
        m_pageViews.append(pageView);
    }

    m_closeButton = new KRButton(this);
    m_closeButton->setImage(Icons::imageForName(QStringLiteral("share_close"), 30), KRButton::Normal);
    connect(m_closeButton, &QAbstractButton::clicked, this, &SharePopupContentView::closeButtonClick);

    // The page control exists only for two or more pages, so its other uses check for null.
    if (m_pages > 1) {
        m_pageControl = new platform::PageControl(this);
        m_pageControl->setNumberOfPages(int(m_pages));
        m_pageControl->setCurrentPage(0);
        m_pageControl->setPageIndicatorTintColor(Palette::color(PaletteRole::Divider));
        m_pageControl->setCurrentPageIndicatorTintColor(Palette::color(PaletteRole::SecondaryTextMid));
    }
    layoutViews();
}

void SharePopupContentView::layoutViews()
{
    if (!m_scrollView)
        return;
    const int w = width();
    m_titleLabel->setGeometry(20, 10, w - 40, 20);
    m_scrollView->setGeometry(0, 40, w, 160);
    const QSizeF pageSize(w, 160);
    // Pages stand side by side, each as wide as the card: at a width of 300, page 2 starts at x =
    // 600.
    for (int page = 0; page < m_pageViews.size(); ++page)
        m_scrollView->setFrameInContent(m_pageViews.at(page), QRectF(QPointF(page * w, 0), pageSize));
    m_scrollView->setContentSize(QSizeF(double(m_pages) * w, 160));
    const QSize close = m_closeButton->sizeHint().expandedTo(QSize(30, 30));
    m_closeButton->setGeometry((w - close.width()) / 2, height() - 10 - close.height(), close.width(), close.height());
    // QRect::bottom is one less than the true edge, hence the + 1. The dots take y 190 to 200, the
    // last ten units of the scroll area.
    if (m_pageControl)
        m_pageControl->setGeometry(10, m_scrollView->geometry().bottom() + 1 - 10, w - 20, 10);
}

void SharePopupContentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void SharePopupContentView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // Half of the 0.3 pen falls outside the path, so insetting by 0.15 keeps the whole border
    // within the widget.
    card.addRoundedRect(QRectF(rect()).adjusted(0.15, 0.15, -0.15, -0.15), 3, 3);
    painter.fillPath(card, Palette::color(PaletteRole::Frost));
    painter.setPen(QPen(Palette::color(PaletteRole::Separator), 0.3));
    painter.drawPath(card);
}

void SharePopupContentView::mousePressEvent(QMouseEvent *event)
{
    // Taps on the card stay on the card, away from the popup's backdrop.
    event->accept();
}

void SharePopupContentView::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    // The width check avoids a division by zero. An offset of 600 at a width of 300 selects page
    // 2.
    if (m_pageControl && scrollView->width() > 0)
        m_pageControl->setCurrentPage(int(scrollView->contentOffset().x() / scrollView->width()));
}

void SharePopupContentView::didSelectedAtIndex(SharePageView *pageView, int index)
{
    // A page that is not in this card gives -1 and the tap is ignored.
    const int page = int(m_pageViews.indexOf(pageView));
    if (page < 0)
        return;
    auto *popup = qobject_cast<QXPopupView *>(parentWidget());
    if (!popup)
        return;
    // Index 2 on page 1 is entry 1 * 8 + 2 = 10 of the whole list.
    const int overall = page * kItemsPerPage + index;
    // Becomes null by itself if the card is destroyed before the callback, so the delegate must be
    // ready for a null content view.
    QPointer<SharePopupContentView> self(this);
    // Everything the report needs is copied, since the card goes with the popup.
    const QString platform = m_items.value(overall).toMap().value(QStringLiteral("platform")).toString();
    SharePopupContentViewDelegate *delegate = m_delegate;
    auto actionBlock = m_actionBlock;
    // The callback ignores its bool argument. An entry without a platform name still closes the
    // popup but is not reported.
    popup->hideWithAnimated(true, [self, platform, delegate, actionBlock](bool) {
        if (platform.isEmpty())
            return;
        if (delegate)
            delegate->didSelectedAtPlatform(self.data(), platform);
        if (actionBlock)
            actionBlock(platform);
    });
}

void SharePopupContentView::closeButtonClick()
{
    if (auto *popup = qobject_cast<QXPopupView *>(parentWidget()))
        popup->hideWithAnimated(true);
}
