/*
 * Declares the widget that shows both ends of a search and the delegate that reacts to it. Clicks
 * leave as select or delete callbacks with a type, and results come back in through
 * updateViewWithType. The widget keeps no model, only the label texts, so the chosen points have
 * to be stored by its user.
 */
#pragma once

#include "Navigation/Services/SearchHistory/SearchStartEndModel.h"

#include <QWidget>

class QLabel;
class QPushButton;
class SelectPointView;
namespace platform { class ActivityIndicatorView; }

// Both callbacks do nothing by default, so an implementer overrides just those it needs.
class SelectPointViewDelegate
{
public:
    virtual ~SelectPointViewDelegate() = default;
    // 0 start, 1 end.
    virtual void selectPointViewSelectPointType(SelectPointView *view, int type) { Q_UNUSED(view); Q_UNUSED(type); }
    virtual void selectPointViewDeletePointType(SelectPointView *view, int type) { Q_UNUSED(view); Q_UNUSED(type); }
};

// The start and end rows of the start and end search: a prompt until a point is chosen, a
// spinner while it is located, then its name and address with a clear button.
class SelectPointView : public QWidget
{
    Q_OBJECT
public:
    // The default height of 140 fits the fixed vertical layout exactly; only the width is
    // adaptable.
    explicit SelectPointView(const QRect &frame = QRect(0, 64, 375, 140), QWidget *parent = nullptr);

    // Not owned: the delegate must outlive the view or be reset to nullptr.
    void setDelegate(SelectPointViewDelegate *delegate) { m_delegate = delegate; }
    void updateViewWithType(int type, bool geocoderFinish, const SearchStartEndModel &model);
    void setStartPoint() { if (m_delegate) m_delegate->selectPointViewSelectPointType(this, 0); }
    void setEndPoint() { if (m_delegate) m_delegate->selectPointViewSelectPointType(this, 1); }
    // Does the same as the row's clear button, including the delegate call, even when the row is
    // already empty.
    void deleteStartPoint() { deletePoint(0); }
    void deleteEndPoint() { deletePoint(1); }

    QWidget *infoView(int type) const { return m_rows[type].info; }
    QLabel *nameLabel(int type) const { return m_rows[type].name; }
    QLabel *addressLabel(int type) const { return m_rows[type].address; }
    QLabel *promptLabel(int type) const { return m_rows[type].prompt; }
    platform::ActivityIndicatorView *indicatorView(int type) const { return m_rows[type].indicator; }
    QPushButton *deleteButton(int type) const { return m_rows[type].clear; }
    bool isShowingPoint(int type) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Everything here belongs to Qt's parent chain: name, address and clear are children of info,
    // so hiding info hides all three, while prompt, indicator, info and line are children of row.
    struct Row
    {
        QWidget *row = nullptr;
        QLabel *prompt = nullptr;
        platform::ActivityIndicatorView *indicator = nullptr;
        QWidget *info = nullptr;
        QLabel *name = nullptr;
        QLabel *address = nullptr;
        QPushButton *clear = nullptr;
        QWidget *line = nullptr;
    };
    void buildRow(int type, int y);
    void layoutRow(int type);
    void deletePoint(int type);

    SelectPointViewDelegate *m_delegate = nullptr;
    Row m_rows[2];
    QLabel *m_hint = nullptr;
    QWidget *m_bottomLine = nullptr;
};
