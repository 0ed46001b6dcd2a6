/*
 * Covers its host with a dimmed backdrop and a white sheet of round buttons, shows itself on
 * construction and reports a single choice. A button click and a release beside the sheet both end
 * in choose, which also disposes of the menu, so a plain pointer to it goes stale afterwards.
 */
#include "Map/Screens/MainMap/MainMapMarkMenu.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Screens/MainMap/RoundIconButton.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

MainMapMarkMenu::MainMapMarkMenu(const QStringList &titles, QWidget *host, std::function<void(int)> chosen)
    : QWidget(host)
    , m_titles(titles)
    , m_chosen(std::move(chosen))
{
    setGeometry(host->rect());
    // At least 1, so that an empty title list does not divide by zero below.
    const int count = std::max<int>(1, int(titles.size()));
    const int sheetHeight = 130;
    m_sheet = new QWidget(this);
    m_sheet->setGeometry(0, height() - sheetHeight, width(), sheetHeight);
    platform::setBackgroundColor(m_sheet, Qt::white);
    const int column = width() / count;
    static const char *const kImages[] = {"btn_addmark_media", "nav_analysis", "sport_speech_open", "btn_addmark_media"};
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new RoundIconButton(m_sheet);
        // Centred in its column: a width of 360 with three titles gives columns of 120, so the
        // second button starts at 120 + 32 = 152.
        button->setGeometry(column * i + (column - 56) / 2, 20, 56, 56);
        button->setDiscColor(Palette::color(PaletteRole::Brand));
        button->setImageNamed(QString::fromLatin1(kImages[i % 4]));
        connect(button, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        auto *label = new QLabel(titles.at(i), m_sheet);
        label->setGeometry(column * i, 82, column, 24);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::TextDeep)));
        m_entries.append(button);
    }
    show();
    raise();
}

QWidget *MainMapMarkMenu::entry(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index) : nullptr;
}

void MainMapMarkMenu::choose(int index)
{
    // Reported after the menu has gone, so what it opens lies above the map, not the menu.
    std::function<void(int)> chosen = std::move(m_chosen);
    hide();
    // Deferred because this runs inside a button's click or the menu's own mouse event, which must
    // still finish on a live object.
    deleteLater();
    if (chosen)
        chosen(index);
}

void MainMapMarkMenu::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Palette::color(PaletteRole::DimmingLight));
}

void MainMapMarkMenu::mouseReleaseEvent(QMouseEvent *event)
{
    // Releases on the white area between the buttons reach this handler too and must leave the
    // menu open.
    if (!m_sheet->geometry().contains(event->position().toPoint()))
        choose(-1);
}
