/*
 * Builds an alert whose content is a slider with a non-linear metre scale, a large number, a unit
 * label and a row of scale marks. Two static functions convert between slider values and metres,
 * and they are inverses apart from rounding. A slider move runs through sliderValueChanged, which
 * updates the labels and the stored distance. setDistance goes the other way: it stores the
 * distance, places the slider silently and sets the labels itself.
 */
#include "Toolbox/Screens/AlarmViews/DistanceSliderAlertView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

// The marks under the slider, one at each end of the five stretches.
class DistanceScaleView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        static const char *const marks[] = {"100", "300", "500", "1k", "10k", "20k"};
        QPainter painter(this);
        QFont font = painter.font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Badge));
        painter.setFont(font);
        painter.setPen(Palette::color(PaletteRole::TextHint));
        // The first and last marks are centred 12 pixels in from the edges. At the 233 pixel width
        // set in initialSetup the step is (233 - 24) / 5 = 41.8, so the centres run 12, 53.8 and
        // so on to 221. Each box is 30 wide and starts 15 left of its centre.
        const double step = (width() - 24) / 5.0;
        for (int i = 0; i < 6; ++i) {
            const QRectF box(12 + i * step - 15, 0, 30, height());
            painter.drawText(box, Qt::AlignCenter, QString::fromLatin1(marks[i]));
        }
    }
};

} // namespace

DistanceSliderAlertView::DistanceSliderAlertView(const QString &title, const QString &message,
                                                 const QString &cancelButtonTitle, const QString &otherButtonTitle)
    : QXAlertView(title, message, cancelButtonTitle, otherButtonTitle)
{
    // A virtual call made while the base constructor runs cannot reach this override, so the
    // content is built by a call from here.
    initialSetup();
}

void DistanceSliderAlertView::initialSetup()
{
    QXAlertView::initialSetup();
    // A second call finds the slider in place and keeps the existing content, with its value and
    // connections.
    if (m_slider)
        return;
    auto *content = new QWidget;
    content->setGeometry(0, 0, 290, 220);

    QFont numberFont = font();
    numberFont.setPixelSize(KitStyle::fontSize(FontRole::Hero));
    m_numberLabel = new QLabel(QStringLiteral("200"), content);
    m_numberLabel->setGeometry(55, 30, 180, 70);
    m_numberLabel->setAlignment(Qt::AlignCenter);
    m_numberLabel->setFont(numberFont);
    m_numberLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::DangerIcon)));

    QFont unitFont = font();
    unitFont.setPixelSize(KitStyle::fontSize(FontRole::Body));
    m_unitLabel = new QLabel(KRLocalizedString(QStringLiteral("米")), content);
    m_unitLabel->setGeometry(235, 75, 50, 25);
    m_unitLabel->setAlignment(Qt::AlignCenter);
    m_unitLabel->setFont(unitFont);
    m_unitLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::AccentOrange)));

    auto *scale = new DistanceScaleView(content);
    scale->setGeometry(28, 115, 233, 20);

    m_slider = new QSlider(Qt::Horizontal, content);
    m_slider->setGeometry(15, 135, 260, 25);
    // QSlider holds whole numbers only, so the range is 0 to 20 * 100 = 2000 and a position of
    // 1050 stands for 10.5.
    m_slider->setRange(0, int(kSliderMaximum) * kSliderSteps);
    m_slider->setTracking(true);
    m_slider->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { height: 7px; margin: 0 13px; border-radius: 3px; background: %1; }"
                       "QSlider::sub-page:horizontal { margin-left: 13px; border-radius: 3px; background: %2; }"
                       "QSlider::handle:horizontal { width: 22px; height: 22px; margin: -8px -11px; border-radius: 11px;"
                       " background: white; border: 1px solid %2; }")
            .arg(Palette::css(PaletteRole::Separator), Palette::css(PaletteRole::Brand)));
    connect(m_slider, &QSlider::valueChanged, this, [this](int) { sliderValueChanged(); });
    setContentView(content);
}

