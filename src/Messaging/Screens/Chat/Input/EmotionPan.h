#pragma once

#include "Platform/UI/ScrollView.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class KRButton;

namespace platform {
class PageControl;
}

// The emoticon panel shown in place of the keyboard: pages of 7 × 3 cells, twenty emoticons
// and the delete key on each, page dots and a send button. It only reports; the input bar
// inserts, deletes and sends.
class EmotionPan : public QWidget, public platform::ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kPerPage = 20;
    static constexpr int kColumns = 7;
    static constexpr double kItemSize = 33;

    // With the application's emoticon table.
    explicit EmotionPan(const QRect &frame, QWidget *parent = nullptr);
    // With words in picture order (word i is drawn as "smiley_<i>.png").
    EmotionPan(const QRect &frame, const QStringList &words, QWidget *parent = nullptr);

    KRButton *sendButton() const { return m_sendButton; }
    platform::ScrollView *pageScrollView() const { return m_pageScrollView; }
    platform::PageControl *pageControl() const { return m_pageControl; }
    int pageCount() const { return m_pages.size(); }
    QWidget *page(int index) const { return m_pages.value(index); }
    // The emoticon buttons of a page, in grid order, and its delete key.
    QList<KRButton *> emoticonButtons(int page) const;
    KRButton *deleteButton(int page) const;
    // The horizontal gap between cells for a page width.
    static double horizontalPad(double pageWidth) { return (pageWidth - kColumns * kItemSize) / 8; }

    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;

signals:
    void emotionSelected(const QString &word);
    void deleteClicked();

private:
    void build(const QStringList &words);

    platform::ScrollView *m_pageScrollView = nullptr;
    platform::PageControl *m_pageControl = nullptr;
    KRButton *m_sendButton = nullptr;
    QList<QWidget *> m_pages;
};
