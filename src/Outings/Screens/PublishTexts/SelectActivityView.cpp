/*
 * Lays a dimmed overlay with a list of outings over a screen and lets the user choose one to
 * import. A saved draft, if there is one, forms the first section and starts out chosen; published
 * outings follow and arrive page by page. The constructor reads page 1, and the load-more control
 * at the foot of the table asks for the next ones. A tapped row goes through selectRow into
 * m_selectedActivity, which the cells compare themselves with and the import button hands to the
 * delegate.
 */
#include "Outings/Screens/PublishTexts/SelectActivityView.h"

#include "Controls/Alerts/ConfirmViews.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Outings/Screens/MyOutings/ActivitySelectedCell.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>

Q_LOGGING_CATEGORY(lcSelectActivity, "pendari.outing.selectactivity")

namespace {

using platform::keytext::text;

// The picture over the choice: a brand plate with a range of hills, the outing's own sign.
QImage drawChoiceHeader(QSize pixels, const QColor &tint, qreal dpr)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing works in raw pixels, and the ratio is set only at the end. Set earlier, it would
    // make the painter scale all these coordinates.
    const QRectF box(QPointF(0, 0), QSizeF(pixels));
    QLinearGradient ground(box.topLeft(), box.bottomLeft());
    ground.setColorAt(0, tint.lighter(130));
    ground.setColorAt(1, tint);
    painter.fillRect(box, ground);
    const double w = box.width();
    const double h = box.height();
    // The outlines use fractions of the size, so they fit any plate: at a height of 100 the far
    // peaks lie at y 45 and 30. The far range is painted first so that the near one covers its
    // foot.
    QPainterPath far;
    far.moveTo(0, h);
    far.lineTo(w * 0.25, h * 0.45);
    far.lineTo(w * 0.45, h * 0.7);
    far.lineTo(w * 0.7, h * 0.3);
    far.lineTo(w, h * 0.75);
    far.lineTo(w, h);
    far.closeSubpath();
    // The hills in the colour of what stands on the brand plate, the far range fainter.
    QColor hills = Palette::color(PaletteRole::OnBrand);
    hills.setAlphaF(0.27);
    painter.fillPath(far, hills);
    QPainterPath near;
    near.moveTo(0, h);
    near.lineTo(w * 0.35, h * 0.65);
    near.lineTo(w * 0.6, h * 0.85);
    near.lineTo(w * 0.85, h * 0.6);
    near.lineTo(w, h * 0.8);
    near.lineTo(w, h);
    near.closeSubpath();
    hills.setAlphaF(0.47);
    painter.fillPath(near, hills);
    painter.end();
    image.setDevicePixelRatio(dpr);
    return image;
}

// Ties the drawing to the id under which layoutViews asks for the header image.
const Icons::Registrar kChoiceHeaderDrawing(IconId::OutingTemplateChoiceHeader, drawChoiceHeader);

// The dimmed ground: a tap on it takes the overlay away.
class SelectActivityGround : public QWidget
{
public:
    SelectActivityGround(SelectActivityView *overlay, QWidget *parent) : QWidget(parent), m_overlay(overlay)
    {
        // A QWidget subclass does not paint a style sheet background without this attribute.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::DimmingPhoto)));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt sends the release to the widget that was pressed even when the pointer has left it,
        // so dragging off the ground before letting go keeps the overlay open.
        if (rect().contains(event->position().toPoint()) && m_overlay)
            m_overlay->dissmisView();
    }

private:
    QPointer<SelectActivityView> m_overlay;
};

// A section's title: white, its label from x 45, half the list wide.
class SelectActivitySectionHeader : public QWidget
{
public:
    explicit SelectActivitySectionHeader(const QString &title)
    {
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("background: white;"));
        m_label = new QLabel(title, this);
        m_label->setFont(KitStyle::font(FontRole::Detail));
        m_label->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(Palette::css(PaletteRole::SecondaryTextGrey)));
    }
    QLabel *label() const { return m_label; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        m_label->setGeometry(45, 5, std::max(0, width() / 2), 25);
    }

private:
    QLabel *m_label = nullptr;
};

} // namespace

