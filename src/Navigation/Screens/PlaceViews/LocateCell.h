/*
 * A table cell with two display states, searching and found, switched by its setters; the getters
 * expose its child views so that callers can inspect them.
 */
#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <QString>

class QLabel;
namespace platform {
class ActivityIndicatorView;
class ImageView;
}

// The current-area row: a spinner while the area is being found, then the area's name.
class LocateCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    explicit LocateCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    bool startLocate() const { return m_startLocate; }
    void setStartLocate(bool locating);
    QString locatedName() const { return m_locatedName; }
    // Also ends the searching state, so setStartLocate(false) is not needed first.
    void setLocatedName(const QString &name);
    platform::ActivityIndicatorView *indicatorView() const { return m_indicatorView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    platform::ImageView *logoView() const { return m_logoView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRow();

    bool m_startLocate = false;
    QString m_locatedName;
    // Children of the content view, which Qt deletes with it, so no destructor is needed.
    platform::ActivityIndicatorView *m_indicatorView = nullptr;
    QLabel *m_titleLabel = nullptr;
    platform::ImageView *m_logoView = nullptr;
};
