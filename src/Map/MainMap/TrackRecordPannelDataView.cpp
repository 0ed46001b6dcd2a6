/*
 * Builds the recording panel's data area, one large item above a grid of two by two, and the
 * chooser that swaps the kind of value an item shows. A tap on an item remembers its place and
 * opens the chooser over the window; the picked kind comes back through the delegate call, goes
 * into the list of kinds at that place, is shown and then saved. The values come from the shared
 * recorder when refreshRecordingData runs, so it has to be called again as the recording goes on.
 */
#include "Map/MainMap/TrackRecordPannelDataView.h"

#include "Controls/Extensions/ValueFormatting.h"
#include "Map/MainMap/MainMapImages.h"
#include "Map/MainMap/RecordingDataItems.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "TodayWidget/Shared/TodayDataKeys.h"
#include "Tracks/Recording/SportTypeLocalSelHelper.h"
#include "Tracks/Recording/TrackRecordingManager.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kItemGreen = RecordingDataItems::kItemGreen;

double screenHeight()
{
    // This is the default window height and not the current one, so the font sizes picked from it
    // do not follow a resize.
    return platform::kDefaultWindowSize.height();
}

QFont systemFont(double size, bool bold = false)
{
    QFont font;
    font.setPixelSize(int(size));
    font.setBold(bold);
    return font;
}

QFont valueFont(bool large)
{
    // The limits are strict and tested from the largest down: a height of exactly 700 is not above
    // 700 and takes the second step, 98 pixels for the large item and 32 for the others.
    const double h = screenHeight();
    int size;
    if (large)
        size = h > 700 ? 106 : h > 600 ? 98 : h > 500 ? 90 : 47;
    else
        size = h > 700 ? 36 : h > 600 ? 32 : h > 500 ? 28 : 18;
    QFont font(QStringLiteral("Helvetica"));
    font.setBold(true);
    font.setPixelSize(size);
    return font;
}

// The chooser's icon of a kind: a disc with the first character of its title, filled green
// when selected ("…sel"), outlined when not ("…nor").
QImage chooserImage(const QString &name, int kind)
{
    constexpr int kScale = 2;
    constexpr double kSide = 40;
    QImage image(int(kSide * kScale), int(kSide * kScale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(kScale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = name.endsWith(QStringLiteral("sel"));
    const QColor green(54, 166, 108);
    p.setPen(QPen(green, 2));
    p.setBrush(selected ? green : Qt::white);
    p.drawEllipse(QRectF(2, 2, kSide - 4, kSide - 4));
    p.setPen(selected ? Qt::white : green);
    p.setFont(systemFont(16, true));
    p.drawText(QRectF(0, 0, kSide, kSide), Qt::AlignCenter, RecordingDataItems::chooserTitle(kind).left(1));
    return image;
}

} // namespace

// ---- PannelViewItem --------------------------------------------------------------------------

PannelViewItem::PannelViewItem(const QRect &frame, int itemType, QWidget *parent)
    : QWidget(parent)
    , m_dataType(itemType)
{
    // The frame has to be set first, because initViews computes the labels' places from width and
    // height.
    setGeometry(frame);
    initViews();
}

void PannelViewItem::initViews()
{
    const double w = width();
    const double h = height();
    m_itemLab = new QLabel(this);
    m_itemLab->setGeometry(QRectF(0, h / 6, w, h / 3).toRect());
    m_itemLab->setAlignment(Qt::AlignCenter);
    m_itemLab->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_unitLab = new QLabel(this);
    // bottom() is the last row inside a QRect, hence the + 1. At height 96 the value label covers
    // rows 16 to 47, the gap is 4, and this label starts at 52.
    m_unitLab->setGeometry(QRectF(0, m_itemLab->geometry().bottom() + 1 + h / 24, w, h / 6).toRect());
    m_unitLab->setFont(systemFont(screenHeight() < 500 ? 9 : 13));
    m_unitLab->setAlignment(Qt::AlignCenter);
    m_unitLab->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kItemGreen.name()));
}

QString PannelViewItem::mileageWith(qint64 metres)
{
    return RecordingDataItems::mileageWith(metres);
}