SelectActivityView::SelectActivityView(ActivityModelSelectViewController::PublishedSource source, QWidget *parent)
    : QWidget(parent)
    , m_source(std::move(source))
{
    // The overlay draws its own grounds; the looks of the screen it lies on stay out of it.
    setObjectName(QStringLiteral("selectActivityView"));
    setStyleSheet(QStringLiteral("background: transparent;"));
    // Created before the content, so it lies beneath it in the stacking order and gets only the
    // taps beside it.
    auto *ground = new SelectActivityGround(this, this);
    m_backgroundView = ground;

    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("selectActivityContent"));
    m_contentView->setAttribute(Qt::WA_StyledBackground);
    m_contentView->setStyleSheet(QStringLiteral("#selectActivityContent { background: white; border-radius: 6px; }"));

    m_headerView = new platform::ImageView(m_contentView);
    m_headerView->setContentMode(platform::ImageView::ContentMode::ScaleToFill);

    m_tableView = new platform::TableView(platform::TableView::Style::Plain, m_contentView);
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->registerClass(ActivitySelectedCell::kReuseIdentifier, [] { return new ActivitySelectedCell; });
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);

    m_buttons = new YesOrCancelButtonsView(m_contentView);
    m_buttons->yesButton()->setText(text("导入"));
    QPointer<SelectActivityView> self(this);
    // The two buttons only report to the delegate; the overlay does not close itself here.
    connect(m_buttons->cancelButton(), &QPushButton::clicked, this, [self] {
        if (self && self->m_selectDelegate)
            self->m_selectDelegate->viewDidTapCancelButton(self, self->cancelButton());
    });
    connect(m_buttons->yesButton(), &QPushButton::clicked, this, [self] {
        // The choice is passed on as it is, so it is null when no row is marked.
        if (self && self->m_selectDelegate)
            self->m_selectDelegate->viewDidTapImportButton(self, self->importButton(), self->m_selectedActivity);
    });

    loadActivityWithPageIndex(1);
    // If page 1 cannot be read, the call above returns without a reload, and this one still brings
    // up the draft.
    m_tableView->reloadData();
}

SelectActivityView::~SelectActivityView()
{
    // The table is a child and outlives this destructor's body, so it is detached first and cannot
    // call back into a half-destroyed object.
    m_tableView->setDataSource(nullptr);
    m_tableView->setTableDelegate(nullptr);
}

QPushButton *SelectActivityView::importButton() const { return m_buttons->yesButton(); }

QPushButton *SelectActivityView::cancelButton() const { return m_buttons->cancelButton(); }

void SelectActivityView::showInview(QWidget *view)
{
    if (!view)
        return;
    setParent(view);
    setGeometry(view->rect());
    // The control is made once, on the first showing. Page 1 was loaded before it existed, so it
    // has to be told here if that was already the last page.
    if (!m_loadMore) {
        auto *control = new KorvaneLoadMoreControl(QRectF(0, 0, m_tableView->width(), KorvaneLoadMoreControl::kHeight));
        control->setDelegate(this);
        m_tableView->setTableFooterView(control);
        m_loadMore = control;
        if (m_allLoaded)
            control->korvaneLoadMoreControlDidLoadAll(true, m_tableView);
    }
    // setParent hides a widget, so it must be shown again, and raise() puts it above its new
    // siblings.
    show();
    raise();
}

void SelectActivityView::dissmisView()
{
    hide();
    setParent(nullptr);
    // The call can come from the ground's own mouse handler, and the ground is a child of this
    // view, so deletion has to wait until that handler has returned.
    deleteLater();
}

void SelectActivityView::buildDataSource()
{
    if (m_dataSourceBuilt)
        return;
    // The draft is read once per overlay. A second run would also mark it again after the user had
    // cleared it.
    m_dataSourceBuilt = true;
    m_draft = ActivityModelSelectViewController::readDraft();
    m_hasDraft = m_draft != nullptr;
    if (m_hasDraft)
        m_selectedActivity = m_draft;
}

QList<QList<KRActivityBaseInfoPtr>> SelectActivityView::dataSourceArray()
{
    // With a draft and three published outings this gives sections of 1 and 3 rows; with neither
    // it gives no section.
    buildDataSource();
    QList<QList<KRActivityBaseInfoPtr>> sections;
    if (m_hasDraft)
        sections.append(QList<KRActivityBaseInfoPtr>{m_draft});
    // An empty published list shows no section of its own.
    if (!m_publishedSectionArray.isEmpty())
        sections.append(m_publishedSectionArray);
    return sections;
}

const QList<KRActivityBaseInfoPtr> *SelectActivityView::sectionAt(int section) const
{
    if (m_hasDraft) {
        // Looks up published rows only, so the draft's section gives null and selectRow handles it
        // apart. With a draft, section 1 becomes 0 and finds the list, while section 2 becomes 1
        // and finds nothing.
        if (section == 0)
            return nullptr;
        --section;
    }
    return section == 0 && !m_publishedSectionArray.isEmpty() ? &m_publishedSectionArray : nullptr;
}

QString SelectActivityView::titleForSection(int section) const
{
    if (section == 0 && m_hasDraft)
        return text("已保存的活动信息");
    return text("已发布的活动");
}

bool SelectActivityView::loadActivityWithPageIndex(qint64 pageIndex)
{
    buildDataSource();
    // Pages count from 1 and the source takes an offset: page 1 starts at 0, page 3 at twice
    // kPageSize. A missing source counts as a failed read.
    const std::optional<QList<KRActivityBaseInfoPtr>> page =
        m_source.page ? m_source.page(qint32((pageIndex - 1) * kPageSize), kPageSize) : std::nullopt;
    if (!page) {
        // The same page is asked again on the next pull; nothing after it shows before it.
        qCWarning(lcSelectActivity) << "published outings page" << pageIndex << "could not be read";
        if (m_loadMore)
            m_loadMore->korvaneLoadMoreControlDidFinishedLoading(m_tableView);
        return false;
    }
    // Page 1 starts the list afresh, while later pages are added to it.
    if (pageIndex == 1)
        m_publishedSectionArray.clear();
    m_publishedSectionArray.append(*page);
    // A short page is taken as the last. When the total is an exact multiple of kPageSize, one
    // more, empty page is read before the end is known.
    m_allLoaded = page->size() < kPageSize;
    m_currentPageIndex = m_allLoaded ? pageIndex : pageIndex + 1;
    m_tableView->reloadData();
    // There is no control yet while the constructor loads page 1.
    if (m_loadMore)
        m_loadMore->finishPage(m_allLoaded, m_tableView);
    return true;
}

