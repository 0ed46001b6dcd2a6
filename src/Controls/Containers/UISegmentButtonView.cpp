#include "Controls/Containers/UISegmentButtonView.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Containers/ViewTags.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QLabel>

UISegmentButtonView::UISegmentButtonView(const QRectF &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame.toRect());
    m_titleLabel = new QLabel(this);
    ViewGeometry::setFrame(m_titleLabel, QRectF(5, 3, width() - 10, 30));
    QFont font = m_titleLabel->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Caption));
    m_titleLabel->setFont(font);
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TextWarmGrey));
    m_titleLabel->setPalette(palette);
}

QString UISegmentButtonView::title() const
{
    return m_titleLabel->text();
}

void UISegmentButtonView::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
}

KRButton *UISegmentButtonView::buttonAtIndex(int index) const
{
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child != m_titleLabel && ViewTags::tag(child) == kButtonTagBase + index)
            return qobject_cast<KRButton *>(child);
    return nullptr;
}

void UISegmentButtonView::setSegTitleArr(const QStringList &titles)
{
    m_segTitleArr = titles;
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == m_titleLabel)
            continue;
        child->hide();
        // Out of the lookups at once, deleted on the next turn of the loop.
        child->setParent(nullptr);
        child->deleteLater();
    }
    const double w = width();
    const qsizetype n = titles.size();
    const double unit = n > 0 ? (w - 10) / double(n) : 0;
    const QFont font = [] {
        QFont f;
        f.setPixelSize(KitStyle::fontSize(FontRole::Detail));
        return f;
    }();
    for (qsizetype i = 0; i < n; ++i) {
        // A repeated title takes the place of its first occurrence, as the row always did.
        const int k = int(titles.indexOf(titles.at(i)));
        auto *button = new KRButton(this);
        button->setImage(Icons::image(IconId::RadioOff, 18), KRButton::Normal);
        button->setImage(Icons::image(IconId::RadioOn, 18), KRButton::Selected);
        button->setTitle(titles.at(i), KRButton::Normal);
        button->setTitleColor(Qt::gray, KRButton::Normal);
        button->setTitleFont(font);
        button->setSelected(k == 0);
        button->sizeToFit();
        const double bw = button->width();
        double x = unit * k + 5 + (unit - bw) / 2;
        if (k == 0)
            x = 5;
        else if (k == n - 1)
            x = w - 5 - bw;
        ViewGeometry::setFrame(button, QRectF(x, ViewGeometry::bottom(m_titleLabel), bw, 30));
        ViewTags::setTag(button, kButtonTagBase + k);
        connect(button, &QAbstractButton::clicked, this, [this, button] { selBtnClick(button); });
        button->show();
    }
}

void UISegmentButtonView::selBtnClick(KRButton *sender)
{
    if (!sender)
        return;
    const int senderTag = ViewTags::tag(sender);
    for (int i = 0; i < m_segTitleArr.size(); ++i)
        if (KRButton *button = buttonAtIndex(i))
            button->setSelected(kButtonTagBase + i == senderTag);
    if (m_didSelectBlock)
        m_didSelectBlock(senderTag - kButtonTagBase);
}

void UISegmentButtonView::resetBtnsStatus()
{
    for (int i = 0; i < m_segTitleArr.size(); ++i)
        if (KRButton *button = buttonAtIndex(i))
            button->setSelected(i == 0);
}
