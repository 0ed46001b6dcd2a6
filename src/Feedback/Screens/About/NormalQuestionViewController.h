#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/TableView.h"
#include "Feedback/Logic/About/NormalQuestionList.h"

#include <QPointer>
#include <QTextDocument>
#include <QWidget>

#include <memory>
#include <optional>

// An answer as one document: the text in the answers' font with an icon inside the line.
// It measures and draws from the same document, so the row fits what is drawn.
class NormalQuestionAnswerLabel : public QWidget
{
    Q_OBJECT
public:
    explicit NormalQuestionAnswerLabel(const NormalQuestionList::Answer &answer, QWidget *parent = nullptr);

    static std::unique_ptr<QTextDocument> documentForAnswer(const NormalQuestionList::Answer &answer);
    // The height of the answer laid out in the answers' width.
    static double heightForAnswer(const NormalQuestionList::Answer &answer);
    QTextDocument *document() const { return m_document.get(); }
    // The inline icon's place in the text; none for a plain answer.
    std::optional<QRectF> iconRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<QTextDocument> m_document;
};

// The built-in common questions: 28 rows that each unfold their answer in place, one at a
// time. Nothing opens it yet; the about page shows the maker's web page of questions.
class NormalQuestionViewController : public KorvaViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit NormalQuestionViewController(QObject *parent = nullptr);
    ~NormalQuestionViewController() override;

    platform::TableView *tableView() const { return m_tableView; }
    // Row in section 1, or none.
    std::optional<platform::IndexPath> selindexpath() const;
    const NormalQuestionList &questionList() const { return m_list; }

    int numberOfSectionsInTableView(platform::TableView *tableView) override { return 2; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<platform::TableView> m_tableView;
    NormalQuestionList m_list;
};
