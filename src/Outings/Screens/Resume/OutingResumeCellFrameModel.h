#pragma once

#include "Platform/UI/TableView.h"

#include <QRectF>
#include <QString>

#include <functional>

// One résumé text row (1 outdoor footprint, 2 leading style, 3 other notes) and its layout,
// shared by the résumé screen and the certification form. Call updateFrame after changing the
// text, canEdit or needRemindEditTrail; a frame the rule in force does not set keeps its
// earlier value.
class OutingResumeCellFrameModel
{
public:
    using SelectedBlock = std::function<void(platform::TableView *tableView, const platform::IndexPath &indexPath)>;

    static constexpr double kNoTextEditableHeight = 60;
    static constexpr double kRemindHeight = 71;
    static constexpr double kNoTextReadOnlyHeight = 40;
    static constexpr double kMinTextHeight = 110;

    // The width of the main screen is read at layout; tests may pin it.
    explicit OutingResumeCellFrameModel(double screenWidth = 0);

    qint64 type() const { return m_type; }
    void setType(qint64 type) { m_type = type; }
    const QString &state() const { return m_state; }
    void setState(const QString &state) { m_state = state; }
    bool canEdit() const { return m_canEdit; }
    void setCanEdit(bool canEdit) { m_canEdit = canEdit; }
    bool needRemindEditTrail() const { return m_needRemindEditTrail; }
    void setNeedRemindEditTrail(bool need) { m_needRemindEditTrail = need; }
    const SelectedBlock &selectedBlock() const { return m_selectedBlock; }
    void setSelectedBlock(SelectedBlock block) { m_selectedBlock = std::move(block); }

    void updateFrame();

    const QRectF &titleFrame() const { return m_titleFrame; }
    const QRectF &arrowFrame() const { return m_arrowFrame; }
    const QRectF &lineFrame() const { return m_lineFrame; }
    const QRectF &subTitleFrame() const { return m_subTitleFrame; }
    const QRectF &remindFrame() const { return m_remindFrame; }
    double cellHeight() const { return m_cellHeight; }

    // What the row shows for this model.
    static QString kindName(qint64 type);
    QString titleText() const;
    bool showsRemind() const { return m_needRemindEditTrail && m_state.isEmpty(); }
    static QString remindText();

private:
    double m_screenWidth = 0;
    qint64 m_type = 0;
    QString m_state;
    bool m_canEdit = false;
    bool m_needRemindEditTrail = false;
    SelectedBlock m_selectedBlock;
    QRectF m_titleFrame;
    QRectF m_arrowFrame;
    QRectF m_lineFrame;
    QRectF m_subTitleFrame;
    QRectF m_remindFrame;
    double m_cellHeight = 0;
};
