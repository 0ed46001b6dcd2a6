/*
 * Shows a prompt above a line of city buttons that scrolls when it is too wide. setItems fits the
 * set of buttons to the new list, reusing those whose index is still in range, and then calls
 * layoutSubviews, which measures the titles and spreads or packs the buttons. buttonAtIndex and
 * moreButton create what is missing, so both steps can ask for a button without checking first. A
 * click finds its city through the index tagged on the button and goes to the delegate if one is
 * set.
 */
#include "Navigation/Screens/GlobalSearch/CityChoiceCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TableView.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr double kFitWidth = 200;
constexpr double kButtonHeight = 30;

// The size a button's title asks for, at most 200 points wide.
QSizeF fittedSize(const QPushButton *button)
{
    const QFontMetrics metrics(button->font());
    const double width = std::min<double>(kFitWidth, metrics.horizontalAdvance(button->text()));
    return QSizeF(width, kButtonHeight);
}

} // namespace

CityChoiceCell::CityChoiceCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_promptLabel = new QLabel(KRLocalizedString(QStringLiteral("administrative_area")), contentView());
    m_promptLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(PaletteRole::TextInk)));
    m_containerView = new platform::ScrollView(contentView());
    m_containerView->setShowsHorizontalScrollIndicator(false);
    m_containerView->setShowsVerticalScrollIndicator(false);
    // Must be filled before the first button is made, because makeRoundButton reads the pressed
    // colour from its pixel (0, 0).
    m_hightlightImage = QImage(1, 1, QImage::Format_ARGB32);
    m_hightlightImage.fill(m_normalColor);
}

QPushButton *CityChoiceCell::makeRoundButton(const QString &title)
{
    auto *button = new QPushButton(title);
    const QString green = m_normalColor.name();
    // Pressed: white title on the plain green of the highlight image.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %2; background: transparent; border: 0.5px solid %2;"
                                         " border-radius: 15px; font-size: %1; padding: 0; }"
                                         " QPushButton:pressed { color: white; background: %3; }")
                              .arg(KitStyle::cssFontSize(FontRole::Text))
                              .arg(green, QColor(m_hightlightImage.pixel(0, 0)).name()));
    // fittedSize measures with button->font(), which may not reflect a style sheet's size before
    // the widget is polished, so the same size is set on the font as well.
    QFont font = button->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Text));
    button->setFont(font);
    return button;
}

QPushButton *CityChoiceCell::moreButton()
{
    if (!m_moreButton) {
        m_moreButton = makeRoundButton(KRLocalizedString(QStringLiteral("more")));
        connect(m_moreButton, &QPushButton::clicked, this, [this] {
            if (m_delegate)
                m_delegate->cellMoreButtonClick(this, m_moreButton);
        });
    }
    return m_moreButton;
}

// A slot whose button was destroyed reads as null through its QPointer and is filled again. Asking
// for index 3 of an empty list first pads it to four null slots.
QPushButton *CityChoiceCell::buttonAtIndex(int index)
{
    if (index < 0)
        return nullptr;
    if (index < m_cityButtons.size() && m_cityButtons.at(index))
        return m_cityButtons.at(index);
    while (m_cityButtons.size() <= index)
        m_cityButtons.append(nullptr);
    QPushButton *button = makeRoundButton(QString());
    // The button at index 2 carries 1002; cityButtonClicked subtracts the base again to find the
    // city.
    button->setProperty("tag", kCityButtonTag + index);
    connect(button, &QPushButton::clicked, this, [this, button] { cityButtonClicked(button); });
    m_cityButtons[index] = button;
    return button;
}

void CityChoiceCell::cityButtonClicked(QPushButton *button)
{
    const int index = button->property("tag").toInt() - kCityButtonTag;
    // The range check is needed because buttonAtIndex will make a button for an index that has no
    // city.
    if (m_delegate && index >= 0 && index < m_items.size())
        m_delegate->cellDidSelectedWithCityModel(this, m_items.at(index));
}

void CityChoiceCell::setItems(const QList<SearchCityModelPtr> &items)
{
    m_items = items;
    // Buttons beyond the new list go; the others are taken out and put back in order.
    for (int i = int(m_cityButtons.size()) - 1; i >= int(items.size()); --i)
        if (m_cityButtons.at(i)) {
            m_cityButtons.at(i)->hide();
            // deleteLater waits for the event loop, so a list set from inside a click does not
            // destroy the button whose signal is still running; hide takes it off the screen
            // meanwhile.
            m_cityButtons.at(i)->deleteLater();
        }
    // This only shrinks the list; buttonAtIndex adds slots as the loop below reaches them.
    m_cityButtons.resize(std::min(m_cityButtons.size(), items.size()));
    for (int i = 0; i < items.size(); ++i) {
        QPushButton *button = buttonAtIndex(i);
        button->setText(items.at(i) ? items.at(i)->cityName() : QString());
        m_containerView->addSubviewInContent(button, QRectF());
        button->show();
    }
    m_containerView->addSubviewInContent(moreButton(), QRectF());
    moreButton()->show();
    layoutSubviews();
}

void CityChoiceCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const double width = this->width();
    m_promptLabel->setGeometry(10, 15, int(width - 20), 18);
    const double containerTop = 15 + 18 + 15;
    m_containerView->setGeometry(0, int(containerTop), int(width), int(kButtonHeight));

    QList<QSizeF> sizes;
    double citiesWidth = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const QSizeF fit = fittedSize(buttonAtIndex(i));
        // 15 points of room on each side match the rounded ends: a title of 40 gives a button of
        // 70, and one of 260 is capped at 200 and gives 230.
        const QSizeF size(fit.width() + 30, fit.height());
        if (m_items.at(i))
            m_items.at(i)->setSize(size);
        sizes.append(size);
        citiesWidth += size.width();
    }
    const QSizeF moreFit = fittedSize(moreButton());
    const QSizeF moreSize(moreFit.width() + 30, moreFit.height());

    double gap = 20;
    // n cities and the last button leave n gaps to share what is left between margins of 10. With
    // width 375, three cities of 70 and a last button of 60, the gap is (375 - 20 - 270) / 3,
    // about 28.3, and the line ends exactly at the right margin.
    if (m_items.size() >= 2)
        gap = (width - 20 - (moreSize.width() + citiesWidth)) / double(m_items.size());
    // Too many cities make the shared gap small or negative; the minimum then keeps the buttons
    // apart and the line grows past the cell and scrolls.
    gap = std::max(gap, kMinimumGap);

    double x = 10;
    for (int i = 0; i < sizes.size(); ++i) {
        const QSizeF &size = sizes.at(i);
        m_containerView->setFrameInContent(buttonAtIndex(i),
                                           QRectF(x, (kButtonHeight - size.height()) / 2, size.width(), size.height()));
        x += size.width() + gap;
    }
    m_containerView->setFrameInContent(moreButton(), QRectF(x, (kButtonHeight - moreSize.height()) / 2, moreSize.width(),
                                                            moreSize.height()));
    m_containerView->setContentSize(QSizeF(x + moreSize.width() + 10, kButtonHeight));
}
