/*
 * Shows a bottom sheet of toggle buttons over a host widget and reports the names chosen.
 * showInView builds the sheet and a dimming sibling behind it, lays out the buttons, applies the
 * initial choice and slides the sheet in. Taps and preset names both pass through typeButtonClick,
 * which keeps the selected list in tapping order and enforces the limit. Confirming hands the
 * names to the delegate before closing; cancelling or tapping the dimmed area only closes. Sheet
 * and dim are both children of the host, so their callbacks hold guarded pointers to each other.
 */
#include "Outings/Screens/PublishEditors/ActivityTypSelectedView.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Outings/Screens/OutingsStyle.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// The header line lies at y 40, so rows start at 55, below it. A step of 45 with buttons 30 high
// leaves 15 pixels between rows.
constexpr int kTypeButtonWidth = 80;
constexpr int kTypeButtonHeight = 30;
constexpr int kTypeFirstRowTop = 55;
constexpr int kTypeRowStep = 45;
constexpr double kTypeShownDimming = 0.6;

using platform::keytext::text;

const QColor kTypeChosen = Palette::color(PaletteRole::BrandAccent);
const QColor kTypeUnchosenTitle = OutingsStyle::outingTypeUnchosen();
const QColor kTypeBorder = Palette::color(PaletteRole::FillFaint);

// Covers the host behind the sheet and takes the taps that fall outside it. The alpha starts at
// 0.1, the same value the opening animation starts from, so the first frame doesn't jump.
class TypeDimView : public QWidget
{
public:
    TypeDimView(QWidget *parent, std::function<void()> tapped)
        : QWidget(parent)
        , m_tapped(std::move(tapped))
    {
    }
    void setAlpha(double alpha)
    {
        m_alpha = alpha;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor dim(Qt::black);
        dim.setAlphaF(float(m_alpha));
        painter.fillRect(rect(), dim);
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
    double m_alpha = 0.1;
};

} // namespace

QStringList ActivityTypSelectedView::defaultActivityTypes()
{
    QStringList names;
    for (const char *name : {"休闲户外", "山野", "旅行", "骑行", "潜水", "自驾", "跑步", "水上运动", "技术攀登", "日常锻炼",
                             "极限运动", "滑雪"})
        names.append(text(name));
    return names;
}

// Full rows of three, plus one more row for a remainder: 12 names give 55 + 4 * 45 = 235, and 13
// names give 280.
int ActivityTypSelectedView::sheetHeight(int typeCount)
{
    return kTypeFirstRowTop + (typeCount / 3) * kTypeRowStep + (typeCount % 3 ? kTypeRowStep : 0);
}

ActivityTypSelectedView::ActivityTypSelectedView(QWidget *parent)
    : QWidget(parent)
    , m_allActivityTypesArray(defaultActivityTypes())
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    const QString headerStyle = QStringLiteral("color: %2; background: transparent; border: none; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Text)).arg(Palette::css(OutingsStyle::typeSheetHeader()));
    m_cancelButton = new QPushButton(text("取消"), this);
    m_cancelButton->setStyleSheet(headerStyle);
    m_makeSureButton = new QPushButton(text("完成"), this);
    m_makeSureButton->setStyleSheet(headerStyle);
    m_maxLabel = new QLabel(this);
    m_maxLabel->setAlignment(Qt::AlignCenter);
    m_maxLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(OutingsStyle::outingTypeUnchosen())));
    auto *line = new QWidget(this);
    // showInView finds the line again by this name, because no member holds it; change both places
    // together.
    line->setObjectName(QStringLiteral("typeSheetLine"));
    line->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(OutingsStyle::typeSheetLine())));
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { dismissTypSelectedView(); });
    connect(m_makeSureButton, &QPushButton::clicked, this, [this] { makeSureButtonClick(); });
}

ActivityTypSelectedView::~ActivityTypSelectedView() = default;

ActivityTypSelectedView *ActivityTypSelectedView::showInView(QWidget *host, const QStringList &allActivityTypeArray,
                                                             const QStringList &selectedTypeArray, int maxSelectedCount)
{
    if (!host)
        return nullptr;
    auto *sheet = new ActivityTypSelectedView(host);
    sheet->m_basefatherView = host;
    if (!allActivityTypeArray.isEmpty())
        sheet->m_allActivityTypesArray = allActivityTypeArray;
    // The geometry has to be set before buildButtons, which spreads the columns over the sheet's
    // width. The sheet starts just below the host's bottom edge, out of view.
    const int width = host->width();
    const int height = sheetHeight(int(sheet->m_allActivityTypesArray.size()));
    sheet->setGeometry(0, host->height(), width, height);
    sheet->m_cancelButton->setGeometry(10, 5, 60, 30);
    sheet->m_maxLabel->setGeometry((width - 150) / 2, 5, 150, 30);
    sheet->m_makeSureButton->setGeometry(width - 70, 5, 60, 30);
    if (auto *line = sheet->findChild<QWidget *>(QStringLiteral("typeSheetLine")))
        line->setGeometry(0, 40, width, 1);
    // The limit and the buttons must both be in place before the preset names are applied: each
    // name is matched to a button's text, and with the initial limit of 0 every choice would be
    // refused.
    sheet->setMaxSelectedCount(maxSelectedCount);
    sheet->buildButtons();
    if (!selectedTypeArray.isEmpty())
        sheet->setSelectedTypeArray(selectedTypeArray);

    QPointer<ActivityTypSelectedView> weak(sheet);
    auto *dim = new TypeDimView(host, [weak] {
        if (weak)
            weak->dismissTypSelectedView();
    });
    dim->setGeometry(host->rect());
    dim->show();
    sheet->m_backgroundView = dim;
    sheet->show();
    // The dim view was created after the sheet and so is stacked above it; without this it would
    // cover the sheet and take its taps.
    sheet->raise();
    const int hostHeight = host->height();
    platform::Animation::animateSteps(sheet, 0.25, platform::Animation::Curve::EaseInOut,
                                      [weak, dim, hostHeight, height](double t) {
                                          if (!weak)
                                              return;
                                          // With a host 800 high and a sheet of 235, y runs from
                                          // 800 to 565 while the dimming goes from 0.1 to 0.6.
                                          weak->move(0, int(hostHeight - height * t));
                                          dim->setAlpha(0.1 + (kTypeShownDimming - 0.1) * t);
                                      });
    return sheet;
}

