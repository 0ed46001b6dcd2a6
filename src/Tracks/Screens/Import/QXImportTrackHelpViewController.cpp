/*
 * Builds a static help page: a heading, a thin rule and a wrapped rich-text body. viewDidLoad
 * creates the three widgets and fills the body through bodyHtml, which escapes plain text and
 * colours chosen phrases in it. viewDidLayoutSubviews then places the widgets from the view's
 * current size.
 */
#include "Tracks/Screens/Import/QXImportTrackHelpViewController.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

#include <QLabel>
#include <QPalette>

namespace {

using platform::keytext::text;

} // namespace

QXImportTrackHelpViewController::QXImportTrackHelpViewController(QObject *parent) : ViewController(parent) {}

QString QXImportTrackHelpViewController::bodyHtml(const QString &text, const QStringList &phrases)
{
    struct Span { qsizetype start, length; };
    QList<Span> spans;
    for (const QString &phrase : phrases) {
        // An empty phrase would match at index 0, so it is turned into a miss; a phrase that is
        // not found is dropped silently.
        const qsizetype at = phrase.isEmpty() ? -1 : text.indexOf(phrase);
        if (at >= 0)
            spans.append({at, phrase.size()});
    }
    // The loop below walks the text once from left to right, so the spans must be in text order,
    // whatever order the phrases came in.
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.start < b.start; });
    const QString accent = accentColor().name();
    QString html;
    qsizetype pos = 0;
    for (const Span &span : spans) {
        if (span.start < pos)
            continue; // overlapping phrases: the earlier one is coloured
        // Gaps and phrases are escaped separately so that the span tags stay markup. For "send by
        // QQ now" and the phrase "QQ" the span is {8, 2}: "send by " is added plain, "QQ"
        // coloured, and pos moves to 10.
        html += text.mid(pos, span.start - pos).toHtmlEscaped();
        html += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(accent, text.mid(span.start, span.length).toHtmlEscaped());
        pos = span.start + span.length;
    }
    html += text.mid(pos).toHtmlEscaped();
    // Must follow the escaping, or the break tags would appear as text.
    html.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return html;
}

void QXImportTrackHelpViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(text("导入轨迹"));
    QWidget *root = view();

    m_heading = new QLabel(text("快速导入轨迹到维克萨途岚宝"), root);
    QFont bold = m_heading->font();
    bold.setPixelSize(KitStyle::fontSize(FontRole::Body));
    bold.setBold(true);
    m_heading->setFont(bold);

    m_rule = new QWidget(root);
    QPalette rulePalette = m_rule->palette();
    rulePalette.setColor(QPalette::Window, Palette::color(PaletteRole::RuleLine));
    m_rule->setPalette(rulePalette);
    m_rule->setAutoFillBackground(true);

    m_body = new QLabel(root);
    m_body->setWordWrap(true);
    m_body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont plain = m_body->font();
    plain.setPixelSize(KitStyle::fontSize(FontRole::Body));
    m_body->setFont(plain);
    QPalette bodyPalette = m_body->palette();
    bodyPalette.setColor(QPalette::WindowText, QColor(Qt::lightGray));
    m_body->setPalette(bodyPalette);
    m_body->setTextFormat(Qt::RichText);
    // From here on the local variable hides the imported function text, so the calls need their
    // full qualification.
    const QString text = platform::keytext::text("1.通过电脑或手机将轨迹文件（KML/GPX/KMZ格式）发送到手机QQ或微信。\n\n 2.点击收到的轨迹文件，若需要下载，请先下载，然后选择“用其他应用打开”。\n\n 3.选择“拷贝至维克萨途岚宝”，按照提示完成轨迹导入操作（若导入失败，请通过“关于维克萨途岚宝与帮助”联系我们）");
    m_body->setText(bodyHtml(text, {platform::keytext::text("手机QQ或微信"), platform::keytext::text("用其他应用打开"), platform::keytext::text("拷贝至维克萨途岚宝")}));
    // Keeps the unformatted text at hand, since the label's own text is now HTML.
    m_body->setProperty("plainText", text);
}

void QXImportTrackHelpViewController::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    // The widgets exist only once viewDidLoad has run; an earlier layout pass has nothing to
    // place.
    if (!m_heading)
        return;
    const int width = view()->width();
    m_heading->setGeometry(15, 0, qMax(0, width - 30), 44);
    m_rule->setGeometry(15, 44, qMax(0, width - 30), 1);
    const int bodyTop = 44 + 1 + 15;
    // The height the wrapped text needs, cut to what is left below bodyTop (60): a view 600 high
    // leaves at most 540.
    const int bodyHeight = qMin(m_body->heightForWidth(qMax(0, width - 30)), qMax(0, view()->height() - bodyTop));
    m_body->setGeometry(15, bodyTop, qMax(0, width - 30), qMax(0, bodyHeight));
}
