#pragma once

#include "Map/Screens/MainMap/SportTypePopView.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QWidget>

// One cell of the recording panel: a figure's value with its unit, and its title under it;
// large for the first place, small for the grid.
class PannelViewItem : public QWidget
{
    Q_OBJECT
public:
    PannelViewItem(const QRect &frame, int itemType, QWidget *parent = nullptr);

    int dataType() const { return m_dataType; }
    void setDataType(int kind) { m_dataType = kind; }
    QLabel *itemLab() const { return m_itemLab; }
    QLabel *unitLab() const { return m_unitLab; }
    QRect frame() const { return m_frame; }
    // The plain texts last shown (value, unit), for the panel's own checks.
    QString valueText() const { return m_value; }
    QString unitText() const { return m_unit; }
    void refreshItemisFirstItem(bool first);
    static QString mileageWith(qint64 metres);

signals:
    void tapped(PannelViewItem *item);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void initViews();
    void layoutLabels(bool first);

    // The frame the cell was given; the cell itself may reach above it to hold its value.
    QRect m_frame;
    QLabel *m_itemLab = nullptr;
    QLabel *m_unitLab = nullptr;
    int m_dataType = 0;
    QString m_value;
    QString m_unit;
};

// The data area of the recording panel: five cells and, for sports that count steps, a step
// line. Tapping a cell opens the chooser; the choice is stored for the current type.
class TrackRecordPannelDataView : public QWidget, public SportTypePopViewDelegate
{
    Q_OBJECT
public:
    explicit TrackRecordPannelDataView(const QRect &frame, QWidget *parent = nullptr);

    QVariantList selectItems() const { return m_selectItems; }
    int clickItemNum() const { return m_clickItemNum; }
    QList<PannelViewItem *> items() const { return m_items; }
    QLabel *stepLabel() const { return m_stepLabel; }
    SportTypePopView *popView() const { return m_popView; }

    void refreshRecordingData();
    static bool isStepSportWith(qint64 sportType);
    void PannelViewItemAction(PannelViewItem *item);
    void sportTypePopViewDidClickItem(SportTypePopView *view, int kind) override;

private:
    void initViews();

    QVariantList m_selectItems;
    int m_clickItemNum = 0;
    QList<PannelViewItem *> m_items;
    QLabel *m_stepLabel = nullptr;
    QPointer<SportTypePopView> m_popView;
};