void PannelViewItem::refreshItemisFirstItem(bool first)
{
    const RecordingDataItem item = RecordingDataItems::itemOfKind(m_dataType, TrackRecordingManager::sharedManager());
    m_value = item.value;
    m_unit = item.unit;
    const double w = width();
    const double h = height();
    // The constructor does not know which item is the large one, so its layout is set here. The
    // value takes 19/24 of the height, the gap 1/24 and the title 4/24, which fills the frame.
    if (first) {
        m_itemLab->setGeometry(QRectF(0, 0, w, h * 19 / 24).toRect());
        m_unitLab->setGeometry(QRectF(0, m_itemLab->geometry().bottom() + 1 + h / 24, w, h / 6).toRect());
    }
    const QFont unitFont = systemFont(first ? 20 : 12);
    m_itemLab->setText(AttributedStringUtility::formatedStringFromValueString(
                           item.value, item.unit, valueFont(first), unitFont, Qt::white,
                           item.unitIsWhite() ? QColor(Qt::white) : kItemGreen)
                           .toHtml());
    // The unit is already part of the rich text above, so this label carries the item's title.
    m_unitLab->setText(item.title);
}

void PannelViewItem::mouseReleaseEvent(QMouseEvent *event)
{
    // Dragging off the item before letting go cancels the tap.
    if (rect().contains(event->position().toPoint()))
        emit tapped(this);
}

// ---- TrackRecordPannelDataView ---------------------------------------------------------------

TrackRecordPannelDataView::TrackRecordPannelDataView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    initViews();
}

bool TrackRecordPannelDataView::isStepSportWith(qint64 sportType)
{
    return sportType == 0 || sportType == 1 || sportType == 3 || sportType == 18;
}

void TrackRecordPannelDataView::initViews()
{
    // Without a stored list the large item starts with kind 0, and the others take what
    // kindForPlace gives for an empty list.
    m_selectItems = SportTypeLocalSelHelper::sportTypeArray().value_or(QVariantList());
    const double w = width();
    const double h = height();
    auto *first = new PannelViewItem(QRectF(0, h * 3 / 32, w, h / 3).toRect(),
                                     m_selectItems.isEmpty() ? 0 : m_selectItems.first().toInt(), this);
    connect(first, &PannelViewItem::tapped, this, &TrackRecordPannelDataView::PannelViewItemAction);
    m_items.append(first);
    // Decided once, from the recorder's sport at construction. A sport that starts later adds no
    // label, and refreshRecordingData then skips the step count altogether.
    if (isStepSportWith(TrackRecordingManager::sharedManager().sportType())) {
        m_stepLabel = new QLabel(this);
        m_stepLabel->setGeometry(QRectF(0, first->geometry().bottom() + 1 + h / 64, w, h / 16).toRect());
        m_stepLabel->setAlignment(Qt::AlignCenter);
        m_stepLabel->setFont(systemFont(screenHeight() < 500 ? 14 : 20));
        m_stepLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kItemGreen.name()));
    }
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            // Place 0 is the large item, so row 1, column 0 is place 3. The items are appended in
            // the same order, which makes an index in m_items also the place in m_selectItems; the
            // tap handling relies on that.
            const int place = 2 * r + c + 1;
            // The two columns overlap by 40 points in the middle; texts are centred.
            const QRectF frame(c == 0 ? 20 : w / 2 - 20, h / 2 + r * h / 4, w / 2, h / 4);
            auto *item = new PannelViewItem(frame.toRect(), RecordingDataItems::kindForPlace(m_selectItems, place), this);
            connect(item, &PannelViewItem::tapped, this, &TrackRecordPannelDataView::PannelViewItemAction);
            m_items.append(item);
        }
    }
}

void TrackRecordPannelDataView::refreshRecordingData()
{
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->refreshItemisFirstItem(i == 0);
    if (!m_stepLabel)
        return;
    TrackRecordingManager &recorder = TrackRecordingManager::sharedManager();
    const qint64 steps = RecordingDataItems::recordingStepCount(recorder);
    platform::UserDefaults &suite = recorder.appGroupUserDefaults();
    // The count also goes into the app group's defaults, under a key from the today widget's
    // shared header, and is synchronized at once.
    suite.setInteger(steps, todaydata::kStepCount);
    suite.synchronize();
    // QString::arg understands markers such as %1 and not %ld, so the number is put in by
    // replacing text; a translation has to keep the %ld.
    m_stepLabel->setText(KRLocalizedString(QStringLiteral("%ld步")).replace(QStringLiteral("%ld"), QString::number(steps)));
}

