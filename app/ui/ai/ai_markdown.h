#pragma once

#include <QString>

namespace tijorix::ui {

struct ThemeColors;

// How the assistant's answers are drawn: its Markdown turned into the rich
// text of a label, styled for the light or dark theme (body 14 px with a
// line height of 1.5, headings, teal underlined links, tinted inline code,
// boxed code blocks and tables, shaded block quotes).
namespace aimarkdown {

QString toHtml(const QString& markdown, const ThemeColors& colors);

// Whether a link in an answer may be copied for the owner: only web
// addresses ("http" or "https" with a host). Links are never opened.
bool isCopyableLink(const QString& target);

}  // namespace aimarkdown

}  // namespace tijorix::ui
