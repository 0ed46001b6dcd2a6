/*
 * Lays out a list of names as wrapping chip buttons and reports taps through two optional
 * callbacks. The stored names, a change notification and setStyle() all end in setNames(), which
 * rebuilds the buttons and places them with layoutChips(). The same layout routine answers
 * heightForWidth() without moving anything, so the height reported to the parent layout matches
 * what is drawn.
 */
#include "Points/Marks/QXPointNameSettingView.h"

#include "Controls/Extensions/TextSizing.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Points/PointsStyle.h"
#include "Tools/File/ArchiverHelper.h"

#include "Controls/Icons/Icons.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The chips' style sheets use a border radius of 15, half of this height, which makes the ends
// round; change the two together.
constexpr int kChipHeight = 30;
constexpr int kGap = 8;

QFont pixelFont(int size)
{
    QFont font = TextSizing::systemFontOfSize(size);
    font.setPixelSize(size);
    return font;
}

} // namespace

QXPointNameSettingView::QXPointNameSettingView(QWidget *parent) : QWidget(parent)
{
    m_settingButton = new QPushButton(KRLocalizedString(QStringLiteral("设置")), this);
    m_settingButton->setFont(pixelFont(13));
    m_settingButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; }").arg(Palette::css(PaletteRole::Brand)));
    connect(m_settingButton, &QPushButton::clicked, this, [this] {
        if (onSetting)
            onSetting();
    });
    QPointer<QXPointNameSettingView> self(this);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kPointNamesDidChangedNotification, nullptr, [self](const platform::Notification &note) {
            // The notification's object is read as a QStringList without a check, so whoever posts
            // it must pass a pointer to one that lives through the call. setNames() takes its own
            // copy.
            if (self && note.object)
                self->setNames(*static_cast<const QStringList *>(note.object));
        });
    setNames(ArchiverHelper::getPointNames());
}

void QXPointNameSettingView::setNames(const QStringList &names)
{
    m_names = names;
    // The old buttons are deleted rather than reused, so pointers taken from nameButtons() are
    // invalid after each call.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (const QString &name : names) {
        auto *button = new QPushButton(name, this);
        button->setFont(pixelFont(14));
        button->setStyleSheet(m_style == 1
                                  ? QStringLiteral("QPushButton { color: white; background: %1; "
                                                   "border: 1px solid %2; border-radius: 15px; padding: 0 12px; }").arg(Palette::css(PaletteRole::FrostFill), Palette::css(PaletteRole::FrostBorder))
                                  : QStringLiteral("QPushButton { color: %1; background: white; "
                                                   "border: 1px solid %2; border-radius: 15px; padding: 0 12px; }").arg(Palette::css(PaletteRole::Text), Palette::css(PaletteRole::Brand)));
        connect(button, &QPushButton::clicked, this, [this, name] {
            if (onSelectName)
                onSelectName(name);
        });
        button->show();
        m_buttons << button;
    }
    layoutChips(width(), true);
    // A different set of names may need another number of rows, so the parent layout is told to
    // ask for the height again.
    updateGeometry();
}

void QXPointNameSettingView::setStyle(int style)
{
    m_style = style;
    // The header is made once, on the first change to style 1, and before setNames() runs, because
    // layoutChips() uses it without a null check in that style.
    if (style == 1 && !m_headerLabel) {
        m_headerLabel = new QLabel(KRLocalizedString(QStringLiteral("常用名称")), this);
        m_headerLabel->setFont(pixelFont(14));
        m_headerLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        m_headerLabel->show();
        m_settingButton->setText(QString());
        m_settingButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::Settings, 28, PaletteRole::OnBrand))));
    }
    // Chip colours are chosen when a button is created, so a style change has to build the buttons
    // again.
    setNames(m_names);
}

void QXPointNameSettingView::reloadData()
{
    setNames(ArchiverHelper::getPointNames());
}

// Walks the chips once and returns the height used; `place` decides whether the widgets are also
// moved. Even with no names the result includes one chip row.
int QXPointNameSettingView::layoutChips(int width, bool place) const
{
    const QFont font = pixelFont(14);
    if (m_style == 1) {
        // The header row holds the title and the settings button; the chips wrap below it.
        if (place) {
            m_headerLabel->setGeometry(10, 0, width - 64, PointsStyle::kRowHeight);
            m_settingButton->setGeometry(width - 44, 0, 44, PointsStyle::kRowHeight);
        }
        int x = 10, y = PointsStyle::kRowHeight;
        for (QPushButton *button : m_buttons) {
            const int w = int(std::ceil(TextSizing::widthWithFont(button->text(), font))) + 26;
            // At width 320 the right limit is 310. Chips 100 wide start at 10 and 118; a third
            // would end at 226 + 100 = 326, so it wraps 38 lower. The x > 10 test keeps a chip
            // wider than the row from wrapping for ever onto empty rows.
            if (x > 10 && x + w > width - 10) {
                x = 10;
                y += kChipHeight + kGap;
            }
            if (place)
                button->setGeometry(x, y, w, kChipHeight);
            x += w + kGap;
        }
        return y + kChipHeight;
    }
    const int settingWidth = 40;
    int x = 0, y = 0;
    for (QPushButton *button : m_buttons) {
        const int w = int(std::ceil(TextSizing::widthWithFont(button->text(), font))) + 26;
        // Only the first row shares its space with the settings button: at width 320 it has 320 -
        // 40 - 8 = 272 for chips, and later rows have all 320.
        const int room = (y == 0 ? width - settingWidth - kGap : width);
        if (x > 0 && x + w > room) {
            x = 0;
            y += kChipHeight + kGap;
        }
        if (place)
            button->setGeometry(x, y, w, kChipHeight);
        x += w + kGap;
    }
    if (place)
        m_settingButton->setGeometry(width - settingWidth, 0, settingWidth, kChipHeight);
    return y + kChipHeight;
}

int QXPointNameSettingView::heightForWidth(int width) const
{
    return layoutChips(width, false);
}

void QXPointNameSettingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChips(width(), true);
}