void TrackRecordPannelDataView::PannelViewItemAction(PannelViewItem *item)
{
    const int place = int(m_items.indexOf(item));
    if (place < 0)
        return;
    // Hosting the chooser in the key window lets its dimmed back cover more than this panel.
    // Without a key window the panel's own top-level window takes that part.
    platform::Window *window = platform::Window::keyWindow();
    QWidget *host = window ? static_cast<QWidget *>(window) : this->window();
    auto *pop = new SportTypePopView(QRect(QPoint(), host->size()), item->dataType(), host);
    pop->setDelegate(this);
    // The delegate call later brings the kind but not the place, so the place is kept here until
    // then.
    m_clickItemNum = place;
    m_popView = pop;
    pop->showInfullScreen();
}

void TrackRecordPannelDataView::sportTypePopViewDidClickItem(SportTypePopView *, int kind)
{
    // A place beyond a short list is not stored.
    if (m_clickItemNum >= m_selectItems.size())
        return;
    m_selectItems[m_clickItemNum] = kind;
    // The items take their kinds from the list again, by place, so what they show and what is
    // saved below cannot drift apart.
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->setDataType(i == 0 && m_selectItems.isEmpty() ? 0 : RecordingDataItems::kindForPlace(m_selectItems, i));
    refreshRecordingData();
    SportTypeLocalSelHelper::saveTypeArray(m_selectItems);
}

// ---- SportTypePopView ------------------------------------------------------------------------

SportTypePopView::SportTypePopView(const QRect &frame, int dataType, QWidget *parent)
    : QWidget(parent)
    , m_enterType(dataType)
{
    setGeometry(frame);
    // A kind is an index into this list, so kind 3 is the kcal picture. The order must match the
    // kinds used elsewhere, and build reads the indexes 0 to 14, so fifteen names have to be
    // there.
    m_imageArr = {QStringLiteral("sport_typePopView_mileage_nor"),       QStringLiteral("sport_typePopView_YDusedTime_nor"),
                  QStringLiteral("sport_typePopView_altitude_nor"),      QStringLiteral("sport_typePopView_kcal_nor"),
                  QStringLiteral("sport_typePopView_QCusedTime_nor"),    QStringLiteral("sport_typePopView_currentSpeed_nor"),
                  QStringLiteral("sport_typePopView_sportAverageSpeed_nor"), QStringLiteral("sport_typePopView_averageSpeed_nor"),
                  QStringLiteral("sport_typePopView_maxSpeed_nor"),      QStringLiteral("sport_typePopView_maxGD_nor"),
                  QStringLiteral("sport_typePopView_climbUp_nor"),       QStringLiteral("sport_typePopView_climbDown_nor"),
                  QStringLiteral("sport_typePopView_currentPeisu_nor"),  QStringLiteral("sport_typePopView_averagePeisu_nor"),
                  QStringLiteral("sport_typePopView_sportStep_nor")};
    // Has to come before build, because chooserImage recognises the selected kind by the ending of
    // its name.
    refreshSelectImageString();
    build();
}

void SportTypePopView::refreshSelectImageString()
{
    // A kind outside the list marks nothing, and the chooser opens without a selection.
    if (m_enterType < 0 || m_enterType >= m_imageArr.size())
        return;
    QString &name = m_imageArr[m_enterType];
    // Swaps the last three letters: for kind 3 sport_typePopView_kcal_nor becomes
    // sport_typePopView_kcal_sel. This needs the names to end in a three-letter state.
    name = name.left(name.size() - 3) + QStringLiteral("sel");
}

