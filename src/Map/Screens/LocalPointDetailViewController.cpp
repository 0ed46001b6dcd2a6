/*
 * Shows one interest point as two labels and buttons, and pushes the editor, the attachment
 * browser or the map screen for it. The point may be set before or after the view loads, because
 * refresh does nothing until both the widgets and a point exist, and viewDidLoad ends by calling
 * it. Refreshing on each appearance reads the point again when the user comes back from a pushed
 * screen.
 */
#include "Map/Screens/LocalPointDetailViewController.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Attachments/InterestAttachmentBrowserViewController.h"
#include "Points/Editor/PoiEditorViewController.h"
#include "Points/Map/MapViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

LocalPointDetailViewController::LocalPointDetailViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

void LocalPointDetailViewController::setPointData(const InterestPointDataPtr &point)
{
    m_pointData = point;
    refresh();
}

void LocalPointDetailViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(15, 15, 15, 15);
    m_name = new QLabel(view());
    m_detail = new QLabel(view());
    m_detail->setWordWrap(true);
    m_detail->setStyleSheet(QStringLiteral("color: #888888;"));
    layout->addWidget(m_name);
    layout->addWidget(m_detail);
    m_attachments = new QPushButton(view());
    m_attachments->setFlat(true);
    m_attachments->setStyleSheet(QStringLiteral("color: rgb(54,166,108); text-align: left;"));
    layout->addWidget(m_attachments);
    m_map = new QPushButton(KRLocalizedString(QStringLiteral("地图")), view());
    m_map->setFlat(true);
    m_map->setStyleSheet(QStringLiteral("color: rgb(54,166,108); text-align: left;"));
    layout->addWidget(m_map);
    layout->addStretch(1);
    // The two connections end with this object, but the bar button's action has no such receiver,
    // so there the weak pointer alone tells whether the controller still exists.
    QPointer<LocalPointDetailViewController> self(this);
    connect(m_attachments, &QPushButton::clicked, this, [self] {
        if (self)
            self->openAttachments();
    });
    connect(m_map, &QPushButton::clicked, this, [self] {
        if (self)
            self->openMap();
    });
    // Only a stored point can be changed here.
    if (m_pointData && m_pointData->interestPointID() != 0) {
        // Decided once, while the view loads: a point set later updates the labels but neither
        // adds nor removes this button.
        navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            KRLocalizedString(QStringLiteral("编辑")), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
                if (self)
                    self->openEditor();
            }));
    }
    refresh();
}

void LocalPointDetailViewController::refresh()
{
    // One label stands for all the widgets, since viewDidLoad creates every one before it first
    // calls refresh.
    if (!m_name || !m_pointData)
        return;
    m_name->setText(m_pointData->name());
    m_detail->setText(m_pointData->descriptionStr());
    const qsizetype count = m_pointData->allAttachments().size();
    // Three attachments give the localized word followed by " (3)"; with none the button is
    // hidden.
    m_attachments->setVisible(count > 0);
    m_attachments->setText(KRLocalizedString(QStringLiteral("附件")) + QStringLiteral(" (%1)").arg(count));
}

void LocalPointDetailViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    refresh();
}

void LocalPointDetailViewController::openEditor()
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation || !m_pointData)
        return;
    auto *editor = new PoiEditorViewController;
    editor->setPointData(m_pointData);
    editor->setIsEdit(true);
    navigation->pushViewController(editor, true);
}

void LocalPointDetailViewController::openAttachments()
{
    platform::NavigationController *navigation = navigationController();
    // Checked here as well as by hiding the button, because the method is public and can be called
    // without a click.
    if (!navigation || !m_pointData || !m_pointData->hasAttachments())
        return;
    auto *browser = new InterestAttachmentBrowserViewController;
    browser->setPointData(m_pointData);
    browser->setFileInfoArrray(m_pointData->allAttachments());
    // ID 0 means the point is not stored, the same test that decides on the edit button.
    browser->setIsLocalInterest(m_pointData->interestPointID() != 0);
    navigation->pushViewController(browser, true);
}

void LocalPointDetailViewController::openMap()
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation || !m_pointData)
        return;
    auto *map = new MapViewController;
    map->setTitle(m_pointData->title());
    map->setPointData(m_pointData);
    navigation->pushViewController(map, true);
}