void ActivityTypSelectedView::setAllActivityTypesArray(const QStringList &names)
{
    m_allActivityTypesArray = names;
    buildButtons();
}

void ActivityTypSelectedView::setMaxSelectedCount(int count)
{
    m_maxSelectedCount = count;
    if (count > 0)
        m_maxLabel->setText(text("最多可选%1个").arg(count));
}

void ActivityTypSelectedView::buildButtons()
{
    // The selected list points at these same buttons, so it is emptied too; rebuilding therefore
    // drops the current choice.
    qDeleteAll(m_allButtonArray);
    m_allButtonArray.clear();
    m_selectedButtonArray.clear();
    // Three columns leave four equal gaps. At width 360 the gap is (360 - 240) / 4 = 30, so index
    // 4 (column 1, row 1) lands at x 140, y 100.
    const int gap = (width() - 3 * kTypeButtonWidth) / 4;
    for (int i = 0; i < m_allActivityTypesArray.size(); ++i) {
        auto *button = new QPushButton(m_allActivityTypesArray.at(i), this);
        const int column = i % 3;
        button->setGeometry(gap * (column + 1) + kTypeButtonWidth * column, kTypeFirstRowTop + (i / 3) * kTypeRowStep, kTypeButtonWidth,
                            kTypeButtonHeight);
        styleButton(button, false);
        connect(button, &QPushButton::clicked, this, [this, button] { typeButtonClick(button); });
        button->show();
        m_allButtonArray.append(button);
    }
}

void ActivityTypSelectedView::styleButton(QPushButton *button, bool chosen)
{
    button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %2; border-radius: 4px; color: %3; "
                                         "background: white; font-size: %1; }")
                              .arg(KitStyle::cssFontSize(FontRole::Body))
                              .arg((chosen ? kTypeChosen : kTypeBorder).name(), (chosen ? kTypeChosen : kTypeUnchosenTitle).name()));
}

// Adds to the present choice rather than replacing it. Names without a button are skipped, and a
// name listed twice is switched on and then off again, since each match acts as a tap.
void ActivityTypSelectedView::setSelectedTypeArray(const QStringList &names)
{
    for (const QString &name : names) {
        for (QPushButton *button : std::as_const(m_allButtonArray)) {
            if (button->text() == name)
                typeButtonClick(button);
        }
    }
}

QStringList ActivityTypSelectedView::selectedTypes() const
{
    QStringList names;
    for (QPushButton *button : m_selectedButtonArray)
        names.append(button->text());
    return names;
}

void ActivityTypSelectedView::typeButtonClick(QPushButton *button)
{
    const bool chosen = m_selectedButtonArray.contains(button);
    // Only a new choice is checked against the limit, so a chosen button can still be released
    // when the limit is reached.
    if (!chosen && m_selectedButtonArray.size() >= m_maxSelectedCount) {
        ViewProgress::showMessage(m_basefatherView ? m_basefatherView.data() : this,
                                  text("最多可选%1个").arg(m_maxSelectedCount));
        return;
    }
    if (chosen)
        m_selectedButtonArray.removeAll(button);
    else
        m_selectedButtonArray.append(button);
    // The flag was read before the toggle, so its opposite is the new state.
    styleButton(button, !chosen);
}

void ActivityTypSelectedView::makeSureButtonClick()
{
    if (m_dismissing)
        return;
    // The names are collected and delivered while the sheet is still up. A delegate that dismisses
    // the sheet itself does no harm, as the second dismissal returns early.
    const QStringList names = selectedTypes();
    if (m_delegate)
        m_delegate->activityTypSelectedView(this, names);
    dismissTypSelectedView();
}

void ActivityTypSelectedView::dismissTypSelectedView()
{
    if (m_dismissing)
        return;
    // Set before the animation starts, so further taps on cancel, confirm or the dim view during
    // the slide neither restart it nor report again.
    m_dismissing = true;
    QPointer<ActivityTypSelectedView> self(this);
    QPointer<QWidget> dim = m_backgroundView;
    // If the host is gone or was never set, the sheet moves down by its own height instead.
    const int hostHeight = m_basefatherView ? m_basefatherView->height() : y() + height();
    const int top = y();
    platform::Animation::animateSteps(
        this, 0.25, platform::Animation::Curve::EaseInOut,
        [self, dim, hostHeight, top](double t) {
            if (self)
                self->move(0, int(top + (hostHeight - top) * t));
            // The cast holds because showInView is the only place that sets the background view,
            // and it stores a TypeDimView.
            if (dim)
                static_cast<TypeDimView *>(dim.data())->setAlpha(kTypeShownDimming * (1 - t));
        },
        [self, dim](bool) {
            if (dim)
                dim->deleteLater();
            if (self) {
                self->hide();
                // Deletion is deferred to the event loop, so the sheet isn't destroyed inside its
                // own animation callback.
                self->deleteLater();
            }
        });
}
