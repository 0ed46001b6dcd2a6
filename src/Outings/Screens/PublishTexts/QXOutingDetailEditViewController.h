/*
 * Declares a screen that edits one title and one content and passes the edited pair to a callback.
 * Texts are held apart from the widgets, so a caller can set them before the view is loaded.
 */
#pragma once

#include "Controls/Screens/KorvaViewController.h"

#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QTextEdit;

// A statement template's title and content ("模版编辑"); DidEndEditContent gets both when the
// user is done and both are written.
class QXOutingDetailEditViewController : public KorvaViewController
{
    Q_OBJECT
public:
    using DidEndEditContent = std::function<void(const QString &title, const QString &content)>;

    // Inclusive, so a title of exactly this length is accepted. doneButtonDidPressed applies it
    // only when the screen's title is that of the template editor.
    static constexpr int kMaxModelTitleLength = 10;

    explicit QXOutingDetailEditViewController(QObject *parent = nullptr);
    ~QXOutingDetailEditViewController() override;

    void setTitleTips(const QString &tips);
    void setContentTips(const QString &tips);
    void setEditTitle(const QString &title);
    void setEditContent(const QString &content);
    void setDidEndEditContent(DidEndEditContent callback) { m_didEndEditContent = std::move(callback); }

    QLineEdit *titleField() const { return m_titleField; }
    QTextEdit *contentView() const { return m_contentView; }

    void doneButtonDidPressed();
    void hideKeyBoard();
    void layoutContent();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    QString m_titleTips;
    QString m_contentTips;
    QString m_editTitle;
    QString m_editContent;
    DidEndEditContent m_didEndEditContent;
    // These are null before loadView and again once the widgets are destroyed, so code that can
    // run outside that span has to test them.
    QPointer<QScrollArea> m_contentScrollView;
    QPointer<QWidget> m_canvas;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_contentLabel;
    QPointer<QLineEdit> m_titleField;
    QPointer<QTextEdit> m_contentView;
};
