#include "Map/Screens/LocalPointDetailViewController.h"

#include <QLabel>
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
    layout->addStretch(1);
    refresh();
}

void LocalPointDetailViewController::refresh()
{
    if (!m_name || !m_pointData)
        return;
    m_name->setText(m_pointData->name());
    m_detail->setText(m_pointData->descriptionStr());
}
