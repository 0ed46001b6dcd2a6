/*
 * Paints a plain launch background with a bold title above a subtitle, both centred, and keeps no
 * state of its own.
 */
#include "AppShell/Screens/LaunchPlaceholderView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QLabel>
#include <QVBoxLayout>

LaunchPlaceholderView::LaunchPlaceholderView(QWidget *parent)
    : QWidget(parent)
{
    // Without this a plain child widget does not paint its Window colour.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Palette::color(PaletteRole::LaunchBackground));
    // The labels inherit this colour from the parent's palette.
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);

    auto *title = new QLabel(QStringLiteral("Pendari"), this);
    QFont font = title->font();
    font.setPointSizeF(KitStyle::fontSize(FontRole::Launch));
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);

    auto *subtitle = new QLabel(QStringLiteral("户外轨迹记录"), this);
    subtitle->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    // Equal stretches above and below keep the labels in the middle at any height.
    layout->addStretch(1);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addStretch(1);
}
