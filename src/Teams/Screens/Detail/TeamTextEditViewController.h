#pragma once

#include "Controls/Screens/KorvaViewController.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class TeamTextEditField;
class TeamTextEditView;
class TeamTextEditViewController;

class TeamTextEditViewControllerDelegate
{
public:
    virtual ~TeamTextEditViewControllerDelegate() = default;
    // `text` is none when a one-line editor was left blank (accepted only as "昵称").
    virtual void finishedEditText(TeamTextEditViewController *editor, const std::optional<QString> &text,
                                  const QString &identifyString) {}
};

// The pushed editor of one team text: the team's name, its description or the user's
// nickname in the team. "完成" hands the text back with the caller's identifier and pops.
class TeamTextEditViewController : public KorvaViewController
{
    Q_OBJECT
public:
    using FinishedHandler = std::function<void(const std::optional<QString> &text, const QString &identifyString)>;

    explicit TeamTextEditViewController(QObject *parent = nullptr);
    ~TeamTextEditViewController() override;

    // 0 the one-line field, any other value the multi-line editor.
    quint8 editType() const { return m_editType; }
    void setEditType(quint8 type) { m_editType = type; }
    QString preText() const { return m_preText; }
    void setPreText(const QString &text) { m_preText = text; }
    QString identifyString() const { return m_identifyString; }
    void setIdentifyString(const QString &identifier) { m_identifyString = identifier; }
    // The one-line field's limit in UTF-16 units.
    void setTextCountLimit(quint16 limit) { m_textCountLimit = limit; }

    // Not owned; clear it before it goes away.
    void setDelegate(TeamTextEditViewControllerDelegate *delegate) { m_delegate = delegate; }
    // Told after the delegate, for openers without a delegate object.
    void setFinishedHandler(FinishedHandler handler) { m_finished = std::move(handler); }

    TeamTextEditField *textField() const;
    TeamTextEditView *textView() const;

    // "完成" and the field's return key.
    void finishEdit();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void textDidChange();

    quint8 m_editType = 0;
    QString m_preText;
    QString m_identifyString;
    quint16 m_textCountLimit;
    TeamTextEditViewControllerDelegate *m_delegate = nullptr;
    FinishedHandler m_finished;
    QPointer<TeamTextEditField> m_textField;
    QPointer<TeamTextEditView> m_textView;
};
