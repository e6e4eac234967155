/*
 * Turns Markdown into HTML with its styling written in, by way of a temporary QTextDocument. Qt
 * parses the text first; then each block gets its line height, background and margins, and
 * styleFragments() restyles the runs of text inside it. Tables are finished in a separate pass
 * over the document's frames, and the result is exported as HTML. The colours are fixed in that
 * output, so a theme change calls for a new conversion. A separate check decides which link
 * targets count as web addresses.
 */
#include "ai/ai_markdown.h"

#include "theme/app_theme.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace tijorix::ui::aimarkdown {

namespace {

constexpr qreal kBodyPx = 14;

qreal headingPx(int level) {
    switch (level) {
    case 1: return 17;
    case 2: return 15.5;
    case 3: return 14.5;
    default: return 14;
    }
}

// `tint` laid lightly over `base` (t: the tint's share, 0 to 1).
QColor mix(const QColor& base, const QColor& tint, qreal t) {
    // A share of 0.08 gives 92% base and 8% tint per channel. The result is opaque, as no alpha is
    // passed on.
    return QColor::fromRgbF(static_cast<float>(base.redF() * (1 - t) + tint.redF() * t),
                            static_cast<float>(base.greenF() * (1 - t) + tint.greenF() * t),
                            static_cast<float>(base.blueF() * (1 - t) + tint.blueF() * t));
}

int headingWeight(int level) { return level <= 2 ? QFont::ExtraBold : QFont::Bold; }

// Restyles every run of text of one block by its role.
void styleFragments(QTextDocument& doc, const QTextBlock& block, const ThemeColors& c, int headingLevel, bool codeBlock) {
    // The runs are collected first: restyling one may merge it with the next.
    struct Run {
        int position;
        int length;
        QTextCharFormat format;
    };
    QList<Run> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid()) runs << Run{fragment.position(), fragment.length(), fragment.charFormat()};
    }
    for (const Run& run : runs) {
        // Starts from the run's own format, because setCharFormat() below replaces the whole
        // format; italics and link targets would be lost otherwise.
        QTextCharFormat f = run.format;
        QTextCursor cursor(&doc);
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
        // Inline code is recognised by the fixed-pitch mark on its run. Headings are tested first
        // below, so code inside a heading takes the heading's size and weight and gets no tint.
        const bool code = f.fontFixedPitch() || codeBlock;
        if (headingLevel > 0) {
            // Qt's Markdown import gives headings a relative size; it and any point size must go
            // so that the pixel size decides.
            f.clearProperty(QTextFormat::FontSizeAdjustment);
            f.clearProperty(QTextFormat::FontPointSize);
            QFont font = f.font();
            font.setPixelSize(static_cast<int>(headingPx(headingLevel) + 0.5));
            f.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
            f.setFontWeight(headingWeight(headingLevel));
        } else if (code) {
            QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            mono.setPixelSize(13);  // 12.5 px, as near as whole pixels go
            f.setFont(mono, QTextCharFormat::FontPropertiesSpecifiedOnly);
            if (!codeBlock) {
                f.setForeground(c.danger);
                f.setBackground(mix(c.surface, c.danger, c.dark ? 0.18 : 0.08));
            }
        }
        // Lifts ordinary bold text to extra bold; headings have their own weight and code keeps
        // its font's.
        if (f.fontWeight() > QFont::Normal && headingLevel == 0 && !code) f.setFontWeight(QFont::ExtraBold);
        // Comes last so that a link made of inline code ends up in the link colour, not the code
        // colour.
        if (f.isAnchor()) {
            f.setForeground(c.brand);
            f.setFontUnderline(true);
        }
        cursor.setCharFormat(f);
    }
}

}  // namespace

QString toHtml(const QString& markdown, const ThemeColors& c) {
    QTextDocument doc;
    QFont base = AppTheme::uiFont();
    base.setPixelSize(static_cast<int>(kBodyPx));
    doc.setDefaultFont(base);
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);

    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat bf = block.blockFormat();
        const int heading = bf.headingLevel();
        // Any one of these three signs marks the block as code.
        const bool codeBlock = bf.hasProperty(QTextFormat::BlockCodeFence) ||
                               bf.nonBreakableLines() || bf.hasProperty(QTextFormat::BlockCodeLanguage);
        const int quoteLevel = bf.property(QTextFormat::BlockQuoteLevel).toInt();
        bf.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        if (codeBlock) {
            bf.setBackground(mix(c.surface, c.border, 0.35));
            bf.setLeftMargin(12);
            bf.setRightMargin(12);
        }
        // Runs after the code settings, so a code block within a quote takes the quote's
        // background and margins. The left margin grows by 14 per level: 10, 24, 38.
        if (quoteLevel > 0) {
            bf.setBackground(mix(c.surface, c.info, c.dark ? 0.22 : 0.10));
            bf.setLeftMargin(10 + 14 * (quoteLevel - 1));
            bf.setRightMargin(10);
        }
        QTextCursor cursor(block);
        // Replaces the block's format, which is why bf began as a copy: the heading level and
        // other properties not touched here survive.
        cursor.setBlockFormat(bf);
        styleFragments(doc, block, c, heading, codeBlock);
        if (QTextList* list = block.textList()) {
            QTextListFormat lf = list->format();
            lf.setIndent(1);
            list->setFormat(lf);
        }
    }
    // Tables: a thin border and a shaded head row.
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        // Frames that are not tables are skipped. The text in the cells was already styled by the
        // block loop; here only the table and its first row change.
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table) continue;
        QTextTableFormat tf = table->format();
        tf.setBorder(1);
        tf.setBorderBrush(c.border);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setCellPadding(5);
        tf.setCellSpacing(0);
        table->setFormat(tf);
        for (int col = 0; col < table->columns(); ++col) {
            QTextTableCell head = table->cellAt(0, col);
            QTextCharFormat hf = head.format();
            hf.setBackground(mix(c.surface, c.border, 0.5));
            hf.setFontWeight(QFont::ExtraBold);
            head.setFormat(hf);
        }
    }
    return doc.toHtml();
}

bool isCopyableLink(const QString& target) {
    // Strict mode rejects a malformed target instead of repairing it.
    const QUrl url(target.trimmed(), QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    // The scheme alone is not enough: "https:" with no host is refused, as is "mailto:".
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

}  // namespace tijorix::ui::aimarkdown
