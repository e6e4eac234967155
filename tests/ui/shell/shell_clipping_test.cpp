// Nothing on the main screens is cut: at 1280×720 and 420×860, in English
// and in Hindi, every visible text fits its box (a word never breaks in the
// middle, a one-line text is never cut or elided) and no table hides columns
// behind a sideways scroll. Only the owner's own long names may end with an
// ellipsis.

#include "components/auto_fit_text.h"
#include "components/clamped_label.h"
#include "screen_test.h"
#include "shell/app_shell.h"
#include "shell/shell_commands.h"
#include "theme/app_layout.h"
#include "theme/app_theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>

namespace tijorix::testing {
namespace {

using ui::AppShell;

// The widest word of `text` in `fm`.
int widestWord(const QFontMetrics& fm, const QString& text) {
    // Stays 0 for text that is empty or only whitespace, so such text is never reported as too
    // wide.
    int widest = 0;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // Wrapped text can move to a new line between words, so the longest single word sets the least
    // width it needs: "Ramesh Kumar" needs the wider of its two words, not their sum.
    for (const QString& word : text.split(space, Qt::SkipEmptyParts)) widest = std::max(widest, fm.horizontalAdvance(word));
    return widest;
}

// "where: text (needs N px, has M)" for every cut text under `root`.
QStringList cutTexts(QWidget* root, const QStringList& ownerNames) {
    QStringList out;
    const auto owners = [&](const QString& text) {
        // A substring match: a longer text that mentions an owner's name is left out of the checks
        // as a whole.
        for (const QString& n : ownerNames)
            if (text.contains(n)) return true;
        return false;
    };
    const auto report = [&](QWidget* w, const QString& text, int need, int have) {
        out << QStringLiteral("%1 '%2': needs %3 px, has %4")
                   .arg(QString::fromLatin1(w->metaObject()->className()), text.left(60))
                   .arg(need)
                   .arg(have);
    };
    // isVisibleTo(root) skips widgets hidden inside root, such as pages that are not on show,
    // whose geometry may be stale. A width of 0 means there is no box to measure against.
    const auto shown = [&](QWidget* w) { return w->isVisibleTo(root) && w->width() > 0; };

    for (QLabel* l : root->findChildren<QLabel*>()) {
        if (!shown(l) || l->text().isEmpty() || !l->pixmap().isNull() || owners(l->text())) continue;
        // Rich text is skipped because its markup would be measured as if the tags were printed.
        if (l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())) continue;
        const QFontMetrics fm(l->font());
        // The margin is taken off both sides, and a negative indent, Qt's default, counts as 0: a
        // contents width of 100 with margin 4 and indent -1 leaves 100 - 8 - 0 = 92.
        const int have = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
        if (l->wordWrap()) {
            // One pixel of slack absorbs rounding in the font metrics: with 92 available, a word
            // of 93 passes and one of 94 is reported.
            if (const int need = widestWord(fm, l->text()); need > have + 1) report(l, l->text(), need, have);
            continue;
        }
        // Without word wrap only explicit newlines break the text, so each line must fit by
        // itself.
        for (const QString& line : l->text().split(QLatin1Char('\n')))
            if (const int need = fm.horizontalAdvance(line); need > have + 1) report(l, line, need, have);
    }
    for (auto* l : root->findChildren<ui::ClampedLabel*>()) {
        if (!shown(l) || l->text().isEmpty() || owners(l->text())) continue;
        const QFontMetrics fm(l->font());
        // The word check comes first, so a label that fails both tests is reported once, with the
        // width of its widest word.
        if (const int need = widestWord(fm, l->text()); need > l->width() + 1) report(l, l->text(), need, l->width());
        else if (l->isElided()) report(l, l->text(), l->naturalWidth(), l->width());
    }
    for (auto* t : root->findChildren<ui::AutoFitText*>())
        if (shown(t) && t->isElided() && !owners(t->text())) report(t, t->text(), t->sizeHint().width(), t->width());
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        if (!shown(b) || b->text().isEmpty() || owners(b->text())) continue;
        // A button's size hint also covers its icon and the style's padding, so this asks for more
        // room than the bare text takes.
        if (const int need = b->sizeHint().width(); need > b->width() + 1) report(b, b->text(), need, b->width());
    }
    for (QTableView* t : root->findChildren<QTableView*>()) {
        if (!shown(t)) continue;
        // A scroll range above 0 means that the columns together are wider than the viewport.
        if (t->horizontalScrollBar()->maximum() > 0)
            report(t, QStringLiteral("columns"), t->horizontalHeader()->length(), t->viewport()->width());
    }
    return out;
}

// Each parameter pairs a window size with a language code.
class ShellClippingTest : public ui::testing::ScreenTest,
                          public ::testing::WithParamInterface<std::tuple<QSize, const char*>> {};

TEST_P(ShellClippingTest, NoTextIsCutOnTheMainScreens) {
    const QSize size = std::get<0>(GetParam());
    const QString language = QString::fromLatin1(std::get<1>(GetParam()));
    ensureBusiness(QStringLiteral("Sharma Kirana"), QStringLiteral("sharma@okaxis"));
    addCustomer(QStringLiteral("Ramesh Kumar"), 1200);
    // Set before the shell is built, so its texts are made in this language from the start.
    locale.setLanguage(language);

    AppShell shell(ctx);
    ui::shellcommands::install(shell);
    ui::AppTheme::applyTo(&shell, false);
    show(shell, size.width(), size.height());
    const QStringList owners = {QStringLiteral("Sharma Kirana"), QStringLiteral("Ramesh Kumar")};

    // Every tab: dashboard, counter, invoices, khata and the last one.
    const QList<int> tabs{0, 1, 2, 3, 4};
    for (int tab : tabs) {
        if (!shell.isTabAvailable(tab)) continue;
        shell.selectTab(tab);
        // Layout changes arrive as posted events; without this the geometry read next could be
        // from before the tab switch.
        QApplication::processEvents();
        const QStringList cut = cutTexts(&shell, owners);
        EXPECT_TRUE(cut.isEmpty()) << "tab " << tab << ":\n" << cut.join(QLatin1Char('\n')).toStdString();
    }

    // The dashboard beside an open side panel keeps its language and fits.
    shell.selectTab(0);
    // The 420 px window opens no side panel, so this part is for wide sizes only.
    if (ui::AppLayout::isWide(size.width())) {
        shell.navigateTo(QStringLiteral("ProfileScreen"));
        QApplication::processEvents();
        // Searches under the base page alone, which leaves the panel's own texts out of this
        // check.
        const QStringList cut = cutTexts(shell.basePage(), owners);
        EXPECT_TRUE(cut.isEmpty()) << "dashboard beside the panel:\n" << cut.join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    SizesAndLanguages, ShellClippingTest,
    ::testing::Combine(::testing::Values(QSize(1280, 720), QSize(420, 860)), ::testing::Values("en", "hi")),
    [](const ::testing::TestParamInfo<ShellClippingTest::ParamType>& info) {
        // Names the four runs, for example "1280x720_en"; GoogleTest accepts only letters, digits
        // and underscores here.
        const QSize s = std::get<0>(info.param);
        return std::to_string(s.width()) + "x" + std::to_string(s.height()) + "_" + std::get<1>(info.param);
    });

}  // namespace
}  // namespace tijorix::testing
