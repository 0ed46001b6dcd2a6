/*
 * Shows the totals of one chart bar and the switch that selects the chart's period. A tap on the
 * switch stores the period in the shared SportControlState, posts a note and then calls the
 * delegate if the period changed. The totals panel follows the chart through ChartViewScrollNote
 * and reads the period from the same shared state, so that state must be current before a bar
 * number is interpreted.
 */
#include "Sport/Screens/SportTrendViews.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Dates/StringTime.h"
#include "Base/Helpers/TextFormat.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/SportControlState.h"
#include "Sport/Screens/Figures/SportRichText.h"
#include "Controls/Icons/Icons.h"
#include "Sport/Services/SportNotes.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextDocument>

#include <cmath>

namespace {

const QColor kChartGreen = Palette::color(PaletteRole::Brand);
const QColor kValueGrey = Palette::color(PaletteRole::FigureText);
constexpr double kSegRadius = 3;

// The switch's rounded border and the lines between its buttons. It lies above the buttons,
// whose backgrounds would otherwise cover them, and lets every touch through.
class SegOutline : public QWidget
{
public:
    explicit SegOutline(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    // The half pixel inset keeps the 1 wide border wholly inside the widget, where it would
    // otherwise be cut along the edges.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kChartGreen, 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSegRadius, kSegRadius);
        p.setPen(QPen(kChartGreen, 0.6));
        p.drawLine(QPointF(width() / 3.0, 0), QPointF(width() / 3.0, height()));
        p.drawLine(QPointF(2 * width() / 3.0, 0), QPointF(2 * width() / 3.0, height()));
    }
};

} // namespace

// The cells are numbered row by row as 2 * r + c: steps 0, distance 1, calories 2, time 3. The
// icons, the names and refreshTrendSubInfoWithIndex rely on that order.
SportTrendSubInfoView::SportTrendSubInfoView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    platform::setBackgroundColor(this, Qt::white);
    m_valueFont = QFont(QStringLiteral("Helvetica"));
    m_valueFont.setBold(true);
    m_valueFont.setPixelSize(platform::kDefaultWindowSize.height() < 500 ? 17 : 22);
    // The value's line is taller than its quarter of the cell; it grows about the same
    // middle, clear of the name below. Measured as the label lays out its rich text.
    QTextDocument line;
    line.setDocumentMargin(0);
    line.setDefaultFont(m_valueFont);
    line.setPlainText(QStringLiteral("0"));
    const int valueLine = int(std::ceil(line.size().height()));
    const int w = frame.width(), h = frame.height();
    const IconId icons[] = {IconId::Steps, IconId::TipDistance, IconId::TipCalories, IconId::Time};
    const char *names[] = {"步数(步)", "里程（公里）", "热量（千卡）", "总耗时"};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            const int index = 2 * r + c;
            auto *cell = new QWidget(this);
            cell->setGeometry(c * w / 2, r * h / 2, w / 2, h / 2);
            const int cw = cell->width(), ch = cell->height();
            m_values[index] = new QLabel(cell);
            // In a cell 90 high the value's quarter starts at 20 and is 20 high. If the font's
            // line measures 26, the label becomes 26 high and moves up by 3, covering 17 to 43,
            // while the name starts at 50.
            const int valueTop = (ch - 10) / 4, valueHeight = (ch - 10) / 4;
            const int grown = std::max(valueHeight, valueLine);
            m_values[index]->setGeometry(cw / 5, valueTop - (grown - valueHeight) / 2, 4 * cw / 5, grown);
            m_values[index]->setFont(m_valueFont);
            m_values[index]->setTextFormat(Qt::RichText);
            auto *icon = new platform::ImageView(cell);
            // Places the icon beside the name: in a cell 90 high it covers 52 to 67, against 50 to
            // 70 for the name.
            icon->setGeometry(cw / 5 + 7 - 7, ch * 21 / 32 - 7, 15, 15);
            icon->setImage(Icons::image(icons[index], 15, PaletteRole::Brand));
            m_names[index] = new QLabel(KRLocalizedString(QString::fromUtf8(names[index])), cell);
            // Left-aligned: kept inside the cell, which would clip the rest anyway.
            const int nameLeft = cw / 5 + 20;
            // In a cell 187 wide the name starts at 37 + 20 = 57, so its width is cut from 149 to
            // the 130 that remain.
            m_names[index]->setGeometry(nameLeft, (ch + 10) / 2, std::min(4 * cw / 5, cw - nameLeft), (ch - 10) / 4);
            m_names[index]->setFont(KitStyle::font(FontRole::Detail));
            QPalette p = m_names[index]->palette();
            p.setColor(QPalette::WindowText, Qt::gray);
            m_names[index]->setPalette(p);
        }
    QPointer<SportTrendSubInfoView> self(this);
    m_observers.observe<ChartViewScrollNote>([self](const ChartViewScrollNote &note) {
        if (self)
            self->refreshTrendSubInfoWithIndex(note.selectedBar);
    });
}

SportTrendSubInfoView::~SportTrendSubInfoView()
{
    m_observers.unobserveForAllNotifications();
}

