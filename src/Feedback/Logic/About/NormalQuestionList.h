#pragma once

#include <QList>
#include <QString>

// The built-in common questions and their answers, compiled in, and which row is open.
class NormalQuestionList
{
public:
    static constexpr int kQuestionCount = 28;
    static constexpr double kClosedRowHeight = 50;
    // Below the answer's height in an open row.
    static constexpr double kOpenRowExtra = 55;
    static constexpr double kAnswerWidth = 280;

    // An answer: text, then an inline icon (an image name, or none) and more text.
    struct Answer
    {
        QString text;
        QString iconName;
        QString textAfterIcon;
        QString plainText() const { return text + textAfterIcon; }
    };

    static const QList<QString> &questions();
    static const QList<Answer> &answers();

    // The open row, -1 for none. Tapping the open row closes it; another row opens instead.
    int openRow() const { return m_openRow; }
    void tapRow(int row) { m_openRow = row == m_openRow ? -1 : row; }

private:
    int m_openRow = -1;
};
