/*
 * Shows a title centred across the whole view. The title is set at construction and read when the
 * view loads, which is also when the label is made as a child of the view; later layouts fit the
 * label to the view again.
 */
#include "AppShell/Screens/TabBar/MainTabPlaceholderViewController.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QLabel>

MainTabPlaceholderViewController::MainTabPlaceholderViewController(int tabType, const QString &title, QObject *parent)
    : KorvaViewController(parent)
    , m_tabType(tabType)
{
    setTitle(title);
}

void MainTabPlaceholderViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    m_label = new QLabel(title(), view());
    m_label->setAlignment(Qt::AlignCenter);
    QFont font = m_label->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Figure));
    m_label->setFont(font);
    m_label->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::SecondaryTextCool)));
    m_label->setGeometry(view()->rect());
}

void MainTabPlaceholderViewController::viewDidLayoutSubviews()
{
    // The label does not exist until viewDidLoad has run.
    if (m_label)
        m_label->setGeometry(view()->rect());
}
