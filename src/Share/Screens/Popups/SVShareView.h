#pragma once

#include "Share/Logic/Items/SVShareItem.h"
#include "Share/Screens/Popups/SVShareSheetView.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class KRButton;
class QLabel;
class SVShareSheetView;

// The bottom share sheet over a dimmed backdrop on the key window.
class SVShareView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kDuration = 0.3;

    static SVShareView *shareViewWithShareItems(const QList<SVShareItemPtr> &shareItems,
                                                const QList<SVShareItemPtr> &functionItems);
    // Each non-empty list becomes a row, the share items first.
    SVShareView(const QList<SVShareItemPtr> &shareItems, const QList<SVShareItemPtr> &functionItems,
                QWidget *parent = nullptr);
    explicit SVShareView(const QList<QList<SVShareItemPtr>> &rows, QWidget *parent = nullptr);
    ~SVShareView() override;

    SVShareSheetView *shareSheetView() const { return m_shareSheetView; }
    QWidget *dimBackgroundView() const { return m_dimBackgroundView; }
    QLabel *titleLabel() const;
    KRButton *cancelButton() const;

    // On the key window (or `host` when given), unless already shown.
    void show(QWidget *host = nullptr);
    // Slides away, then leaves the window and deletes itself.
    void hide();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setUp(const QList<QList<SVShareItemPtr>> &rows);

    SVShareSheetView *m_shareSheetView = nullptr;
    QWidget *m_dimBackgroundView = nullptr;
    bool m_hiding = false;
};
