/*
 * Builds a paged grid of emoticon buttons from the frame given at construction and turns clicks
 * into signals. The constructor sets geometry and colours, then build() makes the scroll view, one
 * widget per page, the dots and the send button. The list of pages filled there serves the later
 * button lookups, and the scroll callback brings the dots in step with the page. Positions are
 * computed once, so a later resize does not move the children.
 */
#include "Messaging/Screens/Chat/Input/EmotionPan.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/RichText/EmoticonImages.h"
#include "Controls/RichText/EmoticonTextRun.h"
#include "Messaging/Screens/Chat/Input/InputStyle.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/PageControl.h"

#include <cmath>

namespace {
constexpr double kBottomBar = 38; // the row of the page dots and the send button
constexpr double kYPad = 16;
constexpr const char *kWordProperty = "emotionWord";
}

EmotionPan::EmotionPan(const QRect &frame, QWidget *parent) : EmotionPan(frame, EmoticonTextRun::emojiStringArray(), parent) {}

EmotionPan::EmotionPan(const QRect &frame, const QStringList &words, QWidget *parent) : QWidget(parent)
{
    // build() reads width() and height(), so the frame must be applied before it runs.
    setGeometry(frame);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, InputStyle::panelBackground());
    setPalette(colours);
    build(words);
}

void EmotionPan::build(const QStringList &words)
{
    const double w = width();
    const double h = height();
    m_pageScrollView = new platform::ScrollView(this);
    m_pageScrollView->setGeometry(QRect(0, 0, int(w), int(h - kBottomBar)));
    m_pageScrollView->setPagingEnabled(true);
    m_pageScrollView->setShowsHorizontalScrollIndicator(false);
    m_pageScrollView->setShowsVerticalScrollIndicator(false);
    m_pageScrollView->setAutoFillBackground(true);
    QPalette pages = m_pageScrollView->palette();
    pages.setColor(QPalette::Window, InputStyle::emoticonPages());
    m_pageScrollView->setPalette(pages);
    m_pageScrollView->setDelegate(this);

    // Dividing as doubles keeps a part-filled last page: 45 words give 2.25, hence 3 pages. An
    // empty list gives no page and no delete key, but the dots and send button are still made.
    const int pageCount = int(std::ceil(double(words.size()) / kPerPage));
    const double pageWidth = w;
    const double pageHeight = h - kBottomBar;
    const double xPad = horizontalPad(pageWidth);
    for (int p = 0; p < pageCount; ++p) {
        auto *page = new QWidget;
        m_pageScrollView->addSubviewInContent(page, QRectF(p * pageWidth, 0, pageWidth, pageHeight));
        m_pages.append(page);
        for (int i = 0; i < kPerPage; ++i) {
            // The index runs on across pages and picks both word and picture: cell 3 of page 1 is
            // 23, so it shows smiley_23.png and emits words.at(23).
            const int n = kPerPage * p + i;
            if (n >= words.size())
                break;
            auto *button = new KRButton(page);
            button->setObjectName(QStringLiteral("emoticon"));
            // On a page 320 wide the gap is (320 - 7 * 33) / 8 = 11.125, so cell 8 (column 1, row
            // 1) sits at x 55.25, y 65.
            button->setFrame(QRectF((xPad + kItemSize) * (i % kColumns) + xPad, (kYPad + kItemSize) * (i / kColumns) + kYPad,
                                    kItemSize, kItemSize));
            button->setImage(EmoticonImages::imageNamed(QStringLiteral("smiley_%1.png").arg(n)), KRButton::Normal);
            button->setProperty(kWordProperty, words.at(n));
            // The word is captured by value because the list is only a reference to the caller's.
            connect(button, &QAbstractButton::clicked, this, [this, word = words.at(n)] { emit emotionSelected(word); });
        }
        auto *remove = new KRButton(page);
        remove->setObjectName(QStringLiteral("emoticonDelete"));
        // This is column 6 of row 2, left free because the last emoticon, index 19, falls in
        // column 5. Raising kPerPage would put an emoticon under the key.
        remove->setFrame(QRectF((xPad + kItemSize) * 6 + xPad, (kYPad + kItemSize) * 2 + kYPad - 2, 38, 37));
        remove->setImage(Icons::image(IconId::EmoticonDelete, 28), KRButton::Normal);
        connect(remove, &QAbstractButton::clicked, this, &EmotionPan::deleteClicked);
    }
    m_pageScrollView->setContentSize(QSizeF(pageCount * pageWidth, pageHeight));

    m_pageControl = new platform::PageControl(this);
    m_pageControl->setPageIndicatorTintColor(InputStyle::pageDot());
    m_pageControl->setCurrentPageIndicatorTintColor(InputStyle::currentPageDot());
    m_pageControl->setNumberOfPages(pageCount);
    // The dots overlap the bottom of the pages, which end at h - 38, so they are created after the
    // scroll view to be stacked above it.
    m_pageControl->setGeometry(QRect(0, int(h - 58), int(w), 10));

    m_sendButton = new KRButton(this);
    m_sendButton->setObjectName(QStringLiteral("emoticonSend"));
    m_sendButton->setFrame(QRectF(w - 66, h - kBottomBar, 66, kBottomBar));
    m_sendButton->setTitle(KRLocalizedString(QStringLiteral("发送")), KRButton::Normal);
    m_sendButton->setTitleColor(InputStyle::sendTitle(), KRButton::Normal);
    m_sendButton->setAutoFillBackground(true);
    QPalette send = m_sendButton->palette();
    send.setColor(QPalette::Window, InputStyle::sendButton());
    send.setColor(QPalette::Button, InputStyle::sendButton());
    m_sendButton->setPalette(send);
}

QList<KRButton *> EmotionPan::emoticonButtons(int page) const
{
    // value() yields null for a page out of range, which becomes an empty list here and a null
    // button in deleteButton().
    QWidget *view = m_pages.value(page);
    return view ? view->findChildren<KRButton *>(QStringLiteral("emoticon"), Qt::FindDirectChildrenOnly) : QList<KRButton *>{};
}

KRButton *EmotionPan::deleteButton(int page) const
{
    QWidget *view = m_pages.value(page);
    return view ? view->findChild<KRButton *>(QStringLiteral("emoticonDelete"), Qt::FindDirectChildrenOnly) : nullptr;
}

void EmotionPan::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    // An offset of 640 in a view 320 wide selects page 2; the width check avoids dividing by zero.
    if (scrollView->width() > 0)
        m_pageControl->setCurrentPage(int(scrollView->contentOffset().x() / scrollView->width()));
}
