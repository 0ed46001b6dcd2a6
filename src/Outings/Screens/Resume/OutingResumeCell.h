#pragma once

#include "Platform/UI/TableViewCell.h"
#include "Outings/Screens/Resume/OutingResumeLayout.h"

#include <QPointer>
#include "Controls/Buttons/TouchButton.h"
#include "Controls/Views/KRImageView.h"
#include <QLabel>

class OutingResumeCell;

// What a résumé list row tells its list; a list that does not override a call gets nothing.
class OutingResumeCellDelegate
{
public:
    virtual ~OutingResumeCellDelegate() = default;
    virtual void didClickImage(OutingResumeCell *cell, KRImageView *imageView) {}
    virtual void didClickEdit(OutingResumeCell *cell, TouchButton *button) {}
};

// One entry of the résumé list on a time line: the dot, the line down to the next entry, the
// info text, the description, the certificate picture and, for the owner, "编辑".
class OutingResumeCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("cellIdentifier");
    static constexpr int kPictureSpec = 92;
    // The last row's line stops this much short, above the entry's bottom.
    static constexpr double kLastLineShortening = 20;

    explicit OutingResumeCell(Style style = Style::Default, const QString &reuseIdentifier = kReuseIdentifier,
                              QWidget *parent = nullptr);

    const OutingResumeLayoutPtr &resumeLayout() const { return m_resumeLayout; }
    void setResumeLayout(const OutingResumeLayoutPtr &layout);
    bool isLastIndex() const { return m_isLastIndex; }
    void setIsLastIndex(bool last);
    // Not owned; the list outlives its rows.
    void setDelegate(OutingResumeCellDelegate *delegate) { m_delegate = delegate; }

    QWidget *dotView() const { return m_dotView; }
    QWidget *lineView() const { return m_lineView; }
    QLabel *infoLabel() const { return m_infoLabel; }
    QLabel *contentLabel() const { return m_contentLabel; }
    KRImageView *pictureView() const { return m_pictureView; }
    TouchButton *editButton() const { return m_editButton; }

private:
    void setupViews();
    void setupLayout();
    void placeLine();

    OutingResumeLayoutPtr m_resumeLayout;
    bool m_isLastIndex = false;
    OutingResumeCellDelegate *m_delegate = nullptr;
    QPointer<QWidget> m_dotView;
    QPointer<QWidget> m_lineView;
    QPointer<QLabel> m_infoLabel;
    QPointer<QLabel> m_contentLabel;
    QPointer<KRImageView> m_pictureView;
    QPointer<TouchButton> m_editButton;
};