void SelectActivityView::selectRow(const platform::IndexPath &indexPath)
{
    buildDataSource();
    KRActivityBaseInfoPtr outing;
    if (indexPath.section == 0 && m_hasDraft) {
        if (indexPath.row != 0)
            return;
        outing = m_draft;
    } else if (const QList<KRActivityBaseInfoPtr> *rows = sectionAt(indexPath.section)) {
        if (indexPath.row < 0 || indexPath.row >= rows->size())
            return;
        outing = rows->at(indexPath.row);
    }
    if (!outing)
        return;
    auto *cell = qobject_cast<ActivitySelectedCell *>(m_tableView->cellForRowAtIndexPath(indexPath));
    // Compares the object and not its contents. A second tap on the marked row clears the choice,
    // and since no other row changes, updating this one cell is enough.
    if (outing == m_selectedActivity) {
        m_selectedActivity.reset();
        if (cell)
            cell->setHasSelected(false);
        return;
    }
    m_selectedActivity = outing;
    // Only one row stays marked.
    m_tableView->reloadData();
}

int SelectActivityView::numberOfSectionsInTableView(platform::TableView *)
{
    return int(dataSourceArray().size());
}

int SelectActivityView::numberOfRowsInSection(platform::TableView *, int section)
{
    const QList<QList<KRActivityBaseInfoPtr>> sections = dataSourceArray();
    return section >= 0 && section < sections.size() ? int(sections.at(section).size()) : 0;
}

platform::TableViewCell *SelectActivityView::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                   const platform::IndexPath &indexPath)
{
    // The cast relies on the constructor having registered this identifier with
    // ActivitySelectedCell.
    auto *cell = static_cast<ActivitySelectedCell *>(tableView->dequeueReusableCellWithIdentifier(ActivitySelectedCell::kReuseIdentifier));
    const QList<QList<KRActivityBaseInfoPtr>> sections = dataSourceArray();
    // value() gives an empty list or a null outing for a position out of range, so the cell is
    // then filled with null.
    const KRActivityBaseInfoPtr outing = sections.value(indexPath.section).value(indexPath.row);
    cell->setActivityInfo(outing);
    // The first test matters when nothing is chosen: two null pointers are equal, and an empty row
    // would otherwise be marked.
    cell->setHasSelected(outing && outing == m_selectedActivity);
    return cell;
}

QWidget *SelectActivityView::viewForHeaderInSection(platform::TableView *, int section)
{
    return new SelectActivitySectionHeader(titleForSection(section));
}

void SelectActivityView::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // Clears the table's own highlight, because the choice is shown by the cell's mark instead.
    tableView->deselectRowAtIndexPath(indexPath, false);
    selectRow(indexPath);
}

void SelectActivityView::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    if (m_loadMore)
        m_loadMore->korvaneLoadMoreControlWillBeginScroll(scrollView);
}

void SelectActivityView::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    if (m_loadMore)
        m_loadMore->korvaneLoadMoreControlDidScroll(scrollView);
}

void SelectActivityView::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    // After a failed read m_currentPageIndex is unchanged, so this asks for the same page again.
    if (!m_allLoaded)
        loadActivityWithPageIndex(m_currentPageIndex);
}

void SelectActivityView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void SelectActivityView::layoutViews()
{
    const double w = width();
    const double h = height();
    if (m_backgroundView)
        m_backgroundView->setGeometry(rect());
    // A view of 400 by 600 gives a panel at (30, 120) measuring 340 by 360. Below a height of 400
    // the top stays at 80.
    const QRectF content(30, std::max(h / 5, 80.0), std::max(0.0, w - 60), h * 3 / 5);
    m_contentView->setGeometry(content.toRect());
    const double cw = content.width();
    const double headerHeight = cw / 3;
    m_headerView->setGeometry(QRectF(0, 0, cw, headerHeight).toRect());
    // The image is asked for again at each new size, and the floor of 1 avoids an empty one while
    // the view has no width.
    m_headerView->setImage(Icons::image(IconId::OutingTemplateChoiceHeader,
                                        QSize(int(std::max(1.0, cw)), int(std::max(1.0, headerHeight))), PaletteRole::Brand));
    m_buttons->setGeometry(QRectF(0, content.height() - kButtonsHeight, cw, kButtonsHeight).toRect());
    // The table takes what the header and the buttons leave, and 0 if they already fill the panel.
    m_tableView->setGeometry(
        QRectF(0, headerHeight, cw, std::max(0.0, content.height() - headerHeight - kButtonsHeight)).toRect());
}
