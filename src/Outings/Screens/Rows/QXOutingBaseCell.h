#pragma once

#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Outings/Services/Records/KRActivityInfo.h"

#include <QPainterPath>
#include <QPointer>

// The base of the rows of the outing detail and editing screens: a cream row with a white
// card whose corners follow the row's place in its section.
class QXOutingBaseCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    // The row's place in its section; any other value is drawn as Middle.
    enum BackgroundStyle : quint32 { Middle = 0, First = 1, Last = 2, Only = 3 };

    explicit QXOutingBaseCell(Style style = Style::Default, const QString &reuseIdentifier = {},
                              QWidget *parent = nullptr);

    // The card shape of a style, cut from bounds.
    static QPainterPath cardPath(quint32 style, const QRectF &bounds);

    platform::ImageView *backgroundImageView() const { return m_backgroundImageView; }
    // The row shows it under everything else; a view the row did not make is cut by a mask.
    void setBackgroundImageView(platform::ImageView *view);
    quint32 backgroundStyle() const { return m_backgroundStyle; }
    void setBackgroundStyle(quint32 style);
    void reloadCellBackground();

    // Lays the content out now, as the detail does after filling a row.
    void layoutConstraints();

    const KRActivityInfoPtr &activityInfo() const { return m_activityInfo; }
    void setActivityInfo(const KRActivityInfoPtr &activityInfo) { m_activityInfo = activityInfo; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The white card covering the row that the code-made rows start with.
    void ensureBackgroundImageView();
    // A code-made row: no selection highlight, the cream row with its card, and its content
    // view on the row itself, inset 15 points left and right and lessHeight shorter, following
    // the row's size.
    void setupCodeMadeRow(QWidget *content, int lessHeight = 0);

private:
    QPointer<platform::ImageView> m_backgroundImageView;
    quint32 m_backgroundStyle = Middle;
    KRActivityInfoPtr m_activityInfo;
    QPointer<QWidget> m_rowContent;
    int m_rowContentLessHeight = 0;
};
