#pragma once

#include "Tracks/Screens/Detail/TagListView.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

class TagEditorView;

// Optional questions and news of a tag editor.
class TagEditorViewDelegate
{
public:
    virtual ~TagEditorViewDelegate() = default;
    virtual bool tagEditorViewShouldAddTag(TagEditorView *view, const QString &tag) { return true; }
    virtual void tagEditorViewDidAddTag(TagEditorView *view, const QString &tag) {}
    virtual void tagEditorViewDidRemoveTag(TagEditorView *view, const QString &tag) {}
    virtual void tagEditorViewDidBeginEditing(TagEditorView *view) {}
    virtual void tagEditorViewDidEndEditing(TagEditorView *view) {}
};

// A compact tag chooser to embed: the chosen tags as removable chips, an input row with a
// field and an add button, and suggested tags below that a tap adds. Which tags are acceptable
// is the delegate's decision.
class TagEditorView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kInputHeight = 40;

    explicit TagEditorView(const QRect &frame, QWidget *parent = nullptr);

    TagListView *tagListView() const { return m_tagListView; }
    QWidget *inputView() const { return m_inputView; }
    QLineEdit *tagField() const { return m_tagField; }
    QPushButton *addButton() const { return m_addButton; }
    TagListView *suggestTagListView() const { return m_suggestTagListView; }
    // Not owned; a delegate that is a QObject is held weakly.
    TagEditorViewDelegate *delegate() const;
    void setDelegate(TagEditorViewDelegate *delegate);

    QStringList tags() const { return m_tagListView->tags(); }
    void setTags(const QStringList &tags);
    QStringList suggestedTags() const { return m_suggestedTags; }
    void setSuggestedTags(const QStringList &tags);
    void addTagToList(const QString &tag, QWidget *source);
    void addTagButtonTapped();
    bool textFieldShouldReturn();
    void expandTagListView(TagListView *list, bool animated);
    void layoutEditor();
    void sizeToFit();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TagListView *m_tagListView;
    QWidget *m_inputView;
    QLineEdit *m_tagField;
    QPushButton *m_addButton;
    TagListView *m_suggestTagListView;
    QStringList m_suggestedTags;
    TagEditorViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
};