// Takes the bar's position in the chart, not a unit index. Without a store or an earliest unit
// both sources stay empty and every total shows zero, so no text of an earlier bar remains.
void SportTrendSubInfoView::refreshTrendSubInfoWithIndex(qint64 bar)
{
    const int period = SportControlState::shareSportControlState().currentType();
    const int kind = SportChartView::unitKindOf(period);
    auto tracks = TrackDataManager::manager();
    const qint64 earliest = SportChartView::earliestOf(period);
    QVariantMap entry;
    double sportSeconds = 0;
    if (tracks && earliest != TrackDataManager::kNSNotFound) {
        // Adding the chart's first unit turns the position into the store's index: first unit 5000
        // and bar 12 give 5012.
        const qint64 u = earliest + bar;
        // The time comes from the sport records alone and leaves out pauses: 3600 seconds in total
        // with 600 paused give 3000. The other three totals come from the chart's own dictionary
        // for the bar, so they agree with what it draws.
        if (const auto all = tracks->sportsMilesAndCaloriesSumValueOfValue(quint64(u), kind))
            sportSeconds = double(all->value(QStringLiteral("totalTime")).toLongLong() - all->value(QStringLiteral("pausedTime")).toLongLong());
        if (const auto sum = SportChartView::getCurrentDataDictionaryWith(bar))
            entry = *sum;
    }
    // The labels interpret rich text, so the colour travels in the markup and the text is escaped
    // to be shown literally.
    const auto setValue = [this](int cell, const QString &text) {
        m_values[cell]->setText(QStringLiteral("<span style=\"color:%1\">%2</span>").arg(kValueGrey.name(), text.toHtmlEscaped()));
    };
    setValue(0, QString::number(entry.value(QStringLiteral("stepCount")).toLongLong()));
    const float metres = entry.value(QStringLiteral("totalMileage")).toFloat();
    // From 100 km on one decimal is dropped to save width: 5230 m shows 5.23 and 120500 m shows
    // 120.5.
    setValue(1, formatText(metres < 100000 ? QStringLiteral("%.2f") : QStringLiteral("%.1f"), {double(metres) / 1000}));
    setValue(2, QString::number(entry.value(QStringLiteral("caloriesExhausted")).toLongLong()));
    QFont unit(QStringLiteral("Helvetica"));
    unit.setBold(true);
    unit.setPixelSize(KitStyle::fontSize(FontRole::Detail));
    // Figures use the large value font and units the small one. A negative time, with more paused
    // than total, is shown as zero.
    m_values[3]->setText(sportRichText(StringTime::formatedHourMinStringFromTimeSeconds(std::max(0.0, sportSeconds), m_valueFont, unit),
                                       kValueGrey));
}

// The lines belong to the panel and lie beneath the cells, which set no background of their own
// and so let them show.
void SportTrendSubInfoView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(Palette::color(PaletteRole::SeparatorPale), 0.5));
    const double w = width(), h = height();
    p.drawLine(QPointF(8, h / 2), QPointF(w - 8, h / 2));
    p.drawLine(QPointF(8, h), QPointF(w - 8, h));
    p.drawLine(QPointF(w / 2, 0), QPointF(w / 2, h));
}

// The buttons carry the tags 100 to 102, which BtnClick turns back into periods. The switch opens
// on the period already in the shared state, without posting a note or calling the delegate.
CusSegView::CusSegView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    const char *titles[] = {"day", "week", "month"};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QPushButton(KRLocalizedString(QString::fromLatin1(titles[i])), this);
        connect(m_buttons[i], &QPushButton::clicked, this, [this, i] { BtnClick(100 + i); });
    }
    m_outline = new SegOutline(this);
    m_selected = SportControlState::shareSportControlState().currentType();
    refreshButtonWith(m_selected);
}

// A width of 295 gives buttons 98 wide at x 1, 98 and 196. The mask is in widget coordinates, so
// it has to be rebuilt with each new size.
void CusSegView::resizeEvent(QResizeEvent *)
{
    const int w = width(), h = height();
    m_buttons[0]->setGeometry(1, 0, w / 3, h);
    m_buttons[1]->setGeometry(w / 3, 0, w / 3, h);
    m_buttons[2]->setGeometry(2 * w / 3, 0, w / 3, h);
    m_outline->setGeometry(rect());
    m_outline->raise();
    // The rounded corners clip the selected button's green as well.
    QPainterPath corners;
    corners.addRoundedRect(QRectF(rect()), kSegRadius, kSegRadius);
    setMask(QRegion(corners.toFillPolygon().toPolygon()));
}

// Restyles all three buttons, which also clears the one selected before. It changes colours only:
// neither m_selected nor the shared period moves, and a number outside 0 to 2 is ignored.
void CusSegView::refreshButtonWith(int period)
{
    if (period < 0 || period > 2)
        return;
    for (int i = 0; i < 3; ++i) {
        const bool on = i == period;
        m_buttons[i]->setStyleSheet(QStringLiteral("QPushButton { border: none; background: %1; color: %2; }")
                                        .arg(on ? kChartGreen.name() : QStringLiteral("white"),
                                             on ? QStringLiteral("white") : kChartGreen.name()));
    }
}

// The shared period is stored first because the note's receivers read it to select their maxima.
// Tapping the selected button again still posts the note but does not make the chart switch.
void CusSegView::BtnClick(int tag)
{
    const int p = tag - 100;
    if (p < 0 || p > 2)
        return;
    SportControlState::shareSportControlState().setCurrentType(p);
    // Posted before the chart switches, so the new period's maxima are in place for it.
    platform::NotificationCenter::defaultCenter().post(kCusSegViewClickNote);
    refreshButtonWith(p);
    if (p != m_selected && delegate)
        delegate->cusSegBtnCLick(p);
    // Updated last: the comparison above needs the old period, and during the delegate's call
    // selectedPeriod() still returns it.
    m_selected = p;
}
