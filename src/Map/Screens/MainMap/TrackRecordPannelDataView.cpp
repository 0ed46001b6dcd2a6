#include "Map/Screens/MainMap/TrackRecordPannelDataView.h"

#include "Base/Text/ValueFormatting.h"
#include "Controls/Style/KitFonts.h"
#include "Map/Screens/MainMap/RecordingDataItems.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "TodayWidget/Shared/TodayDataKeys.h"
#include "Tracks/Services/Recording/SportTypeLocalSelHelper.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

const QColor kItemGreen = RecordingDataItems::kItemGreen;

double screenHeight()
{
    return platform::kDefaultWindowSize.height();
}

QFont valueFont(bool large)
{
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

} // namespace

// ---- PannelViewItem --------------------------------------------------------------------------

PannelViewItem::PannelViewItem(const QRect &frame, int itemType, QWidget *parent)
    : QWidget(parent)
    , m_frame(frame)
    , m_dataType(itemType)
{
    setGeometry(frame);
    initViews();
}

void PannelViewItem::initViews()
{
    m_itemLab = new QLabel(this);
    m_itemLab->setAlignment(Qt::AlignCenter);
    m_itemLab->setTextFormat(Qt::RichText); // the value and its unit in two fonts
    m_itemLab->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_unitLab = new QLabel(this);
    m_unitLab->setFont(KitStyle::font(screenHeight() < 500 ? FontRole::Tiny : FontRole::Detail, QFont::Normal));
    m_unitLab->setAlignment(Qt::AlignCenter);
    m_unitLab->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kItemGreen.name()));
    layoutLabels(false);
}

// The value line is taller than the frame the value is centred in (its font's ascent and
// descent, 90 to 106 points for the large cell), so the label grows to hold the whole line,
// never down into the title; where it would stick out above the cell the cell grows upwards,
// its tap area with it, and the frame it was given keeps its place.
void PannelViewItem::layoutLabels(bool first)
{
    const double w = m_frame.width();
    const double h = m_frame.height();
    const QRectF value = first ? QRectF(0, 0, w, h * 19 / 24) : QRectF(0, h / 6, w, h / 3);
    const QRectF title(0, value.bottom() + h / 24, w, h / 6);
    const double line = m_itemLab->text().isEmpty() ? 0 : m_itemLab->sizeHint().height();
    const double valueHeight = std::max(value.height(), line);
    const double valueBottom = std::min(value.center().y() + valueHeight / 2, title.top());
    // In whole points, the value ending where the title may begin at the latest.
    const int height = int(std::ceil(valueHeight));
    const int titleTop = int(std::round(title.top()));
    const int bottom = std::min(int(std::floor(valueBottom)), titleTop);
    const int above = std::max(0, height - bottom);
    setGeometry(m_frame.adjusted(0, -above, 0, 0));
    m_itemLab->setGeometry(0, above + bottom - height, int(w), height);
    m_unitLab->setGeometry(0, above + titleTop, int(w), int(std::round(title.height())));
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
    const QFont unitFont = KitStyle::font(first ? FontRole::Figure : FontRole::Caption, QFont::Normal);
    // A unit stands a space apart from the digits; the seconds of a time go on like a clock.
    const bool clock = item.unit.startsWith(u':');
    // (A no-break space: rich text drops a plain one at the start of a run.)
    const QString unit = item.unit.isEmpty() || clock ? item.unit : QChar(0x00A0) + item.unit;
    const QColor unitColor = item.unitIsWhite() ? QColor(Qt::white) : kItemGreen;
    QFont font = valueFont(first);
    m_itemLab->setText(
        AttributedStringUtility::formatedStringFromValueString(item.value, unit, font, unitFont, Qt::white, unitColor).toHtml());
    // A value too wide for its cell (a hundred hours and more) gets a smaller font, not cut.
    const int wide = m_itemLab->sizeHint().width();
    if (wide > width() && font.pixelSize() > 1) {
        font.setPixelSize(std::max(1, font.pixelSize() * width() / wide));
        m_itemLab->setText(
            AttributedStringUtility::formatedStringFromValueString(item.value, unit, font, unitFont, Qt::white, unitColor).toHtml());
    }
    layoutLabels(first);
    m_unitLab->setText(item.title);
}

void PannelViewItem::mouseReleaseEvent(QMouseEvent *event)
{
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
    m_selectItems = SportTypeLocalSelHelper::sportTypeArray().value_or(QVariantList());
    const double w = width();
    const double h = height();
    auto *first = new PannelViewItem(QRectF(0, h * 3 / 32, w, h / 3).toRect(),
                                     m_selectItems.isEmpty() ? 0 : m_selectItems.first().toInt(), this);
    connect(first, &PannelViewItem::tapped, this, &TrackRecordPannelDataView::PannelViewItemAction);
    m_items.append(first);
    if (isStepSportWith(TrackRecordingManager::sharedManager().sportType())) {
        m_stepLabel = new QLabel(this);
        m_stepLabel->setGeometry(QRectF(0, first->frame().bottom() + 1 + h / 64, w, h / 16).toRect());
        m_stepLabel->setAlignment(Qt::AlignCenter);
        m_stepLabel->setFont(KitStyle::font(screenHeight() < 500 ? FontRole::Body : FontRole::Figure, QFont::Normal));
        m_stepLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kItemGreen.name()));
    }
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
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
    suite.setInteger(steps, todaydata::kStepCount);
    suite.synchronize();
    m_stepLabel->setText(KRLocalizedString(QStringLiteral("%ld步")).replace(QStringLiteral("%ld"), QString::number(steps)));
}

void TrackRecordPannelDataView::PannelViewItemAction(PannelViewItem *item)
{
    const int place = int(m_items.indexOf(item));
    if (place < 0)
        return;
    platform::Window *window = platform::Window::keyWindow();
    QWidget *host = window ? static_cast<QWidget *>(window) : this->window();
    auto *pop = new SportTypePopView(QRect(QPoint(), host->size()), item->dataType(), host);
    pop->setDelegate(this);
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
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->setDataType(i == 0 && m_selectItems.isEmpty() ? 0 : RecordingDataItems::kindForPlace(m_selectItems, i));
    refreshRecordingData();
    SportTypeLocalSelHelper::saveTypeArray(m_selectItems);
}