void SportTypePopView::build()
{
    const double W = width();
    const double H = height();
    m_backView = new QWidget(this);
    m_backView->setGeometry(rect());
    platform::setBackgroundColor(m_backView, QColor(0, 0, 0, 77));
    auto *backTap = new platform::TapGestureRecognizer(m_backView);
    backTap->setAction([this](platform::GestureRecognizer &) { backViewClick(); });

    // At width 375 the sheet is 225 + 40 = 265 high. Below the title strip of 40, three rows of 75
    // remain, and a column is 375 / 5 = 75 wide too, so the cells are square.
    const double a = W * 3 / 5 + 40;
    m_itemsView = new QWidget(this);
    m_itemsView->setGeometry(QRectF(0, H - a, W, a).toRect());
    platform::setBackgroundColor(m_itemsView, Qt::white);
    auto *title = new QLabel(KRLocalizedString(QStringLiteral("切换数据")), m_itemsView);
    title->setGeometry(0, 0, int(W), 40);
    title->setAlignment(Qt::AlignCenter);
    auto *line = new QWidget(m_itemsView);
    line->setGeometry(0, 40, int(W), 1);
    platform::setBackgroundColor(line, QColor(220, 220, 220));

    const double X = W / 5;
    const double Y = (a - 40) / 3;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 5; ++j) {
            // Counts along the rows: row 2, column 4 is kind 14, the last one.
            const int kind = 5 * i + j;
            auto *cell = new QWidget(m_itemsView);
            cell->setGeometry(QRectF(X * j, 40 + Y * i, X, Y).toRect());
            auto *image = new QLabel(cell);
            image->setGeometry(QRectF(X / 4, Y / 4, X / 2, Y / 2).toRect());
            image->setPixmap(QPixmap::fromImage(chooserImage(m_imageArr.at(kind), kind)));
            image->setScaledContents(true);
            image->setObjectName(m_imageArr.at(kind));
            auto *label = new QLabel(RecordingDataItems::chooserTitle(kind), cell);
            label->setGeometry(QRectF(0, Y * 3 / 4, X, Y / 4).toRect());
            label->setAlignment(Qt::AlignCenter);
            QFont font;
            font.setPixelSize(10);
            label->setFont(font);
            label->setStyleSheet(QStringLiteral("color: #999999;"));
            auto *tap = new platform::TapGestureRecognizer(cell);
            // The kind is captured by value, so each cell keeps its own number after the loop has
            // moved on.
            tap->setAction([this, kind](platform::GestureRecognizer &) { itemViewClick(kind); });
            // Appended in kind order, so a cell's index is its kind; cellOfKind depends on it.
            m_cells.append(cell);
        }
    }
}

QWidget *SportTypePopView::cellOfKind(int kind) const
{
    return kind >= 0 && kind < m_cells.size() ? m_cells.at(kind) : nullptr;
}

void SportTypePopView::showInfullScreen()
{
    show();
    raise();
    // Both parts are put at their start, the back invisible and the sheet below the lower edge,
    // before the two animations begin; otherwise the finished sheet could flash up first.
    setViewAlpha(m_backView, 0);
    const double H = height();
    m_itemsView->move(0, int(H));
    // In a view 667 high, a sheet of 265 slides from 667 up to 402. The back fades in over the
    // same 0.2 seconds.
    platform::Animation::animate(m_itemsView, "pos", QPoint(0, int(H) - m_itemsView->height()), 0.2);
    platform::Animation::animateSteps(this, 0.2, platform::Animation::Curve::EaseInOut,
                                      [this](double t) { setViewAlpha(m_backView, t); });
}

void SportTypePopView::removeFromefullScreen()
{
    // The view may be destroyed while the animation runs, for instance with its parent. The
    // guarded pointer turns null then, and the closing step does nothing.
    QPointer<SportTypePopView> self(this);
    platform::Animation::animate(m_itemsView, "pos", QPoint(0, height()), 0.2);
    platform::Animation::animateSteps(
        this, 0.2, platform::Animation::Curve::EaseInOut, [this](double t) { setViewAlpha(m_backView, 1 - t); },
        [self](bool) {
            // deleteLater waits for the event loop, so the pointer is still valid for the hide
            // that follows.
            if (self)
                self->deleteLater();
            if (self)
                self->hide();
        });
}

void SportTypePopView::itemViewClick(int kind)
{
    // The delegate hears of the pick before the closing starts, so the new kind can already be
    // seen while the sheet slides away. Without a delegate the pick has no effect and the chooser
    // just closes.
    if (m_delegate)
        m_delegate->sportTypePopViewDidClickItem(this, kind);
    removeFromefullScreen();
}

void SportTypePopView::backViewClick()
{
    // Closes without telling the delegate, so the chosen kinds stay as they were.
    removeFromefullScreen();
}
