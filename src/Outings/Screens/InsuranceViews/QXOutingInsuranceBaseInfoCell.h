/*
 * Declares a table cell that shows one insurance product and is refilled as a whole each time a
 * product is set, which makes it fit for reuse in a table.
 */
#pragma once

#include "Platform/UI/TableViewCell.h"
#include "Outings/Services/Insurance/InsuranceRecords.h"

#include <QList>

class QLabel;
class TwoLabelLineView;
namespace platform {
class ImageView;
}

// The product card: the insurer's logo, the product name, the cover dates and its options.
class QXOutingInsuranceBaseInfoCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    explicit QXOutingInsuranceBaseInfoCell(const QString &reuseIdentifier = QStringLiteral("QXOutingInsuranceBaseInfoCell"),
                                           QWidget *parent = nullptr);

    // Takes the product rather than a cell, so the height is known before any cell is made.
    static int cellHeightForInsuranceBaseinfo(const QXInsuranceBaseinfo *product);
    const QXInsuranceBaseinfoPtr &insuranceBaseinfo() const { return m_insuranceBaseinfo; }
    // Accepts null, which clears the name, dates and option lines.
    void setInsuranceBaseinfo(const QXInsuranceBaseinfoPtr &product);

    platform::ImageView *companyLogoImageView() const { return m_companyLogoImageView; }
    QLabel *eventNameLabel() const { return m_eventNameLabel; }
    QLabel *startDateLabel() const { return m_startDateLabel; }
    QLabel *endDateLabel() const { return m_endDateLabel; }
    QLabel *insuranceEventName() const { return m_insuranceEventName; }
    // Holds the other options first, then the covered items. The pointers are valid until the next
    // setInsuranceBaseinfo, which deletes the lines.
    const QList<TwoLabelLineView *> &eventLineLabelViewArray() const { return m_eventLineLabelViewArray; }
    // Lays the card out for the content view's width.
    void layoutCard();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupView();
    void setupData();

    // Null until a product is set. Changing the object afterwards does not redraw the card; it has
    // to be set again.
    QXInsuranceBaseinfoPtr m_insuranceBaseinfo;
    QWidget *m_backView = nullptr;
    platform::ImageView *m_companyLogoImageView = nullptr;
    QLabel *m_eventNameLabel = nullptr;
    QLabel *m_startDateTitleLabel = nullptr;
    QLabel *m_startDateLabel = nullptr;
    QLabel *m_endDateTitleLabel = nullptr;
    QLabel *m_endDateLabel = nullptr;
    QLabel *m_insuranceEventName = nullptr;
    // The lines are children of the content view, but setupView deletes and recreates them itself.
    QList<TwoLabelLineView *> m_eventLineLabelViewArray;
    QWidget *m_separator = nullptr;
};
