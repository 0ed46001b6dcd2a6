#include "Controls/Menus/LYTActionSheet.h"

#include "Base/Helpers/Interpolation.h"
#include "Controls/Menus/ActionSheetItemView.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

using platform::Animation;

namespace {

QColor white(float level, float alpha)
{
    return QColor::fromRgbF(level, level, level, alpha);
}

} // namespace

LYTActionSheet::LYTActionSheet(const QString &title, const QString &cancelButtonTitle,
                               const QList<ActionSheetItem> &otherItems, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_otherItems(otherItems)
{
    if (!cancelButtonTitle.isEmpty())
        m_cancelItem = ActionSheetItem(cancelButtonTitle, Palette::color(PaletteRole::LinkDeep), true);
    m_normalImage = imageWithColor(white(1.0f, 0.98f));
    m_hightlightImage = imageWithColor(white(0.94f, 0.98f));
    setupViews();
}

LYTActionSheet::LYTActionSheet(const QString &title, const QString &cancelButtonTitle,
                               const QStringList &otherButtonTitles, QWidget *parent)
    : LYTActionSheet(title, cancelButtonTitle,
                     [&otherButtonTitles] {
                         QList<ActionSheetItem> items;
                         for (const QString &text : otherButtonTitles)
                             items.append(ActionSheetItem(text));
                         return items;
                     }(),
                     parent)
{
}

LYTActionSheet::~LYTActionSheet() = default;

QImage LYTActionSheet::imageWithColor(const QColor &color)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

void LYTActionSheet::setupViews()
{
    m_backgroundView = new QXPopupBackdrop(this);
    m_backgroundView->setColor(Qt::black);
    auto *tap = new platform::TapGestureRecognizer(m_backgroundView);
    tap->setAction([this](platform::GestureRecognizer &recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::Recognized)
            hideWithAnimated(true, -1);
    });
    m_contentView = new QWidget(this);
    // Shows through as the gap above the cancel row.
    platform::setBackgroundColor(m_contentView, white(0.9f, 0.99f));
    m_scrollView = new platform::ScrollView(m_contentView);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
}

QLabel *LYTActionSheet::titleLabel()
{
    if (!m_titleLabel && !m_title.isEmpty()) {
        m_titleLabel = new QLabel(m_title, m_contentView);
        m_titleLabel->setFont(KitStyle::font(FontRole::Detail));
        QPalette palette = m_titleLabel->palette();
        palette.setColor(QPalette::WindowText, white(0.5f, 1));
        m_titleLabel->setPalette(palette);
        platform::setBackgroundColor(m_titleLabel, white(1.0f, 0.98f));
        m_titleLabel->setAlignment(Qt::AlignCenter);
        m_titleLabel->setWordWrap(true);
    }
    return m_titleLabel;
}

ActionSheetItemView *LYTActionSheet::makeRow(const ActionSheetItem &item, int tag, QWidget *parent)
{
    auto *row = new ActionSheetItemView(item, parent);
    row->setBackgroundImages(m_normalImage, m_hightlightImage);
    MenuSupport::setTag(row, tag);
    connect(row, &QAbstractButton::clicked, this, [this, tag] { rowTapped(tag); });
    return row;
}

QWidget *LYTActionSheet::makeSeparator(int tag, QWidget *parent)
{
    auto *line = new QWidget(parent);
    platform::setBackgroundColor(line, white(0.85f, 0.98f));
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    MenuSupport::setTag(line, tag);
    return line;
}

// Each view once: a sheet shown again finds its rows by their tags.
void LYTActionSheet::addRowViews()
{
    if (QLabel *label = titleLabel()) {
        label->show();
        if (!MenuSupport::viewWithTag(m_contentView, kTitleSeparatorTag))
            makeSeparator(kTitleSeparatorTag, m_contentView)->show();
    }
    const auto count = m_otherItems.size();
    for (qsizetype i = 0; i < count; ++i) {
        auto *row = static_cast<ActionSheetItemView *>(MenuSupport::viewWithTag(m_scrollView, kRowTag + int(i)));
        if (!row) {
            row = makeRow(m_otherItems.at(i), kRowTag + int(i), nullptr);
            m_scrollView->addSubviewInContent(row, QRectF());
            if (i + 1 < count)
                m_scrollView->addSubviewInContent(makeSeparator(kSeparatorTag + int(i), nullptr), QRectF());
        }
        row->setIsSelected(m_selectedIndex && *m_selectedIndex == i);
    }
    if (m_cancelItem && !MenuSupport::viewWithTag(m_contentView, kCancelTag))
        makeRow(*m_cancelItem, kCancelTag, m_contentView)->show();
}

