/*
 * Builds a dimmed backdrop and a bottom panel with a grid of tappable cells, and reports the
 * tapped kind to a delegate. The constructor marks the current kind's image name as selected and
 * then builds the cells from the names, so that order matters. showInfullScreen slides the panel
 * up; a tap on a cell or on the backdrop ends in removeFromefullScreen, which slides it down and
 * deletes the view. Image names, glyphs and m_cells all use the kind as their index.
 */
#include "Map/Screens/MainMap/SportTypePopView.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Screens/MainMap/ViewAlpha.h"
#include "Map/Screens/MainMap/RecordingDataItems.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace {

// The data kinds' glyphs, in kind order.
constexpr IconId kKindIcons[RecordingDataItems::kKindCount] = {
    IconId::DataDistance,     IconId::DataMovingTime,         IconId::DataAltitude,     IconId::DataCalories,
    IconId::DataTotalTime,    IconId::DataCurrentSpeed,       IconId::DataAverageMovingSpeed,
    IconId::DataAverageSpeed, IconId::DataMaxSpeed,           IconId::DataMaxElevation, IconId::DataClimbUp,
    IconId::DataClimbDown,    IconId::DataCurrentPace,        IconId::DataAverageMovingPace, IconId::DataSteps};

// The chooser's icon of a kind: a disc with the kind's glyph, filled green when selected
// ("…sel"), outlined when not ("…nor").
QImage sportPopChooserImage(const QString &name, int kind)
{
    // Drawn at twice the size with a matching pixel ratio: the image has 80 by 80 pixels while the
    // painter below works in units of 40.
    constexpr int kScale = 2;
    constexpr double kSide = 40;
    QImage image(int(kSide * kScale), int(kSide * kScale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(kScale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = name.endsWith(QStringLiteral("sel"));
    const QColor green = Palette::color(PaletteRole::Brand);
    p.setPen(QPen(green, 2));
    p.setBrush(selected ? green : Qt::white);
    // The inset of 2 leaves room for the pen, whose outer half reaches 1 beyond the ellipse.
    p.drawEllipse(QRectF(2, 2, kSide - 4, kSide - 4));
    if (kind >= 0 && kind < RecordingDataItems::kKindCount) {
        constexpr double kGlyph = 24;
        const QImage glyph = Icons::image(kKindIcons[kind], int(kGlyph), selected ? PaletteRole::OnBrand : PaletteRole::Brand);
        p.drawImage(QRectF((kSide - kGlyph) / 2, (kSide - kGlyph) / 2, kGlyph, kGlyph), glyph);
    }
    return image;
}

} // namespace

SportTypePopView::SportTypePopView(const QRect &frame, int dataType, QWidget *parent)
    : QWidget(parent)
    , m_enterType(dataType)
{
    setGeometry(frame);
    // One name per kind, in kind order. build reads an entry for each of its fifteen cells, so the
    // list must not be shorter.
    m_imageArr = {QStringLiteral("sport_typePopView_mileage_nor"),       QStringLiteral("sport_typePopView_YDusedTime_nor"),
                  QStringLiteral("sport_typePopView_altitude_nor"),      QStringLiteral("sport_typePopView_kcal_nor"),
                  QStringLiteral("sport_typePopView_QCusedTime_nor"),    QStringLiteral("sport_typePopView_currentSpeed_nor"),
                  QStringLiteral("sport_typePopView_sportAverageSpeed_nor"), QStringLiteral("sport_typePopView_averageSpeed_nor"),
                  QStringLiteral("sport_typePopView_maxSpeed_nor"),      QStringLiteral("sport_typePopView_maxGD_nor"),
                  QStringLiteral("sport_typePopView_climbUp_nor"),       QStringLiteral("sport_typePopView_climbDown_nor"),
                  QStringLiteral("sport_typePopView_currentPeisu_nor"),  QStringLiteral("sport_typePopView_averagePeisu_nor"),
                  QStringLiteral("sport_typePopView_sportStep_nor")};
    refreshSelectImageString();
    build();
}

// Swaps the last three letters of the current kind's name, so a name ending in "mileage_nor" ends
// in "mileage_sel"; a second call changes nothing more. Cells that are already built keep their
// picture, as only the name is touched. A kind outside the list selects nothing.
void SportTypePopView::refreshSelectImageString()
{
    if (m_enterType < 0 || m_enterType >= m_imageArr.size())
        return;
    QString &name = m_imageArr[m_enterType];
    name = name.left(name.size() - 3) + QStringLiteral("sel");
}

// Takes its sizes from the frame set in the constructor. A later resize does not move the parts.
void SportTypePopView::build()
{
    const double W = width();
    const double H = height();
    m_backView = new QWidget(this);
    m_backView->setGeometry(rect());
    platform::setBackgroundColor(m_backView, Palette::color(PaletteRole::DimmingLight));
    auto *backTap = new platform::TapGestureRecognizer(m_backView);
    backTap->setAction([this](platform::GestureRecognizer &) { backViewClick(); });

    // Three rows as high as a cell is wide, plus 40 for the title. At a width of 375 the panel is
    // 265 high and each cell is 75 by 75.
    const double a = W * 3 / 5 + 40;
    m_itemsView = new QWidget(this);
    m_itemsView->setGeometry(QRectF(0, H - a, W, a).toRect());
    platform::setBackgroundColor(m_itemsView, Qt::white);
    auto *title = new QLabel(KRLocalizedString(QStringLiteral("切换数据")), m_itemsView);
    title->setGeometry(0, 0, int(W), 40);
    title->setAlignment(Qt::AlignCenter);
    auto *line = new QWidget(m_itemsView);
    line->setGeometry(0, 40, int(W), 1);
    platform::setBackgroundColor(line, Palette::color(PaletteRole::SeparatorLight));

    const double X = W / 5;
    const double Y = (a - 40) / 3;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 5; ++j) {
            // Row 2, column 3 gives kind 13. Cells are appended in this order, which lets
            // cellOfKind use the kind as an index.
            const int kind = 5 * i + j;
            auto *cell = new QWidget(m_itemsView);
            cell->setGeometry(QRectF(X * j, 40 + Y * i, X, Y).toRect());
            auto *image = new QLabel(cell);
            // The icon takes the middle half of the cell in both directions, and the title below
            // takes the lowest quarter.
            image->setGeometry(QRectF(X / 4, Y / 4, X / 2, Y / 2).toRect());
            image->setPixmap(QPixmap::fromImage(sportPopChooserImage(m_imageArr.at(kind), kind)));
            image->setScaledContents(true);
            image->setObjectName(m_imageArr.at(kind));
            auto *label = new QLabel(RecordingDataItems::chooserTitle(kind), cell);
            label->setGeometry(QRectF(0, Y * 3 / 4, X, Y / 4).toRect());
            label->setAlignment(Qt::AlignCenter);
            QFont font;
            font.setPixelSize(KitStyle::fontSize(FontRole::Badge));
            label->setFont(font);
            label->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::SecondaryText)));
            auto *tap = new platform::TapGestureRecognizer(cell);
            // The kind is captured by value, since the loop variables are gone when the tap
            // arrives.
            tap->setAction([this, kind](platform::GestureRecognizer &) { itemViewClick(kind); });
            m_cells.append(cell);
        }
    }
}