float DistanceSliderAlertView::sliderValue() const
{
    // Without a slider the result is 0, which distanceForSliderValue turns into 100 m.
    return m_slider ? float(m_slider->value()) / kSliderSteps : 0.0f;
}

void DistanceSliderAlertView::moveSliderTo(float value)
{
    // QSlider clamps the position to its range and signals only a real change, so moving to the
    // current position leaves the labels and the distance as they were.
    if (m_slider)
        m_slider->setValue(int(std::lround(value * kSliderSteps)));
}

// Each stretch is four slider units wide and linear within itself: 2 gives 200 m, 10 gives 500 + 2
// / 4 * 500 = 750 m, and 14 gives 1000 + 2 / 4 * 9000 = 5500 m. Values below 0 count as 0 and
// values above 20 as 20. The fraction of a metre is cut off, not rounded.
qint64 DistanceSliderAlertView::distanceForSliderValue(float v)
{
    float d = 100;
    if (v <= 0)
        d = 100;
    else if (v <= 4)
        d = 100 + v / 4 * 200;
    else if (v <= 8)
        d = 300 + (v - 4) / 4 * 200;
    else if (v <= 12)
        d = 500 + (v - 8) / 4 * 500;
    else if (v <= 16)
        d = 1000 + (v - 12) / 4 * 9000;
    else
        d = 10000 + (std::min(v, kSliderMaximum) - 16) / 4 * 10000;
    return qint64(d);
}

// Inverts the stretches of distanceForSliderValue, so a changed boundary must be changed in both.
// For 750 m it gives 8 + 250 / 500 * 4 = 10. A boundary falls in the lower stretch, but both
// formulas agree there: 500 m is 8 either way.
std::optional<float> DistanceSliderAlertView::sliderValueForDistance(qint64 n)
{
    if (n < 100 || n > 20000)
        return std::nullopt;
    if (n == 100)
        return 0.0f;
    if (n <= 300)
        return float(n - 100) / 200 * 4;
    if (n <= 500)
        return 4 + float(n - 300) / 200 * 4;
    if (n <= 1000)
        return 8 + float(n - 500) / 500 * 4;
    if (n <= 10000)
        return 12 + float(n - 1000) / 9000 * 4;
    return 16 + float(n - 10000) / 10000 * 4;
}

void DistanceSliderAlertView::setDistance(double metres)
{
    // The distance is kept even when it lies outside the scale; then the slider stays where it was
    // and only the labels follow.
    m_distance = metres;
    const qint64 n = qint64(metres);
    if (const std::optional<float> v = sliderValueForDistance(n); v && m_slider) {
        // Placing the slider is no choice of the user's: the distance stays as given.
        const QSignalBlocker block(m_slider);
        // Rounding to a step loses metres: 1100 m is about 12.044, goes to step 1204 and would
        // read back as about 1090 m.
        m_slider->setValue(int(std::lround(*v * kSliderSteps)));
    }
    if (n <= 1000)
        showMetres(n);
    else
        showKilometres(double(n) / 1000);
}

void DistanceSliderAlertView::sliderValueChanged()
{
    const qint64 d = distanceForSliderValue(sliderValue());
    if (d >= 1000)
        showKilometres(double(d) / 1000);
    else
        showMetres(d);
    // The stored value keeps whole metres, while the kilometre label shows a single decimal.
    m_distance = double(d);
}

void DistanceSliderAlertView::showMetres(qint64 metres)
{
    m_numberLabel->setText(QString::number(metres));
    m_unitLabel->setText(KRLocalizedString(QStringLiteral("米")));
}

void DistanceSliderAlertView::showKilometres(double kilometres)
{
    m_numberLabel->setText(QString::asprintf("%0.1f", kilometres));
    m_unitLabel->setText(KRLocalizedString(QStringLiteral("公里")));
}
