#pragma once

#include "Controls/Editors/TeamTextEditView.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Core/Network/HQHTTPRequestOperation.h"

#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class ScrollView;
}

// Edits one résumé text (1 outdoor footprint, 2 leading style, 3 other notes) and stores it on
// the server at once; the saved text goes back through editSuccessBlock and the editor closes.
// For the footprint and the style it can show how other leaders write theirs.
class EditResumeStateViewController : public KorvaViewController, public TeamTextEditViewDelegate
{
    Q_OBJECT
public:
    using EditSuccessBlock = std::function<void(EditResumeStateViewController *editor, qint64 type, const QString &text)>;

    static constexpr quint16 kTextLimit = 500;

    // No text (nullopt) makes an "添加…" editor, a text an "编辑…" one.
    EditResumeStateViewController(qint64 type, const std::optional<QString> &text, QObject *parent = nullptr);
    static EditResumeStateViewController *initWithType(qint64 type, const std::optional<QString> &text)
    {
        return new EditResumeStateViewController(type, text);
    }
    ~EditResumeStateViewController() override;

    qint64 type() const { return m_type; }
    const std::optional<QString> &preText() const { return m_preText; }
    void setEditSuccessBlock(EditSuccessBlock block) { m_editSuccessBlock = std::move(block); }
    bool hasChangeText() const { return m_hasChangeText; }
    bool keyBoardlsVisible() const { return m_keyBoardlsVisible; }
    bool isSaving() const { return m_operation != nullptr; }
    bool isModelShown() const { return m_modelShown; }

    QString getTitle() const;
    QString getPlaceholder() const;
    QString getModelText() const;
    static QString titleWord(qint64 type);
    static QString placeholderKind(qint64 type);
    static QString modelText(qint64 type);

    void saveBtnClick();
    void showModelBtnClick();
    void didChangeText(TeamTextEditView *view, const QString &text) override;
    void keyboardDidShow();
    void keyboardDidHide();
    bool navigationControllerShouldPopBack() override;

    QPushButton *saveButton() const { return m_saveButton; }
    TeamTextEditView *editView() const { return m_editView; }
    QPushButton *showModelButton() const { return m_showModelButton; }
    QWidget *whiteView() const { return m_whiteView; }
    QTextEdit *modelTextView() const { return m_modelTextView; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupViews();
    void layoutViews();
    void askToSave();
    void leave();

    qint64 m_type = 0;
    std::optional<QString> m_preText;
    EditSuccessBlock m_editSuccessBlock;
    bool m_hasChangeText = false;
    bool m_keyBoardlsVisible = false;
    bool m_leaving = false;
    bool m_modelShown = false; // the sample button's selected state
    // The running save; cancelled when another starts or the user leaves without saving.
    HttpOperationPtr m_operation;
    QPointer<QPushButton> m_saveButton;
    QPointer<platform::ScrollView> m_scrollView;
    QPointer<TeamTextEditView> m_editView;
    QPointer<QWidget> m_editLine;
    QPointer<QPushButton> m_showModelButton;
    QPointer<QWidget> m_whiteView;
    QPointer<QTextEdit> m_modelTextView;
};