QWidget *SportTypePopView::cellOfKind(int kind) const
{
    return kind >= 0 && kind < m_cells.size() ? m_cells.at(kind) : nullptr;
}

// build leaves the panel at its final place, so it is first moved below the lower edge and then
// slid up by its own height, while the backdrop fades in over the same 0.2 seconds.
void SportTypePopView::showInfullScreen()
{
    show();
    raise();
    setViewAlpha(m_backView, 0);
    const double H = height();
    m_itemsView->move(0, int(H));
    platform::Animation::animate(m_itemsView, "pos", QPoint(0, int(H) - m_itemsView->height()), 0.2);
    platform::Animation::animateSteps(this, 0.2, platform::Animation::Curve::EaseInOut,
                                      [this](double t) { setViewAlpha(m_backView, t); });
}

void SportTypePopView::removeFromefullScreen()
{
    // The view may be destroyed before the animation ends, so the completion checks this guarded
    // pointer instead of using the bare one.
    QPointer<SportTypePopView> self(this);
    platform::Animation::animate(m_itemsView, "pos", QPoint(0, height()), 0.2);
    platform::Animation::animateSteps(
        this, 0.2, platform::Animation::Curve::EaseInOut, [this](double t) { setViewAlpha(m_backView, 1 - t); },
        [self](bool) {
            // deleteLater only queues the deletion, so the view is still alive when it is hidden
            // below.
            if (self)
                self->deleteLater();
            if (self)
                self->hide();
        });
}

void SportTypePopView::itemViewClick(int kind)
{
    // The delegate is not owned and may be null. It hears of the tap before the closing starts and
    // must not delete the view inside the call, because the view is used again right after.
    if (m_delegate)
        m_delegate->sportTypePopViewDidClickItem(this, kind);
    removeFromefullScreen();
}

// Closes without reporting a kind to the delegate.
void SportTypePopView::backViewClick()
{
    removeFromefullScreen();
}
