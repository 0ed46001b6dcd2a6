/*
 * Shows one point in a row and redraws it when the point reports a change. Setting a point,
 * switching selection on or off and the point's own notice all lead to refresh, which writes texts
 * and images and ends in layoutSubviews. The row keeps at most one observer, on the point it
 * holds.
 */
#include "Points/Cells/SelectInterestPointCell.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Points/Common/PointScreenImages.h"

#include <QLabel>
#include <QPointer>

SelectInterestPointCell::SelectInterestPointCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_iconView = new platform::ImageView(contentView());
    m_titleLabel = new QLabel(contentView());
    m_titleLabel->setStyleSheet(QStringLiteral("color: rgb(50,50,50); font-size: 16px; background: transparent;"));
    m_addressLabel = new QLabel(contentView());
    m_addressLabel->setStyleSheet(QStringLiteral("color: rgb(170,170,170); font-size: 14px; background: transparent;"));
    m_checkView = new platform::ImageView(contentView());
    m_checkView->hide();
}

SelectInterestPointCell::~SelectInterestPointCell()
{
    // The point is shared and may outlive the row, so the observer is taken off here; an id of 0
    // means there is none.
    if (m_point && m_observer)
        m_point->removeObserver(m_observer);
}

void SelectInterestPointCell::setEnableSelect(bool enable)
{
    m_enableSelect = enable;
    // Without a point refresh returns at once, so the check mark then follows when the first point
    // is set.
    refresh();
}

void SelectInterestPointCell::setInterestPointData(const InterestPointDataPtr &point)
{
    // Done before m_point changes, because the id belongs to the old point, whose changes must no
    // longer refresh this row.
    if (m_point && m_observer)
        m_point->removeObserver(m_observer);
    m_observer = 0;
    m_point = point;
    if (m_point) {
        QPointer<SelectInterestPointCell> self(this);
        m_observer = m_point->addObserver([self](const QString &) {
            if (self)
                self->refresh();
        });
    }
    refresh();
}

void SelectInterestPointCell::refresh()
{
    if (!m_point)
        return;
    const bool forbidden = m_point->isForbidSelect();
    // An alpha of 77 out of 255 is about 30 per cent; only the name is dimmed.
    const QString dim = forbidden ? QStringLiteral("rgba(50,50,50,77)") : QStringLiteral("rgb(50,50,50)");
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; background: transparent;").arg(dim));
    m_iconView->setImage(PointScreenImages::imageNamed(QStringLiteral("interestPoint-%1").arg(m_point->pointType())));
    m_titleLabel->setText(m_point->name());
    m_addressLabel->setText(m_point->getLocationString().value_or(QString()));
    m_checkView->setImage(PointScreenImages::imageNamed(m_point->isChecked() ? QStringLiteral("checkmark_on")
                                                                             : QStringLiteral("checkmark_off")));
    m_checkView->setVisible(m_enableSelect);
    setSelectionStyle(forbidden ? SelectionStyle::None : SelectionStyle::Gray);
    layoutSubviews();
}

void SelectInterestPointCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_titleLabel)
        return;
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_iconView->setGeometry(10, (h - 36) / 2, 36, 36);
    // With a content view 320 wide and the check mark on, the text ends at 320 - 42 = 278, 8
    // before the mark at 286. Without it the text runs to 310.
    const int right = m_enableSelect ? 22 + 20 : 10;
    m_titleLabel->setGeometry(56, h / 2 - 22, qMax(0, w - 56 - right), 20);
    m_addressLabel->setGeometry(56, h / 2 + 3, qMax(0, w - 56 - right), 20);
    m_checkView->setGeometry(w - 22 - 12, (h - 22) / 2, 22, 22);
}