void LYTActionSheet::layoutForBounds(const QRect &bounds)
{
    const double width = bounds.width();
    const double titleHeight =
        m_title.isEmpty() ? 0 : ActionSheetItem::measure(m_title, ActionSheetItem::kTitleFontSize).height() + 28;
    double choices = 0, allRows = 0;
    for (qsizetype i = 0; i < m_otherItems.size(); ++i) {
        const double h = m_otherItems.at(i).size().height();
        allRows += h;
        if (i < kVisibleRows)
            choices += h;
    }
    const double cancel = m_cancelItem ? m_cancelItem->size().height() : 0;
    const double panel = titleHeight + choices + cancel + kCancelGap;

    setGeometry(bounds);
    m_backgroundView->setGeometry(rect());
    const int panelHeight = int(std::ceil(panel - 1e-9));
    m_contentRest = QRect(0, bounds.height() - panelHeight, int(width), panelHeight);
    setContentDrop(m_drop);

    if (m_titleLabel) {
        m_titleLabel->setGeometry(0, 0, int(width), int(std::lround(titleHeight)));
        if (QWidget *line = MenuSupport::viewWithTag(m_contentView, kTitleSeparatorTag))
            line->setGeometry(0, int(std::lround(titleHeight)) - 1, int(width), 1);
    }
    m_scrollView->setGeometry(QRectF(0, titleHeight, width, choices).toRect());
    double y = 0;
    for (qsizetype i = 0; i < m_otherItems.size(); ++i) {
        const double h = m_otherItems.at(i).size().height();
        if (QWidget *row = MenuSupport::viewWithTag(m_scrollView, kRowTag + int(i)))
            m_scrollView->setFrameInContent(row, QRectF(0, y, width, h));
        if (QWidget *line = MenuSupport::viewWithTag(m_scrollView, kSeparatorTag + int(i)))
            m_scrollView->setFrameInContent(line, QRectF(0, std::round(y + h) - 1, width, 1));
        y += h;
    }
    m_scrollView->setContentSize(QSizeF(width, allRows));
    m_scrollView->setScrollEnabled(allRows > choices);
    if (QWidget *row = MenuSupport::viewWithTag(m_contentView, kCancelTag))
        row->setGeometry(QRectF(0, m_contentRest.height() - cancel, width, cancel).toRect());
}

void LYTActionSheet::setContentDrop(double drop)
{
    m_drop = drop;
    m_contentView->setGeometry(m_contentRest.translated(0, int(std::lround(drop))));
}

void LYTActionSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backgroundView->setGeometry(rect());
}

void LYTActionSheet::showWithBlock(ActionBlock block)
{
    showInView(platform::Window::keyWindow(), std::move(block));
}

void LYTActionSheet::showInView(QWidget *container, ActionBlock block)
{
    if (!container)
        return;
    m_actionBlock = std::move(block);
    addRowViews();
    // The hidden state at once, then slide up.
    MenuSupport::stopAnimations(this);
    m_hiding = false;
    removeFromContainer();
    setParent(container);
    layoutForBounds(container->rect());
    setContentDrop(m_contentRest.height());
    m_backgroundView->setAlpha(0);
    show();
    raise();
    const double from = m_drop;
    MenuSupport::animate(this, kDuration, Animation::Curve::EaseOut, [this, from](double t) {
        setContentDrop(Interpolation::lerp(from, 0, t));
        m_backgroundView->setAlpha(Interpolation::lerp(0, kBackdropAlpha, t));
    });
}

void LYTActionSheet::removeFromContainer()
{
    hide();
    setParent(nullptr);
}

void LYTActionSheet::hideWithAnimated(bool animated, qint64 buttonIndex)
{
    if (m_hiding)
        return;
    m_hiding = true;
    const double from = m_drop, fromAlpha = m_backgroundView->alpha();
    const double to = m_contentRest.height();
    auto step = [=, this](double t) {
        setContentDrop(Interpolation::lerp(from, to, t));
        m_backgroundView->setAlpha(Interpolation::lerp(fromAlpha, 0, t));
    };
    if (!animated) {
        MenuSupport::stopAnimations(this);
        step(1);
        removeFromContainer();
        deleteLater();
        if (buttonIndex >= 0 && m_actionBlock)
            m_actionBlock(buttonIndex);
        return;
    }
    QPointer<LYTActionSheet> self(this);
    MenuSupport::animate(this, kDuration, Animation::Curve::EaseIn, step, [self, buttonIndex](bool) {
        if (!self)
            return;
        if (buttonIndex >= 0 && self->m_actionBlock)
            self->m_actionBlock(buttonIndex);
        if (self) {
            self->removeFromContainer();
            self->deleteLater();
        }
    });
}

void LYTActionSheet::rowTapped(int tag)
{
    hideWithAnimated(true, tag == kCancelTag ? -1 : tag - kRowTag);
}
