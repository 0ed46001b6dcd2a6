#include "Feed/Screens/Layouts/DynamicPraiseUsersIconView.h"

#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/Foundation/Localization.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPraiseHeartPoints = 14;

} // namespace

DynamicPraiseUsersIconView::DynamicPraiseUsersIconView(QWidget *parent)
    : QWidget(parent)
{
    initViews();
}

DynamicPraiseUsersIconView::DynamicPraiseUsersIconView(const QRectF &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame.toRect());
    initViews();
}

void DynamicPraiseUsersIconView::initViews()
{
    if (!m_heartImageView) {
        m_heartImageView = new platform::ImageView(this);
        m_heartImageView->setImage(Icons::image(IconId::FeedPraised, kPraiseHeartPoints));
        m_heartImageView->resize(kPraiseHeartPoints, kPraiseHeartPoints);
    }
    if (!m_countLb) {
        m_countLb = new QLabel(this);
        m_countLb->setFont(KitStyle::font(FontRole::Caption));
        m_countLb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette palette = m_countLb->palette();
        palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TertiaryText));
        m_countLb->setPalette(palette);
        m_countLb->resize(0, 0);
        m_countLb->hide();
    }
}

void DynamicPraiseUsersIconView::settingPraiseUserArray(const QList<KorvaIMBaseUserInfoPtr> &users, qint64 totalCount)
{
    m_userArray = users;
    m_totalCount = totalCount;
    setNeedsLayout();
}

void DynamicPraiseUsersIconView::setNeedsLayout()
{
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

bool DynamicPraiseUsersIconView::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && m_layoutPending) {
        layoutSubviews();
        return true;
    }
    return QWidget::event(event);
}

void DynamicPraiseUsersIconView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void DynamicPraiseUsersIconView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::white);
}

void DynamicPraiseUsersIconView::layoutSubviews()
{
    m_layoutPending = false;
    const double w = width();
    const double h = height();
    const QSizeF heart = m_heartImageView->image().deviceIndependentSize();
    m_heartImageView->setGeometry(QRectF(10, (h - heart.height()) / 2, heart.width(), heart.height()).toRect());
    const double heartRight = 10 + heart.width();
    const double step = h - 3;
    // The heads that fit while 120 points stay free for the count text; with no count text to
    // show, all the width but a margin.
    qint64 fit = step > 0 ? qint64(std::trunc((w - heartRight - 100 - 20) / step)) : 0;
    if (m_totalCount <= kMaxHeads && step > 0) {
        const qint64 all = qint64(std::trunc((w - heartRight - 15) / step));
        if (m_userArray.size() <= all)
            fit = all;
    }
    const int shown = int(std::max<qint64>(0, std::min({fit, qint64(kMaxHeads), qint64(m_userArray.size())})));
    for (int i = 0; i < shown; ++i) {
        if (i >= m_userIconViews.size()) {
            auto *head = new KRImageView(this);
            head->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, int(std::max(1.0, h))));
            head->setPlacehoderMode(KRImageView::ContentMode::ScaleToFill);
            head->setGeometry(QRectF((h - 2) * i + heartRight + 8, 0, h, h).toRect());
            ViewDrawing::roundCornerWithRadius(head, h / 2);
            m_userIconViews.append(head);
        }
        KRImageView *head = m_userIconViews.at(i);
        const KorvaIMBaseUserInfoPtr &user = m_userArray.at(i);
        head->setFileId(user ? user->picID() : 0, kHeadSpec);
        head->show();
    }
    for (int i = shown; i < m_userIconViews.size(); ++i)
        m_userIconViews.at(i)->hide();
    m_shownHeads = shown;
    if (m_totalCount > shown) {
        m_countLb->setText(KRLocalizedString(QStringLiteral("等%zd人觉得很赞")).replace(QStringLiteral("%zd"), QString::number(m_totalCount)));
        if (m_countLb->width() <= 0)
            m_countLb->setGeometry(QRectF(w - 110, 0, 100, h).toRect());
        m_countLb->show();
    } else {
        m_countLb->hide();
    }
}
