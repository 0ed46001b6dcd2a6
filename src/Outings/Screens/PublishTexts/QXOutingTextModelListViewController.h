#pragma once

#include "Controls/Screens/KorvaViewController.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QVariantMap>

#include <functional>

class QPushButton;
class QVBoxLayout;
class QWidget;

// "文字模版": the five built-in statement texts and the user's own (kept in the user defaults,
// "textModels", shared by every account of the device); the ticked ones go to DoneAction.
class QXOutingTextModelListViewController : public KorvaViewController
{
    Q_OBJECT
public:
    using DoneAction = std::function<void(const QList<QVariantMap> &models)>;

    static constexpr int kDefaultModelCount = 5;

    explicit QXOutingTextModelListViewController(QObject *parent = nullptr);
    ~QXOutingTextModelListViewController() override;

    static QList<QVariantMap> defaultTextModels();
    static QVariantMap textModel(const QString &title, const QString &content);

    void setDoneAction(DoneAction action) { m_doneAction = std::move(action); }

    QList<QVariantMap> textModels();
    int modelCount();
    // None for a negative position or one past the end; built-in first.
    QVariantMap textModelAtIndex(int index);
    const QSet<int> &selectedIndexSet() const { return m_selectedIndexSet; }
    const QSet<int> &expandIndexSet() const { return m_expandIndexSet; }

    void addButtonDidPressed();
    void doneButtonDidPressed();
    // None opens the editor for a new template.
    void showEditViewControllerWithTextModel(const QVariantMap &model = {});
    void cellArrowButtonDidPressed(int index);
    void toggleSelection(int index);
    // The content row: the editor for a user template, the "不可编辑" alert for a built-in one.
    void contentRowDidPressed(int index);
    bool canDeleteModelAtIndex(int index) const { return index >= kDefaultModelCount; }
    void deleteModelAtIndex(int index);

    // One row widget per shown row, in order; rebuilt on every reload.
    QWidget *listTable() const { return m_listTable; }
    QPushButton *doneButton() const { return m_doneButton; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void saveTextModels();
    void reloadTable();
    QWidget *titleRow(int index);
    QWidget *contentRow(int index);
    // Appends (place < 0) or replaces the user template at place.
    void storeEditedModel(int place, const QString &title, const QString &content);

    bool m_loaded = false;
    QList<QVariantMap> m_textModels;
    QSet<int> m_selectedIndexSet;
    QSet<int> m_expandIndexSet;
    DoneAction m_doneAction;
    QPointer<QWidget> m_listTable;
    QPointer<QVBoxLayout> m_rows;
    QPointer<QPushButton> m_doneButton;
};
